#!/bin/sh
# The player is seen: the program as shipped, a fresh per-user folder, keys sent through the X server.
# New Game enters City's room (0, 0); the player's orange tunic is found in a screenshot of the window.
# A key is pulsed: pressed, the window read while it is held, let go. In a screenshot taken while Right
# is held the tunic has moved right (in the same room), in one taken while Space is held it has risen;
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

shot() { import -window "$window" -depth 8 "$home/$1.ppm" 2> /dev/null || fail "no screenshot"; }
# The box of the colour family in a fresh screenshot (the "tunic" or the "crate"), saved as name.ppm.
pixels="$(dirname "$0")/xpixels.py"
find_in() { shot "$2" && python3 "$pixels" box "$home/$2.ppm" "$1"; }
face() { python3 "$pixels" face "$home/$1.ppm" $2; }

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 240 "$program" > "$home/stdout.txt" 2>&1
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
# One pulse: the key goes down, the window is read while it is held, the key goes up. Sets box to the
# tunic's box in that screenshot (empty when not found) and same to whether the player stayed in its
# room meanwhile.
pulse() {
	before=$(changes)
	xdotool keydown "$1"
	shot "$2"
	xdotool keyup "$1"
	box=$(python3 "$pixels" box "$home/$2.ppm" tunic)
	same=no
	[ "$(changes)" = "$before" ] && same=yes
	kill -0 "$pid" 2> /dev/null || fail "the program ended while $1 was pulsed"
}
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

# Right held: the tunic moves right by more than its own width, in the same room (on a slow machine a
# pulse may carry the player into the next room; then the next pulse is read).
from=$start
tries=0
walked=
while [ -z "$walked" ]; do
	tries=$((tries + 1))
	[ "$tries" -le 20 ] || fail "Right was held twenty times and the player's pixels never moved right"
	pulse Right walking
	if [ "$same" = yes ] && [ -n "$box" ]; then
		set -- $box
		[ "$1" -gt $(($(echo "$from" | cut -d' ' -f1) + $3 - $1)) ] && walked=$box
	fi
	await_still stopped
	from=$last
done

# Space held: the tunic rises by more than its height.
set -- $from
top1=$2
tries=0
risen=
while [ -z "$risen" ]; do
	tries=$((tries + 1))
	[ "$tries" -le 20 ] || fail "Space was held twenty times and the player's pixels never rose"
	pulse space jumping
	if [ -n "$box" ]; then
		set -- $box
		[ "$2" -lt $((top1 - height - 2)) ] && risen=$box
	fi
done

# Facing: the face (skin above the tunic) lies on the side the player last walked to: right after
# Right, left after Left.
await_still landed
facing=$(face landed "$last") || fail "the player's face is not found"
[ "$facing" = right ] || fail "after walking right the player faces $facing"
pulse Left turning
await_still left
facing=$(face left "$last") || fail "the player's face is not found"
[ "$facing" = left ] || fail "after walking left the player faces $facing"

xdotool keydown alt keydown F4 keyup F4 keyup alt
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
echo "check_walk: standing $start, walked to $walked, jumped to $risen, crate $crate"
exit 0
