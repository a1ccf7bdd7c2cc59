#!/bin/sh
# City's hand-made rooms are crossed with Right and Space alone: the program as shipped, a fresh per-user
# folder, keys sent through the X server. The plain quick start (which lays the map's library out as it
# is, the hand-made rooms first) enters City's room (0, 0); Right is held from then on. Whenever the
# player's sprite (its red tunic in a screenshot of the window) stands still, as at the wall of a pit,
# Space is pressed again and again (one press is one jump) until the sprite rises, then let go. The run must reach room (1, 0) and then City's
# last room, (2, 0), each room change logged with its scroll planned and ended; Alt+F4 then ends it in
# room (2, 0). Every wait is on the program (its log and its window's pixels), never a fixed time.
# Keyboard focus is one per display, so the run holds the lock file it is given.
# Usage: check_crossing.sh program lockfile
set -u
program=$1
lock=$2
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
mkdir -p "$base/Config"
printf 'DoLogging: true\nShowInitWarnings: false\n' > "$base/Config/Config.ini"

fail() {
	xdotool keyup Right keyup space 2> /dev/null
	echo "check_crossing: $*" >&2
	[ -f "$log" ] && cat "$log" >&2
	exit 1
}

. "$(dirname "$0")/xdrive.sh"

pixels="$(dirname "$0")/xpixels.py"
# A window that goes away can leave import waiting: it gets half a minute.
tunic() {
	timeout 30 import -window "$window" -depth 8 "$home/shot.ppm" 2> /dev/null &&
		python3 "$pixels" box "$home/shot.ppm" tunic
}

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 380 "$program" QuickStart "XP_Tavrin Prefabs.xdd" City 0 0 \
	> "$home/stdout.txt" 2>&1
await_window
await_text "Quick start: map City, room (0, 0)" "the quick start did not enter City's room (0, 0)"
focus_window

xdotool keydown Right
last=
jumps=0
until grep -qF "Room change: room (2, 0) after " "$log"; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the player reached room (2, 0)"
	now=$(tunic) || true
	# The sprite stands still on two screenshots in a row: Space until it rises, then up again.
	if [ -n "$now" ] && [ "$now" = "$last" ] && ! grep -qF "Room change: room (2, 0)" "$log"; then
		jumps=$((jumps + 1))
		[ "$jumps" -le 40 ] || fail "forty jumps did not get the player on (at $now)"
		top=$(echo "$now" | cut -d' ' -f2)
		# A press is one jump: Space is pressed again and again until a screenshot catches the rise.
		(while kill -0 "$pid" 2> /dev/null; do xdotool keydown space sleep 0.05 keyup space; sleep 0.05; done) &
		tapper=$!
		until risen=$(tunic) && [ -n "$risen" ] && [ "$(echo "$risen" | cut -d' ' -f2)" -lt $((top - 8)) ]; do
			kill -0 "$pid" 2> /dev/null || { kill "$tapper"; fail "the program ended while Space was pressed"; }
		done
		kill "$tapper"
		wait "$tapper"
		xdotool keyup space
		now=
	fi
	last=$now
done
xdotool keyup Right
for room in 1 2; do
	planned=$(tr -d '\r' < "$log" | grep -c "^[0-9.]*: Room change to room ($room, 0): ")
	ended=$(tr -d '\r' < "$log" | grep -c "^[0-9.]*: Room change: room ($room, 0) after ")
	[ "$planned" -ge 1 ] && [ "$ended" -ge 1 ] || fail "the change to room ($room, 0) is not logged planned and ended"
done
alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
ended=$(tr -d '\r' < "$log" | grep "^[0-9.]*: Run abandoned: " | tail -n 1)
case "$ended" in
*"Run abandoned: map City, room (2, 0), "*) ;;
*) fail "the run did not end in City's last room: $ended" ;;
esac
echo "check_crossing: City crossed to room (2, 0) with $jumps jumps"
exit 0
