#!/bin/sh
# Rebinds a control in the running program by keys sent through the X server with xdotool: from the
# title screen Options, Controls and Bindings open the binding overview, which starts on Back; four
# Downs reach the "Utility" group, Right its first row ("OpenConsole"). Return opens the binding
# menu there; Backspace clears the row, Return and F5 bind F5 to it. The row is then redrawn with the
# new input (the window shows it changed on the row's band, right of the control column's start),
# and after Alt+F4 "ControlBindings.bnd" holds F5 as the control's one binding.
# The controls pages restart the input handler when they are built, which the log notes as
# " -- Init deinit": each page that opens is awaited by that count, and after every key the script
# waits for the window to stand still (the menus' fades are over) instead of sleeping a fixed time.
# Keys are sent as one quick press each: the input handler keeps a press that falls between two
# frames, and a key held across many fast frames would repeat.
# Keyboard focus is one per display, so the run holds the lock file it is given.
# Usage: check_bindings.sh program lockfile
set -u
program=$1
lock=$2
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
width=640
height=480

fail() { echo "check_bindings: $*" >&2; [ -f "$log" ] && tail -n 40 "$log" >&2; exit 1; }

. "$(dirname "$0")/xdrive.sh"

press() { xdotool key "$1" && settle "$home/shot.ppm"; }

# A fresh per-user folder with logging on; starts the program, waits for its window, its frame loop
# and the title screen (the first pause); sets pid and window.
start() {
	mkdir -p "$base/Config"
	# A fixed engine step counts the menus' fades in frames, so they end after a known number of
	# frames whatever the machine's speed.
	printf 'DoLogging: true\nShowInitWarnings: false\nQuickStart: true\nFixedEngineFPS: 60\n[Video]\nFullscreen: false\nWidthWindowed: %d\nHeightWindowed: %d\n' \
		"$width" "$height" > "$base/Config/Config.ini"
	launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 270 "$program" > "$home/stdout.txt" 2>&1
	await_window
	await_text 'Startup throttling threshold reached' "the program never reached its frame loop"
	await Pausing 1 "the title screen did not pause the game"
	# The pointer stays still, away from the window: no hover moves the selection, and no motion
	# reaches the binding menu, which would bind a mouse axis.
	xdotool mousemove 0 0
	focus_window
	# The first bound key makes the keyboard the primary device, and that frame's menu input is
	# dropped: a key that means nothing to these menus (Page Up) goes first. Return passes the title's
	# prompt to its buttons.
	press Prior
	title_buttons
	settle "$home/shot.ppm"
}

[ -x "$program" ] || fail "there is no program at $program"
exec 9> "$lock"
flock 9

deinit=' -- Init deinit'
start
[ "$(count "$deinit")" -eq 0 ] || fail "the input handler restarted before any controls page"
# Title: Play, Options, Exit.
press Down
press Return
# Options: CRT, Video, Audio, Controls, Language, Credits, Back.
press Down
press Down
press Down
press Return
await "$deinit" 1 "Options, Controls did not open the controls hub"
# The hub opens on Bindings.
press Return
await "$deinit" 2 "Controls, Bindings did not open the binding overview"
# The overview opens on Back; Down wraps to the first group: Gameplay, Overworld, General, Utility.
press Down
press Down
press Down
press Down
press Return
press Right
press Return
await "$deinit" 3 "Return on the first \"Utility\" row did not open the binding menu"
press BackSpace
settle "$home/cleared.ppm"
press Return
await "$deinit" 4 "Return on the cleared row did not open the binding menu again"
press F5
settle "$home/bound.ppm"

# The first control row stands at (272, 144) in the 1024 x 768 menu area, 33.6 units high; the
# window shows that area scaled to its size. Only the row's text may differ clearly between the two
# pictures, and it must: F5 is drawn after "Open console: ".
cat > "$home/row.py" << 'PY'
import sys


def load(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), int(fields[2]), data[pos + 1:]


w, h, before = load(sys.argv[1])
w2, h2, after = load(sys.argv[2])
if (w, h) != (w2, h2):
    sys.exit("the window changed size")
sx, sy = w / 1024.0, h / 768.0
top, bottom, left = int(144 * sy), int((144 + 33.6) * sy) + 1, int(272 * sx)
inside = outside = 0
for y in range(h):
    for x in range(w):
        i = 3 * (y * w + x)
        # The backdrop's shading may differ by a step or two between frames; text differs by far more.
        if max(abs(a - b) for a, b in zip(before[i:i + 3], after[i:i + 3])) > 40:
            if top <= y < bottom and x >= left:
                inside += 1
            else:
                outside += 1
if inside == 0:
    sys.exit("the first row looks the same before and after F5")
if outside != 0:
    sys.exit("%d pixels changed away from the first row" % outside)
PY
python3 "$home/row.py" "$home/cleared.ppm" "$home/bound.ppm" || fail "the row does not show the new binding"

alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"

# "ControlBindings.bnd": magic, version, tag; the devices with their translations; then per group its
# name and per control its name and inputs (kind, device, index), all 32-bit little-endian.
cat > "$home/bnd.py" << 'PY'
import struct
import sys

data = open(sys.argv[1], "rb").read()
pos = 0


def u32():
    global pos
    if pos + 4 > len(data):
        sys.exit("the file ends early")
    value = struct.unpack_from("<I", data, pos)[0]
    pos += 4
    return value


def name():
    global pos
    n = u32()
    text = data[pos:pos + n].split(b"\0")[0].decode()
    pos += n
    return text


u32(), u32(), u32()
for _ in range(u32()):
    u32()
    skip = u32()
    pos += skip
    skip = u32() * 24
    pos += skip
found = None
for _ in range(u32()):
    group = name()
    for _ in range(u32()):
        control = name()
        inputs = [(u32(), u32(), u32()) for _ in range(u32())]
        if (group, control) == ("Utility", "OpenConsole"):
            found = inputs
if found != [(1, 1, 62)]:
    sys.exit("Utility OpenConsole holds %r, not F5 alone" % (found,))
PY
python3 "$home/bnd.py" "$base/Config/ControlBindings.bnd" || fail "\"ControlBindings.bnd\" does not hold the new binding"
exit 0
