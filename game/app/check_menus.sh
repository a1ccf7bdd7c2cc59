#!/bin/sh
# Runs the program and drives its menus through the X server with xdotool. The title screen opens
# (the game pauses under it), its picture shows once the fade-in is over, and Down, Down, Return,
# Left, Return (Exit, then Yes) ends the run with exit code 0. A second run starts a new game from
# the title (the game resumes), Escape opens the pause menu (the game pauses again) and Escape
# resumes; Alt+F4 ends it. Keyboard focus is one per display, so the runs hold the input tests' lock.
# Not registered with CTest yet: on a busy machine a brief key press can be lost or repeated. By hand:
#   xvfb-run -a -s "-screen 0 1280x720x24" sh game/app/check_menus.sh build/tavrin /tmp/menus.lock
# Usage: check_menus.sh program lockfile
set -u
program=$1
lock=$2
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"

fail() { echo "check_menus: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }

. "$(dirname "$0")/xdrive.sh"

# Held over a frame or more and followed by time for the menus' fades (software GL draws slowly).
press() { xdotool keydown "$1" && sleep 0.1 && xdotool keyup "$1" && sleep 1.5; }

# A fresh per-user folder with logging on; starts the program, waits for its window, its frame loop
# and the title screen (the first pause); sets pid and window.
start() {
	rm -rf "$base"
	mkdir -p "$base/Config"
	# A small window keeps software GL's frames short, and a fixed engine step of 1/60 s makes the
	# menus count time in frames: a key held 0.1 s spans a frame at 10 frames a second and stays
	# below the 21 frames (0.35 s) after which the menus repeat it up to 200 frames a second.
	printf 'DoLogging: true\nShowInitWarnings: false\nQuickStart: true\nFixedEngineFPS: 60\n[Video]\nFullscreen: false\nWidthWindowed: 640\nHeightWindowed: 480\n' \
		> "$base/Config/Config.ini"
	launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 120 "$program" > "$home/stdout.txt" 2>&1
	await_window
	await_text 'Startup throttling threshold reached' "the program never reached its frame loop"
	await Pausing 1 "the title screen did not pause the game"
	# The pointer stays still, away from the window, so no hover changes the selection.
	xdotool mousemove 0 0
	xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
	# The first bound key makes the keyboard the primary device, and that frame's menu input is
	# dropped: a key that means nothing to these menus (Page Up) goes first.
	press Prior
}

exec 9> "$lock"
flock 9

start
# Past the fade-in (90 frames) the title picture stands above the buttons: the upper middle of the
# window is not black. Screenshots are taken until it shows, for at most 40 seconds.
cat > "$home/lit.py" << 'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pixels = data[pos + 1:]
width, height = int(fields[1]), int(fields[2])
lit = 0
for y in range(height // 5, height // 2):
    for x in range(width // 3, 2 * width // 3, 4):
        i = 3 * (y * width + x)
        if max(pixels[i:i + 3]) > 40:
            lit += 1
sys.exit(0 if lit > 100 else 1)
PY
tries=0
until import -window "$window" "$home/title.ppm" 2> /dev/null && python3 "$home/lit.py" "$home/title.ppm"; do
	tries=$((tries + 1))
	[ "$tries" -lt 80 ] || fail "the title picture is still black after the fade-in"
	sleep 0.5
done
press Down
press Down
press Return
press Left
press Return
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "the run ended by Exit and Yes exited with $code"
grep -qF 'Exiting' "$log" || fail "log misses: Exiting"

start
press Return
await Unpausing 1 "New Game did not close the title screen"
press Escape
await Pausing 2 "Escape did not pause the game"
press Escape
await Unpausing 2 "Escape on the pause menu did not resume the game"
xdotool keydown alt keydown F4 && sleep 0.3 && xdotool keyup F4 keyup alt
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
exit 0
