#!/bin/sh
# The picture settings as a player meets them, by real keys in a 640 x 480 window and in a 1280 x 720 one:
# nothing is drawn over anything else. While a CRT menu is open the tuner's test card covers the window
# from 62.5% to 87.5% of its width and from 20% to 73.3% of its height; every menu box (its dark blue
# fill, read from the screenshot above and below the card) ends left of it. The title's logo stands
# clear above its box of buttons, with the fast picture and with the television on, and the tuner page
# with the longest captions keeps them inside the window's left edge. Each step waits for the log line
# its menu writes. Screenshots: check_picture_*.png, in a folder of the run's own that it names.
# Runs on an X server of its own: tools/own-display.sh 1280x720x24 sh check_picture.sh program
set -u
name=check_picture
program=$1
. "$(dirname "$0")/menukeys.sh"
shots_folder
out=$shots/check_picture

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
# Reads a screenshot: "boxes" fails with a message when a menu box's fill reaches the card's columns in
# the bands above and below the card; "logo" when the logo's lowest gold row is not above the top of
# the box under it; "captions" when a lit pixel stands in the window's four leftmost columns.
cat > "$home/picture.py" << 'PY'
import sys
from xpixels import load

what, path = sys.argv[1], sys.argv[2]
w, h, px = load(path)


def pixel(x, y):
    i = 3 * (y * w + x)
    return px[i], px[i + 1], px[i + 2]


def navy(r, g, b):
    return r < 70 and g < 70 and 30 < b < 150 and b - r > 25 and b - g > 20


# The logo's gold, dimmed by the picture: red and green well above blue.
def gold(r, g, b):
    return r > 50 and g > 30 and r - b > 25 and g - b > 10


if what == "boxes":
    card = int(0.625 * w)
    for top, bottom in ((0.02, 0.16), (0.77, 0.98)):
        right = max((x for y in range(int(top * h), int(bottom * h), 2) for x in range(0, w) if navy(*pixel(x, y))),
                    default=-1)
        if right >= card - 4:
            sys.exit("a box reaches x %d of the card's left edge %d (rows %d%% to %d%%)" % (right, card, 100 * top,
                                                                                           100 * bottom))
elif what == "logo":
    # The box's top: its first row of fill down the window's middle column; the logo: the gold pixels
    # of the middle fifth above it (a logo under the box shows only what the box leaves uncovered).
    box = min((y for y in range(h) if navy(*pixel(w // 2, y))), default=h)
    logo = [y for y in range(box) for x in range(int(0.4 * w), int(0.6 * w)) if gold(*pixel(x, y))]
    if not logo:
        sys.exit("no logo above the box at row %d" % box)
    if max(logo) >= box - h // 25:
        sys.exit("the logo reaches row %d, the box below it starts at row %d" % (max(logo), box))
else:
    lit = [(x, y) for y in range(int(0.05 * h), int(0.6 * h)) for x in range(4) if max(pixel(x, y)) > 100]
    if lit:
        sys.exit("a caption reaches the left edge at %s" % (lit[0],))
PY
look() {
	shot_or_fail "$home/look.ppm"
	convert "$home/look.ppm" "$out"_"$3".png
	python3 "$home/picture.py" "$1" "$home/look.ppm" || fail "$2 ($out"_"$3.png)"
}

start 'FixedEngineFPS: 60\n[Video]\nFullscreen: false\nWidthWindowed: 640\nHeightWindowed: 480\n'
look logo "640 x 480, fast picture: the title's box covers its logo" 1_title
press Down 'Title screen: Options selected'
press Return 'Options ready'
press Return 'CRT top menu ready'
look boxes "640 x 480, fast picture: the CRT menu and the test card overlap" 2_crt
press Down 'CRT top menu: SpinnerButton_CRT_SIM selected'
press Right 'CRT display mode: 0'
press Down 'CRT top menu: SpinnerButton_CRT_Preset selected'
press Down 'CRT top menu: EditButton selected'
press Return 'CRT edit menu ready'
look boxes "640 x 480, television: the CRT edit menu and the test card overlap" 4_edit
for entry in Shape Color Post Lighting; do
	press Down "CRT edit menu: TunerButton_$entry selected"
done
press Return 'CRT tuner page ready'
look captions "640 x 480: the lighting page's captions run past the left edge" 5_lighting
press Escape 'CRT edit menu ready'
press Escape 'CRT top menu ready'
look boxes "640 x 480, television: the CRT menu and the test card overlap" 3_crt_tv
press Escape 'Options ready'
press Escape 'Title screen ready'
look logo "640 x 480, television: the title's box covers its logo" 6_title_tv
alt_f4

# The wide window with the fast picture (the television's picture in a window this size takes software
# GL minutes a step).
start 'FixedEngineFPS: 60\n[Video]\nFullscreen: false\nWidthWindowed: 1280\nHeightWindowed: 720\n'
look logo "1280 x 720: the title's box covers its logo" 7_title_wide
press Down 'Title screen: Options selected'
press Return 'Options ready'
press Return 'CRT top menu ready'
look boxes "1280 x 720: the CRT menu and the test card overlap" 8_crt_wide
alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
exit 0
