#!/bin/sh
# The video page's windowed choice is kept on a screen whose only mode is the desktop's size (an X
# server of 1280 x 720, the program full screen there): Options, Video, Display turned to Windowed,
# Back and Yes apply it. Reopened, the page's Display row reads as it did when Windowed was chosen
# (the row's picture is the same), and after Alt+F4 "Config.ini" holds "Fullscreen: false".
# Runs on an X server of its own: tools/own-display.sh 1280x720x24 sh check_windowed.sh program
set -u
name=check_windowed
program=$1
. "$(dirname "$0")/menukeys.sh"

# Cuts the Display row (y = 300 in the canvas, 56 units high) out of a screenshot.
row() { convert "$1" -crop 1280x53+0+255 +repage "$2" 2> /dev/null || fail "no crop of $1"; }
# The number of pixels that differ clearly between two rows (the band behind a selected row shades a
# little with the picture behind it; a changed word changes thousands).
differing() { compare -metric AE -fuzz 15% "$1" "$2" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1; }
applied='SetAllVideoOptions() called'

start '[Video]\nFullscreen: true\n'
# Title: Play, Options, Exit; Options: CRT, Video, ...
tap Down
tap Return
tap Down
tap Return
# The video page opens on Back; Up passes Accessibility and the disabled Brightness, Vertical Sync,
# then reaches Display. Right turns it to Windowed.
tap Up
tap Up
tap Up
row "$home/shot.ppm" "$home/fullscreen.ppm"
tap Right
row "$home/shot.ppm" "$home/windowed.ppm"
[ "$(differing "$home/fullscreen.ppm" "$home/windowed.ppm")" -gt 2000 ] || fail "Right on Display did not change the row"
before=$(count "$applied")
tap Down
tap Down
tap Down
tap Return
# The question offers Yes, No, Cancel and opens on Cancel.
tap Left
tap Left
tap Return
await "$applied" $((before + 1)) "Yes did not apply the video settings"
# Back on Options (on Video): the page opens again, and Display reads Windowed.
tap Return
tap Up
tap Up
tap Up
row "$home/shot.ppm" "$home/again.ppm"
[ "$(differing "$home/windowed.ppm" "$home/again.ppm")" -lt 500 ] || {
	shots_folder
	cp "$home/windowed.ppm" "$shots/check_windowed_chosen.ppm"
	cp "$home/shot.ppm" "$shots/check_windowed_reopened.ppm"
	fail "the reopened video page does not show the windowed choice on its Display row (pictures in $shots/check_windowed_*.ppm)"
}
alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
grep -a -q '^Fullscreen: false' "$base/Config/Config.ini" ||
	fail "Config.ini does not keep the windowed choice: $(grep -a Fullscreen "$base/Config/Config.ini")"
exit 0
