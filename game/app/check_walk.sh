#!/bin/sh
# The player is seen: the program as shipped, a fresh per-user folder, keys sent through the X server.
# New Game enters City's room (0, 0); the player's orange tunic is found in a screenshot of the window.
# While Right is held two screenshots in one room show the tunic moved right (where it stands still at a
# wall, Space lifts it on), while Space is held one shows it risen;
# after Right and after Left the sprite faces each way (the figure's face, the skin-coloured pixels at
# the head's front, swaps sides). The crate left of the start is drawn too. Every wait is on the
# program (its log and its window's pixels), never a fixed time. Keyboard focus is one per display, so the run holds the
# input tests' lock.
# Usage: check_walk.sh program lockfile
set -u
program=$1
lock=$2
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
mkdir -p "$base/Config"
printf 'DoLogging: true\nShowInitWarnings: false\n' > "$base/Config/Config.ini"

fail() { echo "check_walk: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }

. "$(dirname "$0")/xdrive.sh"

# A window that goes away can leave import waiting: it gets half a minute.
shot() { timeout 30 import -window "$window" -depth 8 "$home/$1.ppm" 2> /dev/null || fail "no screenshot"; }
# The box of the colour family in a fresh screenshot (the "tunic" or the "crate"), saved as name.ppm.
pixels="$(dirname "$0")/xpixels.py"
find_in() { shot "$2" && python3 "$pixels" box "$home/$2.ppm" "$1"; }
face() { python3 "$pixels" face "$home/$1.ppm" $2; }

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 380 "$program" > "$home/stdout.txt" 2>&1
await_window
await "Title screen opened" 1 "the title screen never opened"
xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
xdotool key Return
await_text "New game: map City, room (0, 0)" "Return on the title did not start a run in City's room (0, 0)"

# The player stands: its tunic shows, and the crate left of it.
tries=0
until start=$(find_in tunic standing) && [ -n "$start" ]; do
	tries=$((tries + 1))
	[ "$tries" -lt 100 ] || fail "no player is drawn in City's room (0, 0)"
done
set -- $start
x0=$1 top0=$2 bottom0=$4
height=$((bottom0 - top0))
[ "$height" -gt 4 ] || fail "the player's tunic is only $height pixels high: $start"
crate=$(python3 "$pixels" box "$home/standing.ppm" crate)
[ -n "$crate" ] || fail "no crate is drawn in City's room (0, 0)"
set -- $crate
[ "$3" -lt "$x0" ] || fail "the crate ($crate) is not left of the player ($start)"

# The number of room changes begun so far.
changes() { tr -d '\r' < "$log" | grep -c "^[0-9.]*: Room change to room "; }
# Waits until two screenshots in a row show the tunic at the same place: the player stands still.
await_still() {
	last=
	while :; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended before the player stood still"
		now=$(find_in tunic "$1") || true
		[ -n "$now" ] && [ "$now" = "$last" ] && break
		last=$now
	done
}
# Holds the key (Right or Left) until a screenshot shows the tunic moved that way by more than its width
# from where the first screenshot in the same room showed it; sets moved to that box. Where two
# screenshots in a row show it standing still against a wall (a slow machine may carry it into the
# next room, to the pool's side), Space lifts it on.
walk() {
	key=$1
	name=$2
	xdotool keydown "$key"
	moved=
	prev=
	anchor=
	anchorRoom=
	while [ -z "$moved" ]; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended while $key was held"
		room=$(changes)
		now=$(find_in tunic "$name") || true
		[ -n "$now" ] && [ "$(changes)" = "$room" ] || continue
		if [ "$room" != "$anchorRoom" ]; then
			anchor=$now
			anchorRoom=$room
		fi
		was=$(echo "$anchor" | cut -d' ' -f1)
		set -- $now
		width=$(($3 - $1))
		case "$key" in
		Right) [ "$1" -gt $((was + width)) ] && moved=$now ;;
		Left) [ "$1" -lt $((was - width)) ] && moved=$now ;;
		esac
		if [ -z "$moved" ] && [ "$now" = "$prev" ]; then
			xdotool keydown space
			await_rise "$now" lift
			xdotool keyup space
			now=
		fi
		prev=$now
	done
	xdotool keyup "$key"
}
# Screenshots while Space is held until the tunic stands higher than in the box given by more than its
# height; sets risen. Forty screenshots without a rise fail.
await_rise() {
	set -- $1 "$2"
	risen=
	tries=0
	while [ -z "$risen" ]; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended while Space was held"
		tries=$((tries + 1))
		[ "$tries" -le 40 ] || fail "the player's pixels did not rise while Space was held (from $1 $2 $3 $4)"
		now=$(find_in tunic "$5") || true
		[ -n "$now" ] && [ "$(echo "$now" | cut -d' ' -f2)" -lt $(($2 - ($4 - $2) - 2)) ] && risen=$now
	done
}

# Right held: the tunic moves right by more than its own width within a room.
walk Right walking
walked=$moved

# Space held: the tunic rises by more than its height.
await_still standing2
xdotool keydown space
await_rise "$last" jumping
xdotool keyup space

# Facing: the face (skin above the tunic) lies on the side the player last walked to: right after
# Right, left after Left.
await_still landed
facing=$(face landed "$last") || fail "the player's face is not found"
[ "$facing" = right ] || fail "after walking right the player faces $facing"
walk Left turning
await_still left
facing=$(face left "$last") || fail "the player's face is not found"
[ "$facing" = left ] || fail "after walking left the player faces $facing"

xdotool keydown alt keydown F4 keyup F4 keyup alt
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
echo "check_walk: standing $start, walked to $walked, jumped to $risen, crate $crate"
exit 0
