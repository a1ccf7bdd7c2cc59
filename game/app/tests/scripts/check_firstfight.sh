#!/bin/sh
# The first fight of a run, played the way a newcomer plays it: the program as shipped, a fresh per-user
# folder, keys sent through the X server, the movement fixture campaign's map "Lane" (cooked beside the
# movement scene tests, laid beside a copy of the program): one flat room, the player at its start facing
# right and the rat of the generated levels ("XK_Gutter Rat" as shipped) walking at it from 80 units
# away at two fifths of the player's pace. The player stands its ground and, as a newcomer does, taps E
# (Interact) again and again while a screenshot shows the rat's grey body within 40 units of its red
# tunic; the sword reaches 24 units beyond the player's box, so one of the swings lands while the rat is
# still short of it. The log then shows two hits, the second leaving the rat no health ("Hit: Gutter
# Rat, 0.0 health left", or "gone" once the rat's entity has been removed), and the hearts of the HUD's
# strip are as they were at the start: the rat died before it touched the player. Every wait is on the program
# (its log, its window's pixels), never a fixed time. Keyboard focus is one per display, so the run holds
# the lock file it is given.
# Usage: check_firstfight.sh program fixturefolder lockfile
set -u
program=$1
fixtures=$2
lock=$3

fail() {
	xdotool keyup e 2> /dev/null
	echo "check_firstfight: $*" >&2
	[ -f "$log" ] && tail -n 40 "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"
fresh_home

# The program and its packs with the fixture campaign, Lane's map and its rat beside it.
mkdir "$home/program"
cp "$program" "$(dirname "$program")"/*.npk "$home/program/" || fail "the program and its packs could not be copied"
for file in XP_Moves.xdd XP_Yard.map XP_Heath.map XP_Lane.map XP_MovesTiles.col XP_EntInst_00007f07.ndd; do
	cp "$fixtures/$file" "$home/program/" || fail "no fixture $fixtures/$file (build tavrin_game_player_tests)"
done

# Reads a screenshot: "gap hearts", the units between the tunic's front (right) edge and the rat's grey
# body to its right (nothing found: -1), and the count of the hearts' red pixels in the HUD's strip.
read_picture() {
	python3 -c '
import sys
from xpixels import load, matches
w, h, px = load(sys.argv[1])
strip = h * 32 // 240
tunic = matches(px, w, h, "tunic", y0=strip + 1)
gap = -1
if len(tunic) >= 6:
    right = max(x for x, _ in tunic)
    top = min(y for _, y in tunic)
    bottom = max(y for _, y in tunic)
    # The rat is lower than the player: the rows from the tunic down to the floor, ahead of it.
    ahead = []
    for y in range(top, min(h, bottom + (bottom - top) + 1)):
        row = 3 * y * w
        for x in range(right + 1, min(w, right + 300)):
            r, g, b = px[row + 3 * x], px[row + 3 * x + 1], px[row + 3 * x + 2]
            if r > 110 and abs(r - g) < 12 and abs(g - b) < 12:
                ahead.append(x)
                break
    if ahead:
        gap = (min(ahead) - right) / 3.0
hearts = 0
for y in range(0, strip):
    row = 3 * y * w
    for x in range(0, w // 3):
        r, g, b = px[row + 3 * x], px[row + 3 * x + 1], px[row + 3 * x + 2]
        hearts += r > 170 and g < 120 and b < 130
print("%.1f %d" % (gap, hearts))
' "$1"
}

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 280 \
	"$home/program/$(basename "$program")" QuickStart XP_Moves.xdd Lane 0 0 > "$home/stdout.txt" 2>&1
await_window
await_text "Quick start: map Lane, room (0, 0)" "the quick start did not enter Lane's room (0, 0)"
focus_window
# The room fades in: the start is the first picture that shows the hearts and the rat still far off.
while :; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the room was shown"
	shot_or_fail "$home/start.ppm"
	set -- $(read_picture "$home/start.ppm")
	[ "$2" -gt 20 ] && awk -v g="$1" 'BEGIN { exit !(g > 40) }' && break
done
hearts0=$2

# The fight, as long as the program runs (its own timeout bounds it).
swings=0
until grep -q -E "Hit: Gutter Rat, (0\.0 health left|gone)" "$log"; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the rat was killed ($swings swings)"
	shot_or_fail "$home/now.ppm"
	set -- $(read_picture "$home/now.ppm")
	[ "$2" -ge "$hearts0" ] || fail "the rat bit the player before it died ($2 red heart pixels of $hearts0, after $swings swings)"
	if awk -v g="$1" 'BEGIN { exit !(g >= 0 && g <= 40) }'; then
		# Two taps a screenshot: a swing and its cool-down last 0.35 s, so the attacks follow each other.
		swings=$((swings + 2))
		xdotool keydown e sleep 0.1 keyup e sleep 0.1 keydown e sleep 0.1 keyup e
	fi
done
[ "$(tr -d '\r' < "$log" | grep -c '^[0-9.]*: Hit: Gutter Rat, ')" = 2 ] || fail "the rat did not take exactly two hits"
grep -q "Player attack: AttackHigh" "$log" || fail "no swing of the player was logged"
# The last hit ended the rat: the picture after it holds the hearts the run began with.
shot_or_fail "$home/end.ppm"
set -- $(read_picture "$home/end.ppm")
[ "$2" -ge "$hearts0" ] || fail "the player lost health in the fight ($2 red heart pixels of $hearts0)"
kill "$pid"
wait "$pid" 2> /dev/null
echo "check_firstfight: E tapped $swings times while the rat was within 40 units; two hits killed it, the hearts untouched"
