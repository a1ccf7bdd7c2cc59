#!/bin/sh
# The player's moves in the program as shipped: a fresh per-user folder, keys sent through the X server,
# the movement fixture campaign's map "Yard" (cooked beside the movement scene tests, laid beside a copy
# of the program). One flow per run, chosen by the last argument:
#   look-fight  the quick start enters room (3, 0), whose scroll region reaches down over room (3, 1).
#               Up held past 0.45 s pans the view up (the player's red tunic drops in the picture by more
#               than 12 units, three pixels a unit); Space jumps into the boomerang hanging above the
#               player, which it then wears with one "Ammo" left; E swings ("AttackHighWindup") at the critter
#               and hits it once (the log's one hit, one health of two left), a second E ends it; Q
#               throws a bomb whose blast breaks the Soft blocks of the wall beyond; C throws the
#               boomerang (the log's throw), and once it has flown, C with "Ammo" 0 throws nothing (E
#               after it swings, and no second throw was logged before that swing).
#   climb       the quick start enters room (3, 1), the player on the floor at the foot of a ladder: Up
#               held climbs it (the tunic rises in the picture by more than the player's height).
#   heath       the quick start enters the overworld map "Heath" at (128, 120): Left held (a press of
#               a fifth of a second, longer while it walked nothing) walks the walker west (the view, at
#               the room's left end, stays put), and let go it comes to rest on a grid point 8 + 16k (its
#               place read from the picture against the inner edge of the wall on its left, world x 8,
#               three pixels a unit).
# Every wait is on the program (its log, its window's pixels), never a fixed time; the presses' lengths
# are the only times the script sets. Keyboard focus is one
# per display, so the run holds the lock file it is given.
# Usage: check_moves.sh program fixturefolder lockfile look-fight|climb|heath
set -u
program=$1
fixtures=$2
lock=$3
flow=$4

fail() {
	xdotool keyup Up keyup Left 2> /dev/null
	echo "check_moves ($flow): $*" >&2
	[ -f "$log" ] && cat "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"
fresh_home
pixels="$(dirname "$0")/xpixels.py"

# One xdotool process sends the key down and up, so the tap lasts what it says on a busy machine.
tap() { xdotool keydown "$1" sleep 0.1 keyup "$1"; }

# The top row of the tunic in a new screenshot (nothing when it is not found).
tunic_top() {
	shot_or_fail "$home/t.ppm"
	python3 "$pixels" box "$home/t.ppm" tunic | awk '{ print $2 }'
}

# Waits while the program runs until the tunic's top row satisfies the awk condition on t (the row).
await_tunic() {
	while :; do
		top=$(tunic_top)
		[ -n "$top" ] && awk -v t="$top" "BEGIN { exit !($1) }" && return 0
		kill -0 "$pid" 2> /dev/null || fail "$2"
		sleep 0.1
	done
}

# The walker's world x in a new screenshot: the middle of its red box, measured from the inner edge of
# the wall on its left at the box's middle row, where the backdrop's colour begins (nothing when either
# is not found).
walker_x() {
	shot_or_fail "$home/w.ppm"
	python3 -c '
import sys
from xpixels import load, matches
w, h, px = load(sys.argv[1])
found = matches(px, w, h, "tunic", y0=h * 32 // 240 + 1)
if len(found) >= 6:
    xs = [x for x, _ in found]
    ys = [y for _, y in found]
    y = (min(ys) + max(ys)) // 2
    at = lambda x: px[3 * (y * w + x):3 * (y * w + x) + 3]
    x = 0
    while x < w and not (at(x)[2] > 150 and at(x)[2] > at(x)[0] + 60):
        x += 1
    # The backdrop: the colour most of the row between the wall and the walker has.
    between = [at(i) for i in range(x, min(xs))]
    back = max(set(between), key=between.count) if between else None
    while x < w and not (back and max(abs(a - b) for a, b in zip(at(x), back)) < 12):
        x += 1
    if x < min(xs):
        print("%.2f" % (8 + ((min(xs) + max(xs) + 1) / 2 - x) / 3))
' "$home/w.ppm"
}

case "$flow" in
look-fight) map=Yard room_x=3 room_y=0 ;;
climb) map=Yard room_x=3 room_y=1 ;;
heath) map=Heath room_x=0 room_y=0 ;;
*)
	echo "check_moves: unknown flow $flow" >&2
	exit 2
	;;
esac

copy_with_moves_fixture "$program" "$fixtures"

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 280 \
	"$copy" QuickStart XP_Moves.xdd $map $room_x $room_y > "$home/stdout.txt" 2>&1
await_window
await_text "Quick start: map $map, room ($room_x, $room_y)" "the quick start did not enter $map's room ($room_x, $room_y)"
focus_window
settle "$home/start.ppm"
start=$(python3 "$pixels" box "$home/start.ppm" tunic | awk '{ print $2 }')
[ -n "$start" ] || fail "no player in the picture"

if [ "$flow" = heath ]; then
	x0=$(walker_x)
	awk -v x="$x0" 'BEGIN { exit !(x > 126.5 && x < 129.5) }' || fail "the walker does not stand at x 128 (at \"$x0\")"
	# Left held for a fifth of a second in one xdotool process (a step's length whatever the script's
	# speed: a walk held until a reading showed it could reach the wall on a loaded machine), then the
	# walker stands still; again, a little longer, while a press that fell between two of a loaded
	# machine's frames walked nothing.
	for hold in 0.2 0.3 0.4 0.5; do
		xdotool keydown Left sleep "$hold" keyup Left
		settle
		x1=$(walker_x)
		[ -n "$x1" ] && awk -v x="$x1" -v s="$x0" 'BEGIN { exit !(x <= s - 8) }' && break
	done
	[ -n "$x1" ] && awk -v x="$x1" -v s="$x0" 'BEGIN { exit !(x <= s - 8) }' || fail "Left held did not walk the walker (at \"$x1\")"
	awk -v x="$x1" 'BEGIN { k = (x - 8) / 16; d = k - int(k + 0.5); exit !(x > 16 && x < 121 && d > -0.1 && d < 0.1) }' ||
		fail "let go, the walker rests at x \"$x1\", not on a grid point 8 + 16k west of its start"
	kill "$pid"
	wait "$pid" 2> /dev/null
	echo "check_moves: Left held walked Heath's walker from x $x0 to the grid point x $x1"
	exit 0
fi

if [ "$flow" = climb ]; then
	xdotool keydown Up
	await_tunic "t < $start - 48" "Up held at the ladder did not climb it"
	xdotool keyup Up
	kill "$pid"
	wait "$pid" 2> /dev/null
	echo "check_moves: Up held at the ladder climbed it"
	exit 0
fi

# The view pans up only after the look-up posture has lasted 0.45 s, then stands 16 units higher (the
# region's top edge stops it short of the follow camera's 24).
xdotool keydown Up
await_tunic "t > $start + 36" "Up held did not pan the view"
xdotool keyup Up
settle "$home/looked.ppm"

tap space
await_change "$home/looked.ppm" "Space did not jump"
settle "$home/jumped.ppm"

hits() { tr -d '\r' < "$log" | grep -c '^[0-9.]*: Hit: '; }
tap e
await "Player attack: AttackHighWindup" 1 "E did not swing the blade"
await "Hit: Critter, 1.0 health left" 1 "the swing did not hit the critter"
settle
[ "$(hits)" -eq 1 ] || fail "one swing hit $(hits) times"
tap e
await "Hit: Critter, 0.0 health left" 1 "the second swing did not end the critter"
settle
[ "$(hits)" -eq 2 ] || fail "two swings hit $(hits) times"

tap q
await "Player throw: Throw, Bomb" 1 "Q did not throw a bomb"
await "Block broken: cell (20, 14) of room (3, 0), Soft" 1 "the bomb's blast did not break the Soft block"

tap c
await "Player throw: Throw, Boomerang" 1 "C did not throw the boomerang worn with one \"Ammo\""
settle "$home/flown.ppm"
tap c
settle
tap e
await "Player attack: AttackHighWindup" 3 "E after C did not swing"
[ "$(count "Player throw: Throw, Boomerang")" -eq 1 ] || fail "C threw the boomerang with \"Ammo\" 0"

kill "$pid"
wait "$pid" 2> /dev/null
echo "check_moves: Up panned the view, E hit the critter once a swing, Q's bomb broke the Soft block, C threw the boomerang once"
exit 0
