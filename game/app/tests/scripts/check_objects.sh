#!/bin/sh
# The world objects of City's first room in the program as shipped (a fresh per-user folder, SDL's dummy
# audio driver, keys sent with xdotool): a run started from the title (its prompt, Play, the first slot); the developer's
# "slomo" runs the game at a fortieth of its speed, so screenshots half a second apart follow the player. Right
# is held: the secret the player walks through shows (its cyan diamond appears); Space is pressed short
# of the elevator and held, with Right, until the player is over it, and the player stands on it. Up is then held: the elevator rises with its rider, who stays on its top. Every wait is on the
# program (its log, its console memory, its window's pixels), never a fixed time.
# Usage: check_objects.sh program lockfile
set -u
program=$1
lock=$2
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
mkdir -p "$base/Config"
# The splashes and the story intro run through at once ("QuickStart"); the title opens with its fade.
printf 'DoLogging: true\nShowInitWarnings: false\nQuickStart: true\n' > "$base/Config/Config.ini"

fail() {
	xdotool keyup Right keyup space keyup Up 2> /dev/null
	echo "check_objects: $*" >&2
	[ -f "$log" ] && tail -n 40 "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"

press() { xdotool keydown "$1" sleep 0.1 keyup "$1" || fail "xdotool could not send $1"; }

# Prints what a screenshot shows of the room, in window pixels: "tunic L T R B" (the player's tunic),
# "lift L T R" (the elevator's orange top) and "secret N" (the cyan pixels of the revealed secret).
# The game's picture is 4:3 at the window's height, centred.
cat > "$home/room.py" << 'PY'
import sys
from xpixels import load, matches

w, h, px = load(sys.argv[1])
left = max(0, (w - h * 4 // 3) // 2)
right = min(w, left + h * 4 // 3)
top = h * 32 // 240 + 1
tunic = matches(px, w, h, "tunic", y0=top)
if len(tunic) >= 6:
    xs, ys = [p[0] for p in tunic], [p[1] for p in tunic]
    print("tunic", min(xs), min(ys), max(xs), max(ys))
lift, secret = [], 0


# Sieves of one channel's values, a byte a pixel: a row's channel translated through one gives 1 where
# the value passes; a row's masks are combined as integers, so each row costs a few whole-row steps.
def sieve(test):
    return bytes(1 if test(v) else 0 for v in range(256))


orange_r, orange_g, orange_b = sieve(lambda v: v > 180), sieve(lambda v: 120 < v < 170), sieve(lambda v: v < 110)
cyan_r, cyan_gb = sieve(lambda v: v < 120), sieve(lambda v: v > 180)
span = right - left


def mask(y, c, table):
    start = 3 * (y * w + left) + c
    return int.from_bytes(px[start:start + 3 * span:3].translate(table), "big")


def grey(i):
    r, g, b = px[i], px[i + 1], px[i + 2]
    return 100 < r < 160 and r == g == b


for y in range(top, h - 4):
    # The revealed secret's cyan diamond.
    cyan = mask(y, 0, cyan_r) & mask(y, 1, cyan_gb) & mask(y, 2, cyan_gb)
    secret += bin(cyan).count("1")
    # The elevator: an orange top over a grey body 4 rows below (the crate's planks share the orange).
    orange = mask(y, 0, orange_r) & mask(y, 1, orange_g) & mask(y, 2, orange_b)
    if orange:
        row = orange.to_bytes(span, "big")
        x = row.find(1)
        while x != -1:
            if grey(3 * ((y + 4) * w + left + x)):
                lift.append((left + x, y))
            x = row.find(1, x + 1)
if lift:
    print("lift", min(p[0] for p in lift), min(p[1] for p in lift), max(p[0] for p in lift))
print("secret", secret)
PY
# Takes a screenshot and sets tunic_l, tunic_t, tunic_r, tunic_b, lift_l, lift_t, lift_r, secret (empty
# when not seen).
look() {
	name=$1
	tunic_l= tunic_t= tunic_r= tunic_b= lift_l= lift_t= lift_r= secret=
	shot_or_fail "$home/room.ppm"
	python3 "$home/room.py" "$home/room.ppm" > "$home/room.txt" || fail "the screenshot reader failed"
	set -- $(grep '^tunic' "$home/room.txt")
	[ $# = 5 ] && tunic_l=$2 tunic_t=$3 tunic_r=$4 tunic_b=$5
	set -- $(grep '^lift' "$home/room.txt")
	[ $# = 4 ] && lift_l=$2 lift_t=$3 lift_r=$4
	secret=$(sed -n 's/^secret //p' "$home/room.txt")
	[ -z "${TAVRIN_OBJECTS_SHOTS:-}" ] || cp "$home/room.ppm" "$TAVRIN_OBJECTS_SHOTS/$name.ppm"
}

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 840 "$program" > "$home/stdout.txt" 2>&1
await_window
await "Title screen opened" 1 "the title screen never opened"
focus_window
title_new_run
await_text "New game: map " "the title's Play and the first slot did not start a run"
await_text "spawned 1 of its 1 opportunities" "the level intro never built the room"
press grave
await Pausing 2 "the grave key did not open the console"
xdotool type --delay 120 "slomo 0.025"
press Return
until cat "$base/Config/ConsoleMemory.txt" 2> /dev/null | tr -d '\r' | grep -qx 'MemoryLine[0-9]*: slomo 0.025'; do
	kill -0 "$pid" 2> /dev/null || fail "\"slomo 0.025\" did not reach the console"
	sleep 0.1
done
press grave
await Unpausing 2 "the grave key did not close the console"

look start
[ -n "$tunic_l" ] && [ -n "$lift_l" ] || fail "the room shows no player or no elevator ($(cat "$home/room.txt"))"
[ "$secret" -lt 20 ] || fail "the secret shows before the player reached it"
start_lift_t=$lift_t
# Where the jump starts: the tunic's left edge a little more than the elevator's width short of the
# elevator. A whole jump carries the player about that far before it comes down to the elevator's top,
# so it lands well on the elevator even when the screenshots lag the walk by several strides; a jump
# started at the earliest point that reaches the elevator at all lands on its very edge, and a player
# whose box misses the edge drops to the floor and walks on under the elevator.
jump_at=$((lift_l - (lift_r - lift_l) - 15))
echo "start: player $tunic_l..$tunic_r, elevator $lift_l..$lift_r at $lift_t; jump once the player reaches $jump_at"

xdotool keydown Right
seen_secret=
until [ -n "$tunic_l" ] && [ "$tunic_l" -ge "$jump_at" ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended while the player walked"
	look walk
	[ -n "$seen_secret" ] || [ "${secret:-0}" -lt 20 ] || { seen_secret=$tunic_l; cp "$home/room.ppm" "$home/secret.ppm"; }
	[ -z "$lift_l" ] || [ -z "$tunic_l" ] || [ "$tunic_l" -lt "$lift_l" ] || fail "the player passed the jump point ($tunic_l)"
done
[ -n "$seen_secret" ] || { look walk; [ "${secret:-0}" -ge 20 ] && seen_secret=$tunic_l; }
[ -n "$seen_secret" ] || fail "the secret did not show as the player walked through it"
echo "secret: shown by the time the player reached $seen_secret"
xdotool keydown space
# The feet, 19 pixels below the tunic's lowest row, clear the elevator's top; a jump that comes down
# before that fails.
highest=9999
until [ -n "$tunic_b" ] && [ "$((tunic_b + 19))" -lt "$start_lift_t" ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended while the player jumped"
	look jump
	[ -z "$tunic_b" ] || [ "$tunic_b" -le "$((highest + 3))" ] ||
		fail "the jump came down at $tunic_b short of the elevator's top $start_lift_t"
	[ -z "$tunic_b" ] || [ "$tunic_b" -ge "$highest" ] || highest=$tunic_b
done
# Space stays held until the player is over the elevator: a jump let go early is cut short, and one
# cut as the feet just clear the top can come down in front of the elevator and walk on under it.
until [ -n "$tunic_l" ] && [ "$tunic_l" -ge "$((lift_l + 6))" ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended while the player jumped"
	look over
done
xdotool keyup space keyup Right
# Standing: two screenshots in a row show the tunic where it was, its bottom above the elevator's top.
last=
while :; do
	look stand
	now="$tunic_l $tunic_t $tunic_r $tunic_b"
	[ "$now" = "$last" ] && break
	last=$now
	kill -0 "$pid" 2> /dev/null || fail "the program ended while the player landed"
done
[ "$tunic_b" -lt "$start_lift_t" ] && [ "$tunic_l" -ge "$lift_l" ] && [ "$tunic_r" -le "$((lift_r + 12))" ] ||
	fail "the player did not land on the elevator (player $now, elevator $lift_l..$lift_r at $lift_t)"
stand_b=$tunic_b
echo "landed: player $now on the elevator at $lift_t"

xdotool keydown Up
# The rider keeps its place on the elevator all the way up: the rows between the elevator's top and
# the tunic's lowest row stay as many as when the ride began (a pixel either way for the game pixel
# each is drawn at), where a rider that falls behind its base sinks into it.
ride_gap=
until [ -n "$lift_t" ] && [ "$lift_t" -le "$((start_lift_t - 30))" ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended while the elevator was ridden"
	look ride
	[ -n "$lift_t" ] && [ -n "$tunic_b" ] || continue
	[ -n "$ride_gap" ] || ride_gap=$((lift_t - tunic_b))
	[ "$((lift_t - tunic_b))" -ge "$((ride_gap - 4))" ] ||
		fail "the player sank into the rising elevator (its top at $lift_t, the tunic's bottom at $tunic_b; $ride_gap rows apart when the ride began)"
done
xdotool keyup Up
[ -n "$tunic_b" ] && [ "$tunic_b" -le "$((stand_b - 24))" ] ||
	fail "the elevator rose to $lift_t without its rider (player bottom $tunic_b, was $stand_b)"
echo "ridden: the elevator's top from $start_lift_t to $lift_t, the player's feet from $stand_b to $tunic_b"
kill "$pid"
wait "$pid" 2> /dev/null
exit 0
