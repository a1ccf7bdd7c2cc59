#!/bin/sh
# The credits as a player rolls them, in a 640 x 480 window (4:3, where the 1024-unit menu canvas is the
# whole width): title, Options, Credits, then the roll runs to its end by itself. Every text of the roll
# fits: the program logs no "Dev Error" for a text that runs into the right column or past the screen's
# edge, and no screenshot taken while the roll moves has a lit pixel in the window's rightmost 16
# columns. Screenshots: check_credits_*.png, in a folder of the run's own that it names.
# Runs on an X server of its own: tools/own-display.sh 1280x720x24 sh check_credits.sh program
set -u
name=check_credits
program=$1
. "$(dirname "$0")/menukeys.sh"
shots_folder
out=$shots/check_credits

count_from() { tr -d '\r' < "$log" 2> /dev/null | grep -c "^[0-9.]*: $1"; }
# One tap of the key, then a wait while the program runs for one more log line beginning with the text.
press() {
	want=$(($(count_from "$2") + 1))
	xdotool key "$1" || fail "xdotool could not send $1"
	until [ "$(count_from "$2")" -ge "$want" ]; do
		kill -0 "$pid" 2> /dev/null || fail "$1 did not lead to: $2"
		sleep 0.1
	done
}
# The share in thousandths of lit pixels in the screenshot's rightmost 16 columns.
edge_lit() {
	python3 - "$1" << 'PY'
import sys
from xpixels import load
w, h, px = load(sys.argv[1])
lit = 0
for y in range(h):
    row = px[3 * (y * w + w - 16):3 * (y * w + w)]
    lit += sum(1 for i in range(0, len(row), 3) if max(row[i], row[i + 1], row[i + 2]) > 96)
print(1000 * lit // (16 * h))
PY
}

start 'FixedEngineFPS: 60\n[Video]\nFullscreen: false\nWidthWindowed: 640\nHeightWindowed: 480\n'
press Down 'Title screen: Options selected'
press Return 'Options ready'
for entry in Video Audio Controls Language Credits; do
	press Down "Options: $entry selected"
done
press Return 'Credits ready'
shots=0
worst=0
while [ "$(count 'Credits closed')" -eq 0 ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended while the credits rolled"
	shot "$home/roll.ppm" || continue
	shots=$((shots + 1))
	lit=$(edge_lit "$home/roll.ppm")
	if [ "$lit" -gt "$worst" ]; then
		worst=$lit
		convert "$home/roll.ppm" "$out"_edge.png
	fi
	[ $((shots % 8)) -eq 1 ] && convert "$home/roll.ppm" "$out"_$shots.png
done
[ "$shots" -ge 10 ] || fail "only $shots screenshots of the roll were taken"
grep -a 'Dev Error: Credits' "$log" >&2 && fail "the credits hold texts that do not fit"
[ "$worst" -eq 0 ] || fail "a text of the roll reached the window's right edge (lit share $worst/1000, $out"_edge.png")"
alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
exit 0
