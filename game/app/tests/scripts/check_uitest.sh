#!/bin/sh
# Runs the program in a 1024 x 768 window, where menu units are pixels, and drives the console's
# "uitest" through the X server with xdotool: the grave key opens the console, "uitest" and Return
# open the text-entry menu, grave closes the console. A screenshot of the window then shows the menu's
# underlay (the pixel 4 inside each edge differs from the one 4 outside) and the Accept button's
# band (its colour changes as the selection leaves and returns). The game stays paused through Up (to the slider row) and
# Escape (ignored: the menu has no Cancel); Down and Return accept, which closes the menu and resumes
# the game. Alt+F4 ends the run. The panel's place follows from the menu's layout with the engine
# font (the same numbers the menu drawing test computes).
# Usage: check_uitest.sh program
set -u
program=$1
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
mkdir -p "$base/Config"
printf 'DoLogging: true\nShowInitWarnings: false\n[Video]\nFullscreen: false\nWidthWindowed: 1024\nHeightWindowed: 768\n' \
	> "$base/Config/Config.ini"

fail() { echo "check_uitest: $*" >&2; [ -f "$log" ] && tail -n 30 "$log" >&2; exit 1; }
. "$(dirname "$0")/xdrive.sh"
# One xdotool process sends the key down and up, so the tap lasts what it says on a busy machine; what
# the key does is waited for on the program's own state (the log, or what the window shows).
press() { xdotool keydown "$1" sleep 0.05 keyup "$1" || fail "xdotool could not send $1"; }
# Waits while the program runs until the log has the line.
await_line() { await_text "$1" "log misses: $1"; }
# The underlay spans (34, 131) to (851, 756). Each pair: a pixel 4 inside an edge and one outside it.
edges="38 443 30 443 underlay's-left-edge 846 443 855 443 underlay's-right-edge 442 135 442 127 underlay's-top-edge
442 751 442 760 underlay's-bottom-edge"
# Prints the edges whose two pixels are the same in the screenshot (nothing when the menu is drawn).
cat > "$home/edges.py" << 'PY'
import sys
from xpixels import load

width, height, pixels = load(sys.argv[1])
words = sys.argv[2].split()
for i in range(0, len(words), 5):
    x1, y1, x2, y2 = (int(v) for v in words[i:i + 4])
    a, b = (pixels[3 * (y * width + x):3 * (y * width + x) + 3] for x, y in ((x1, y1), (x2, y2)))
    if a == b:
        print(words[i + 4].replace("-", " "), "at", (x1, y1), "and", (x2, y2), "are both", tuple(a))
PY
undrawn() { python3 "$home/edges.py" "$1" "$edges"; }
# The colour inside the Accept button's band (it starts at x 338, 48 units left of the button). The
# band is a faint lightening of the underlay, so the colour is compared with the one the menu opened
# with (Accept selected) rather than with the pixels beside it.
band() { python3 -c 'import sys; from xpixels import load; w, h, p = load(sys.argv[1]); i = 3 * (440 * w + 342); print(*p[i:i + 3])' "$1"; }
# Whether the screenshot shows the menu: every edge of the underlay.
drawn() { [ -z "$(undrawn "$1")" ]; }
# Whether it shows the menu with Accept selected, or with another row selected.
accepting() { drawn "$1" && [ "$(band "$1")" = "$selected" ]; }
elsewhere() { drawn "$1" && [ "$(band "$1")" != "$selected" ]; }
# Waits while the program runs until a screenshot passes the test given; leaves it in shot.ppm. Fails
# with the message given when the program ends first, or when the log gains "Unpausing" (the menu
# closed).
await_picture() {
	while :; do
		shot_or_fail "$home/shot.ppm"
		"$1" "$home/shot.ppm" && return 0
		grep -qF 'Unpausing' "$log" && fail "the menu closed: $2"
		kill -0 "$pid" 2> /dev/null || fail "the program ended: $2 ($(undrawn "$home/shot.ppm"))"
		sleep 0.2
	done
}

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 280 "$program" > "$home/stdout.txt" 2>&1
await_window
await_line 'Startup throttling threshold reached'
focus_window
press grave
await_line 'Pausing'
xdotool type --delay 120 uitest
press Return
until tr -d '\r' < "$base/Config/ConsoleMemory.txt" 2> /dev/null | grep -q '^MemoryLine[0-9]*: uitest$'; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before it ran \"uitest\""
	sleep 0.1
done
press grave
await_picture drawn "the menu was never drawn"
# The menu opens with Accept selected; its band's colour once the picture stands still.
settle "$home/open.ppm"
selected=$(band "$home/open.ppm")

size=$(convert "$home/shot.ppm" -format '%wx%h' info:)
[ "$size" = "1024x768" ] || fail "the window is $size, not 1024x768"

# Up selects the slider row: the Accept button's band goes.
press Up
await_picture elsewhere "Up did not move the selection off Accept"
# Escape, then Down: the menu has no Cancel, so Escape does nothing, and Down (sent after it, so handled
# after it) brings the selection back to Accept. The band's return shows both keys handled, the menu
# still open and the game still paused.
press Escape
press Down
await_picture accepting "Escape closed a menu without Cancel, or Down did not return to Accept"
grep -qF 'Unpausing' "$log" && fail "Escape closed a menu without Cancel (the game resumed)"
# Return on Accept closes the menu and resumes the game.
press Return
await_line 'Unpausing'

alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
exit 0
