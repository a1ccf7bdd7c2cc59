#!/bin/sh
# Runs the program in a 1024 x 768 window, where menu units are pixels, and drives the console's
# "uitest" through the X server with xdotool: the grave key opens the console, "uitest" and Return
# open the text-entry menu, grave closes the console. A screenshot of the window then shows the menu's
# underlay (the pixel 4 inside each edge differs from the one 4 outside) and the Accept button's
# background (likewise at its left edge). The game stays paused through Up (to the slider row) and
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
press() { xdotool keydown "$@" && sleep 0.05 && xdotool keyup "$@" && sleep 0.3; }
. "$(dirname "$0")/xdrive.sh"
# Waits while the program runs until the log has the line.
await_line() { await_text "$1" "log misses: $1"; }
# The window pixel at (x, y) as "srgb(r,g,b)".
pixel() { convert "$home/shot.png" -format "%[pixel:p{$1,$2}]" info:; }
# The pixels at (x1, y1) and (x2, y2) differ.
differs() {
	a=$(pixel "$1" "$2")
	b=$(pixel "$3" "$4")
	[ "$a" != "$b" ] || fail "$5: ($1, $2) and ($3, $4) are both $a"
}
# The underlay spans (34, 131) to (851, 756); the Accept button's background starts at x 338 (the
# band's 48 units left of the button).
drawn() {
	for edge in "38 443 30 443" "846 443 855 443" "442 135 442 127" "442 751 442 760" "342 440 334 440"; do
		set -- $edge
		[ "$(pixel "$1" "$2")" != "$(pixel "$3" "$4")" ] || return 1
	done
}
# Takes screenshots while the program runs until the menu is drawn (its fade-in is over), at most 60 s;
# leaves the last in shot.png.
await_menu() {
	tries=0
	while :; do
		import -window "$window" "$home/shot.png" || fail "no screenshot"
		drawn && return
		kill -0 "$pid" 2> /dev/null || fail "the program ended before the menu was drawn"
		tries=$((tries + 1))
		[ "$tries" -lt 300 ] || return
		sleep 0.2
	done
}

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 120 "$program" > "$home/stdout.txt" 2>&1
await_window
await_line 'Startup throttling threshold reached'
xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
press grave
await_line 'Pausing'
xdotool type --delay 120 uitest
press Return
press grave
await_menu

size=$(convert "$home/shot.png" -format '%wx%h' info:)
[ "$size" = "1024x768" ] || fail "the window is $size, not 1024x768"
differs 38 443 30 443 "the underlay's left edge"
differs 846 443 855 443 "the underlay's right edge"
differs 442 135 442 127 "the underlay's top edge"
differs 442 751 442 760 "the underlay's bottom edge"
differs 342 440 334 440 "the Accept button's background"

press Up
press Escape
sleep 0.5
grep -qF 'Unpausing' "$log" && fail "Escape closed a menu without Cancel"
press Down
press Return
await_line 'Unpausing'

xdotool keydown alt keydown F4 && sleep 0.3 && xdotool keyup F4 keyup alt
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
exit 0
