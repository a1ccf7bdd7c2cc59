#!/bin/sh
# The status screen as a player opens it, by real keys in a 640 x 480 window: a new run in slot 1, Tab
# opens the counters, Return the choice of items and legacy, Return on Items the list of items; a second
# run in the slot, after the first was left unfinished, offers the lost run's legacy on the choice. On
# the choices and on the list each text row stands apart from the next (a blank pixel row between them)
# and no text runs past the box's right margin. On the list, the description panel under the box shows
# the chosen item's own icon: the first run's character, Grackle (Right twice on the save screen), wears
# a sword and an axe, and Down moves from the sword to the axe, whose icon is drawn and differs from the
# sword's, then to "Back", which shows no icon. Each step waits for the program to take the key once (its
# log: the dialog opened or took one tap, and a new page stood whole), then for the picture to change and
# stand still.
# Screenshots: check_status_*.png, in a folder of the run's own that it names.
# Runs on an X server of its own: tools/own-display.sh 1280x720x24 sh check_status.sh program
set -u
name=check_status
program=$1
. "$(dirname "$0")/menukeys.sh"
shots_folder
out=$shots/check_status

# Reads the item icon's 24-pixel cell from the screenshot: the description panel stands at (8, 136) of
# the room's 256 x 208 (the game screen's rows 32 on), its icon 16 pixels in, so the cell spans x 24 to 48
# and y 184 to 208 of the 256 x 240 game screen. Prints the number of the cell's pixels drawn bright
# (a channel above 150: the panel's dark fill, and the room behind it, stay below that) and the cell's
# bright pixels as a signature: each as its place and its colour rounded to 64 levels.
cat > "$home/icon.py" << 'PY'
import sys
from xpixels import load

w, h, px = load(sys.argv[1])
s = h / 240.0
ox = (w - 256 * s) / 2.0
bright = []
for gy in range(184, 208):
    for gx in range(24, 48):
        i = 3 * (int(gy * s + s / 2) * w + int(ox + gx * s + s / 2))
        r, g, b = px[i], px[i + 1], px[i + 2]
        if max(r, g, b) > 150:
            bright.append("%d.%d.%d%d%d" % (gx, gy, r // 64, g // 64, b // 64))
print(len(bright), "-".join(bright) if bright else "none")
PY
# Reads the icon cell of the window as it stands into count and sig.
icon() {
	python3 "$home/icon.py" "$home/now.ppm" > "$home/icon.txt" || fail "the icon could not be read"
	read -r count sig < "$home/icon.txt"
}

# Reads the dialog box from the screenshot: the box spans x 8 to 248 of the 256 x 240 game screen (which
# fills the window's height, centred) and starts at y 40; its texts stand from x 24 and end by x 232.
# Prints the number of separate text bands left of the accept prompt, and fails with a message when two
# rows touch (a band taller than a text row) or a text pixel lies between x 232 and the box's rim.
cat > "$home/rows.py" << 'PY'
import sys
from xpixels import load

w, h, px = load(sys.argv[1])
s = h / 240.0
ox = (w - 256 * s) / 2.0


def lit(x, y):
    i = 3 * (int(y) * w + int(x))
    return min(px[i], px[i + 1], px[i + 2]) > 200


def row_lit(gy, x0, x1):
    return any(lit(ox + gx * s, gy * s + k) for gx in range(x0, x1) for k in range(int(s)))


# The box's bottom: the first white rim row below y 48 in the margin left of the texts (x 16).
bottom = next((gy for gy in range(48, 200) if any(lit(ox + 16 * s, gy * s + k) for k in range(int(s)))), 200)
bands, start = [], None
for gy in range(46, bottom):
    on = row_lit(gy, 20, 200)
    if on and start is None:
        start = gy
    if not on and start is not None:
        bands.append((start, gy))
        start = None
if start is not None:
    bands.append((start, bottom))
tall = [b for b in bands if b[1] - b[0] > 7]
if tall:
    sys.exit("rows drawn into each other at game rows %s" % (tall,))
past = [gy for gy in range(46, bottom - 10) if row_lit(gy, 234, 246)]
if past:
    sys.exit("text past the box's right margin at game row %d" % past[0])
print(len(bands))
PY
# Presses the key and waits until the program has taken it: Tab opens the status screen's dialog, and
# any other key is one tap of the open dialog (its log line); then until the window changes and stands
# still. However the frames fall on a loaded machine, the press must have acted once: one more dialog
# opened or one more tap taken, no second (the press that opens the dialog is no tap of it). Reads the
# box.
step() {
	case $1 in
	Tab) line="Dialog opens: Status.ndd" ;;
	Return) line="Dialog tap: Advance" ;;
	*) line="Dialog tap: $1" ;;
	esac
	opened=$(count "Dialog opens: .*")
	taps=$(count "Dialog tap: .*")
	taken=$(count "$line")
	shown=$(count "Dialog page shown whole")
	shot_or_fail "$home/before.ppm"
	xdotool keydown "$1" sleep 0.1 keyup "$1" || fail "xdotool could not send $1"
	await "$line" $((taken + 1)) "$1 never reached the dialog"
	# Tab and Return bring a new page: its text is revealed before the picture can stand still.
	[ "$1" = Down ] || await "Dialog page shown whole" $((shown + 1)) "the page $1 brought never stood whole"
	await_change "$home/before.ppm" "$1 changed nothing"
	settle "$home/now.ppm"
	acted=$(($(count "Dialog opens: .*") - opened + $(count "Dialog tap: .*") - taps))
	[ "$acted" = 1 ] || fail "$1 acted $acted times, not once"
	convert "$home/now.ppm" "$out"_"$2".png
	bands=$(python3 "$home/rows.py" "$home/now.ppm") || fail "$3 ($out"_"$2.png)"
	[ "$bands" -ge "$4" ] || fail "$3: $bands text rows, not $4 ($out"_"$2.png)"
}

# Engine time in real time: with a fixed engine step every frame counts a sixtieth of a second however
# short it is, so where frames come faster than sixty a second a 0.1 s press is held past the held-key
# repeat's first 0.35 s and rightly moves twice.
start 'FixedEngineFPS: 0\n[Video]\nFullscreen: false\nWidthWindowed: 640\nHeightWindowed: 480\n'
title_play
for character in "XK_Starling (Playable).ndd" "XK_Grackle (Playable).ndd"; do
	xdotool keydown Right sleep 0.1 keyup Right
	await "Three slot: character $character" 1 "Right on the save screen did not choose $character"
done
xdotool keydown Return sleep 0.1 keyup Return
await_text "spawned 1 of its 1 opportunities" "the level intro never built the room"
settle
step Tab 1_counters "the counters" 1
step Return 2_choice "the choice of items and legacy" 3
step Return 3_items "the list of items" 3
# The list opens on the worn sword, then the worn axe, then "Back".
icon
[ "$count" -ge 20 ] || fail "the sword's icon is not drawn: $count bright pixels ($out"_3_items.png")"
sword=$sig
step Down 3_axe "the list of items on the axe" 3
icon
[ "$count" -ge 20 ] || fail "the axe's icon is not drawn: $count bright pixels ($out"_3_axe.png")"
[ "$sig" != "$sword" ] || fail "the axe shows the sword's icon ($out"_3_axe.png")"
step Down 3_back "the list of items on Back" 3
icon
[ "$count" = 0 ] || fail "Back shows an icon: $count bright pixels ($out"_3_back.png")"
# Leaving the run unfinished loses it, and the next run in the slot is offered the lost run's legacy.
alt_f4

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 300 "$program" > "$home/stdout2.txt" 2>&1
await_window
await Pausing 1 "the title screen did not pause the game"
xdotool mousemove 0 0
focus_window
xdotool key Prior
title_buttons
title_play
xdotool keydown Return sleep 0.1 keyup Return
await_text "spawned 1 of its 1 opportunities" "the second run never built its first room"
settle
step Tab 4_counters "the counters of the second run" 1
# The legacy option's text is longer than the box is wide: it wraps to a second row inside the box.
step Return 5_legacy "the choice with the last run's legacy" 5
alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
exit 0
