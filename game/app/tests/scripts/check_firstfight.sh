#!/bin/sh
# The first fight of a run, played the way a newcomer plays it: the program as shipped, a fresh per-user
# folder, keys sent through the X server, the movement fixture campaign's map "Lane" (cooked beside the
# movement scene tests, laid beside a copy of the program): one flat room, the player at its start facing
# right and the rat of the generated levels ("XK_Gutter Rat" as shipped) walking at it from 80 units
# away at two fifths of the player's pace. The player stands its ground and, as a newcomer does, taps E
# (Interact) again and again as the rat comes on; the sword reaches 24 units beyond the player's box, so
# a swing lands while the rat is still short of it. The fight is followed on the game's own log, never on
# how fast the script reads the window: its swings ("Player attack: ..."), its hits ("Hit: Gutter Rat,
# ...") and a bite ("Contact: Gutter Rat hurt the player"). The log then shows two hits, the second
# leaving the rat no health ("Hit: Gutter Rat, 0.0 health left", or "gone" once the rat's entity has been
# removed), no bite before it, and the hearts of the HUD's strip are as they were at the start: the rat
# died before it touched the player. Every wait is on the program (its log, its window's pixels), never a
# fixed time; the taps' lengths are the only times the script sets. Keyboard focus is one per display, so
# the run holds the lock file it is given.
# Usage: check_firstfight.sh program fixturefolder lockfile
set -u
program=$1
fixtures=$2
lock=$3

fail() {
	[ -z "${swinger:-}" ] || calm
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

# Reads a screenshot: the count of the hearts' red pixels in the HUD's strip.
hearts() {
	python3 -c '
import sys
from xpixels import load
w, h, px = load(sys.argv[1])
hearts = 0
for y in range(0, h * 32 // 240):
    row = 3 * y * w
    for x in range(0, w // 3):
        r, g, b = px[row + 3 * x], px[row + 3 * x + 1], px[row + 3 * x + 2]
        hearts += r > 170 and g < 120 and b < 130
print(hearts)
' "$1"
}

# What the game has told of the fight so far, read from its log in one pass: its swings, the hits on the
# rat, whether one left it no health, and the bites.
census() {
	set -- $(awk '
		{ sub(/\r$/, "") }
		/^[0-9.]*: Player attack: / { a++ }
		/^[0-9.]*: Hit: Gutter Rat, / { h++ }
		/^[0-9.]*: Hit: Gutter Rat, (0\.0 health left|gone)$/ { k++ }
		/^[0-9.]*: Contact: Gutter Rat hurt the player/ { b++ }
		END { print a + 0, h + 0, k + 0, b + 0 }' "$log")
	swings=$1 hits=$2 kills=$3 bites=$4
}

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 280 \
	"$home/program/$(basename "$program")" QuickStart XP_Moves.xdd Lane 0 0 > "$home/stdout.txt" 2>&1
await_window
await_text "Quick start: map Lane, room (0, 0)" "the quick start did not enter Lane's room (0, 0)"
focus_window
# The rat walks from the first frame on: the player swings from then on, whatever the script reads.
swinging
# The room fades in: the hearts the run begins with are the count two pictures in a row agree on.
last=
while :; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the room was shown"
	shot_or_fail "$home/start.ppm"
	now=$(hearts "$home/start.ppm")
	[ "$now" -gt 20 ] && [ "$now" = "$last" ] && break
	last=$now
done
hearts0=$now

# The fight, as long as the program runs (its own timeout bounds it): until the log tells of the rat's
# last hit, a bite, or forty swings without either.
census
until [ "$kills" -ge 1 ] || [ "$bites" -ge 1 ] || [ "$swings" -ge 40 ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the rat was killed ($swings swings)"
	sleep 0.1
	census
done
calm
[ "$bites" = 0 ] || fail "the rat bit the player before it died ($hits hits, $swings swings)"
[ "$kills" -ge 1 ] || fail "forty swings did not kill the rat ($hits hits)"
[ "$hits" = 2 ] || fail "the rat did not take exactly two hits ($hits)"
grep -q "Player attack: AttackHigh" "$log" || fail "no swing of the player was logged"
# The last hit ended the rat: the picture after it holds the hearts the run began with.
shot_or_fail "$home/end.ppm"
hearts=$(hearts "$home/end.ppm")
[ "$hearts" -ge "$hearts0" ] || fail "the player lost health in the fight ($hearts red heart pixels of $hearts0)"
kill "$pid"
wait "$pid" 2> /dev/null
echo "check_firstfight: E tapped again and again, $swings swings; two hits killed the rat, no bite, the hearts untouched ($hearts0 red pixels)"
