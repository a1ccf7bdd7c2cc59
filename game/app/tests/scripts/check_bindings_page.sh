#!/bin/sh
# The binding pages are readable at 1280 x 720, full screen: Options, Controls and Bindings open the
# binding overview, and each of its five groups (Gameplay, Overworld, General, Utility, Menus) is
# shown in turn, then the capture prompt of Utility's first row. No text is a string table's miss
# ("not found": the log's "Dev Error: " lines name every missing key), and every page stays inside
# the 4:3 canvas in the middle of the screen, clear of the screen's edges: the screenshot is black
# left and right of the canvas and along the top and bottom edges.
# Runs on an X server of its own: tools/own-display.sh 1280x720x24 sh check_bindings_page.sh program
set -u
name=check_bindings_page
program=$1
. "$(dirname "$0")/menukeys.sh"

cat > "$home/inside.py" << 'PY'
import sys

from xpixels import load

width, height, pixels = load(sys.argv[1])
canvas = height * 4 // 3
left = (width - canvas) // 2
lit = []
for y in range(height):
    for x in range(width):
        if left <= x < left + canvas and 3 <= y < height - 3:
            continue
        i = 3 * (y * width + x)
        if max(pixels[i:i + 3]) > 24:
            lit.append((x, y))
if lit:
    print("%d lit pixels outside the canvas or on the screen's edges, the first at %s" % (len(lit), lit[0]))
    sys.exit(1)
PY
# Checks the settled screenshot: nothing drawn outside the canvas and no string missed so far.
check_page() {
	cp "$home/shot.ppm" "$home/$1.ppm"
	python3 "$home/inside.py" "$home/$1.ppm" || {
		shots_folder
		cp "$home/$1.ppm" "$shots/check_bindings_page_$1.ppm"
		fail "the $1 page passes the canvas (picture in $shots/check_bindings_page_$1.ppm)"
	}
	if grep -a "not found" "$log" > /dev/null; then
		fail "the $1 page misses strings: $(grep -a 'not found' "$log" | head -n 3)"
	fi
}

deinit=' -- Init deinit'
start ''
# Title: Play, Options, Exit; Options: CRT, Video, Audio, Controls, ...
tap Down
tap Return
tap Down
tap Down
tap Down
tap Return
await "$deinit" 1 "Options, Controls did not open the controls hub"
# The hub opens on Bindings.
tap Return
await "$deinit" 2 "Controls, Bindings did not open the binding overview"
check_page overview
# The overview opens on Back; Down wraps to the groups.
for group in Gameplay Overworld General Utility Menus; do
	tap Down
	tap Return
	check_page "$group"
done
tap Up
tap Return
tap Right
tap Return
await "$deinit" 3 "Return on the first \"Utility\" row did not open the capture prompt"
check_page capture
tap Escape
alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
exit 0
