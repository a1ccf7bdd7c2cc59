#!/bin/sh
# The save screen by real keys, on a fresh per-user folder. Title, Play: Escape on the save screen goes
# back to the title's buttons (no pause menu over the screen); Play again and Return start a run in slot
# 1, whose save the run writes. A second run on the same folder: Play shows slot 1 in use, C asks, Return
# deletes it: the slot's panel drops its summary and the preview its legacy coins at once, with the
# cursor still on the slot. Every step waits for the log line the program writes for it; the
# panels are read from screenshots (check_saveslots_*.png, in a folder of the run's own that it names).
# Runs on an X server of its own: tools/own-display.sh 1280x720x24 sh check_saveslots.sh program
set -u
name=check_saveslots
program=$1
. "$(dirname "$0")/menukeys.sh"
shots_folder
out=$shots/check_saveslots

# One quick press of the key, then a wait while the program runs until the log holds n lines that are
# exactly the text.
key_then() {
	xdotool keydown "$1" sleep 0.1 keyup "$1" || fail "xdotool could not send $1"
	await "$2" "$3" "$1 did not lead to: $2"
}
# Reads a rectangle of the 256 x 240 game screen (which fills the window's height, centred) from the
# screenshot: "lit" prints the share in percent of its bright pixels, "sum" a digest of its pixels.
# Arguments: lit|sum picture left top right bottom, in game-screen pixels.
region() {
	python3 - "$@" << 'PY'
import hashlib
import sys
from xpixels import load
w, h, px = load(sys.argv[2])
left, top, right, bottom = (float(v) for v in sys.argv[3:7])
s = h / 240.0
ox = (w - 256 * s) / 2.0
lit = total = 0
digest = hashlib.sha1()
for y in range(int(top * s), int(bottom * s)):
    row = px[3 * (y * w + int(ox + left * s)):3 * (y * w + int(ox + right * s))]
    digest.update(row)
    total += len(row) // 3
    lit += sum(1 for i in range(0, len(row), 3) if min(row[i], row[i + 1], row[i + 2]) > 200)
print(100 * lit // max(total, 1) if sys.argv[1] == "lit" else digest.hexdigest())
PY
}
# Slot 1's streak line (right-aligned to x 232 at y 88, 6 rows high) is lit only while the slot holds a
# save; the preview's coin count stands at (152, 40).
streak_lit() { region lit "$1" 150 88 232 94; }
coins() { region sum "$1" 152 40 176 46; }
settings='FixedEngineFPS: 60\n[Video]\nFullscreen: false\nWidthWindowed: 640\nHeightWindowed: 480\n'

start "$settings"
title_play
shot_or_fail "$home/slots.ppm"
convert "$home/slots.ppm" "$out"_1_slots.png
[ "$(streak_lit "$home/slots.ppm")" -eq 0 ] || fail "slot 1 of a fresh folder shows a streak"
fresh_coins=$(coins "$home/slots.ppm")
key_then Escape "Three slot: back to the title" 1
await "Title screen opened" 2 "Escape on the save screen did not open the title"
await "Title screen takes input: buttons" 2 "the title opened by Escape took no input on its buttons"
[ "$(count Pausing)" -eq 2 ] || fail "the game paused $(count Pausing) times, not twice (the title at start and again)"
shot_or_fail "$home/back.ppm"
convert "$home/back.ppm" "$out"_2_title.png
# The title's buttons open on Play: the save screen again, and Return starts the run in slot 1.
title_play
xdotool keydown Return sleep 0.1 keyup Return
await_text "New game: map " "Return on the save screen did not start a run"
alt_f4

# The second run keeps the per-user folder: slot 1 holds the first run's save.
launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 300 "$program" > "$home/stdout2.txt" 2>&1
await_window
await Pausing 1 "the title screen did not pause the game"
xdotool mousemove 0 0
focus_window
xdotool key Prior
title_buttons
title_play
shot_or_fail "$home/used.ppm"
convert "$home/used.ppm" "$out"_3_used.png
[ "$(streak_lit "$home/used.ppm")" -gt 3 ] || fail "slot 1 shows no streak after a run in it"
# The abandoned first run left legacy coins, which the preview of slot 1 shows.
[ "$(coins "$home/used.ppm")" != "$fresh_coins" ] || fail "the preview of the used slot shows the fresh coin count"
key_then c "Three slot: delete?" 1
key_then Return "Three slot: slot 1 deleted" 1
await_picture() {
	while :; do
		shot_or_fail "$home/deleted.ppm"
		[ "$(streak_lit "$home/deleted.ppm")" -eq 0 ] && return 0
		kill -0 "$pid" 2> /dev/null || fail "slot 1 kept its streak after its deletion"
		sleep 0.2
	done
}
await_picture
convert "$home/deleted.ppm" "$out"_4_deleted.png
[ "$(coins "$home/deleted.ppm")" = "$fresh_coins" ] || fail "the preview kept the deleted save's legacy coins"
[ "$(count 'Three slot: slot 1')" -eq 0 ] || fail "the cursor moved during the deletion"
alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
exit 0
