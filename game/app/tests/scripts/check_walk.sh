#!/bin/sh
# The player is seen: the program as shipped, a fresh per-user folder, keys sent through the X server.
# The title's prompt, Play and the first slot enter the generated City's room (0, 0), the "Intro" set piece; the player's red tunic is
# found in a screenshot of the window.
# Right is held until a screenshot shows the tunic right of where it stood by more than its width (in a
# later room counts too: a loaded machine may take a screenshot only after the view scrolled on; where
# it stands still at a wall or a pit's side, Space lifts it on); Space is held until one shows it risen;
# after Right and after Left the sprite faces each way (the figure's face, the skin-coloured pixels at
# the head's front, swaps sides). The narrator spawned in the "Intro" (its leather coat the crate's
# plank brown) stands there too, once the log says the region spawned it. Every wait is on the
# program (its log's room changes, its window's pixels standing still or moving), never a fixed time,
# and a key is held only until the screenshots show what it did. Keyboard focus is one per display, so
# the run holds the lock file it is given.
# Usage: check_walk.sh program lockfile
set -u
program=$1
lock=$2
home=$(mktemp -d) || exit 1
game=
# Between two places read the program runs for a tenth of a second of its own processor time (a few
# frames, whatever the machine's load) and is held (SIGSTOP) while its window is read.
go_on() { [ -n "$game" ] && kill -CONT "$game" 2> /dev/null; }
cpu() { awk '{ print $14 + $15 }' "/proc/$game/stat" 2> /dev/null || echo 0; }
run_a_little() {
	used=$(cpu)
	go_on
	while [ $(($(cpu) - used)) -lt 10 ]; do
		kill -0 "$game" 2> /dev/null || fail "the program ended"
		sleep 0.02
	done
	kill -STOP "$game"
}
trap 'go_on; rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
mkdir -p "$base/Config"
# The splashes and the story intro run through at once ("QuickStart"); the title opens with its fade.
printf 'DoLogging: true\nShowInitWarnings: false\nQuickStart: true\n' > "$base/Config/Config.ini"

# A failure lets the keys go and ends the program, so no window of it stays behind on the display.
fail() {
	go_on
	xdotool keyup Right keyup Left keyup space 2> /dev/null
	echo "check_walk: $*" >&2
	[ -f "$log" ] && cat "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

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
# The program's own process (launch's is the timeout wrapper).
game=$(ps -o pid= --ppid "$pid" | tr -d ' ' | head -n 1)
[ -n "$game" ] || fail "no program process under $pid"
await "Title screen opened" 1 "the title screen never opened"
focus_window
title_new_run
await_text "New game: map City, room (0, 0)" "the save screen did not start a run in City's room (0, 0)"
await_text "Region [0, 1) x [0, 1) spawned 1 of its 1 opportunities" "the Intro's narrator was not spawned"

# The player stands: its tunic shows, and the narrator beside it. The room fades in first (its colours
# pass through the crate's family on the way), so both are read once two screenshots in a row agree.
tries=0
seen=
while :; do
	tries=$((tries + 1))
	[ "$tries" -lt 100 ] || fail "no player and narrator stand still in City's room (0, 0) (last read: $seen)"
	start=$(find_in tunic standing) || true
	crate=$(python3 "$pixels" box "$home/standing.ppm" crate) || true
	[ -n "$start" ] && [ -n "$crate" ] && [ "$start $crate" = "$seen" ] && break
	seen="$start $crate"
done
set -- $start
x0=$1 top0=$2 bottom0=$4
height=$((bottom0 - top0))
[ "$height" -gt 4 ] || fail "the player's tunic is only $height pixels high: $start"
set -- $crate
[ "$3" -lt "$x0" ] || [ "$1" -gt "$(echo "$start" | cut -d' ' -f3)" ] ||
	fail "the narrator ($crate) overlaps the player ($start)"

# Where the player is: "room left top right bottom", the room along x that the view shows (from the
# log: the last room change that ended) and the tunic's box in a screenshot, or nothing while a room
# change is under way or no tunic is seen. The log is read before and after the screenshot, so a
# screenshot taken during a scroll is never read as a place in a room. The program runs a little before
# each place and is held while it is read, so a key let go on what a screenshot showed acts where the
# screenshot showed the player, however long the reading took on a loaded machine, and two places in a
# row that are the same mean the player stood still through frames drawn between them.
room_now() {
	planned=$(tr -d '\r' < "$log" | grep -c "^[0-9.]*: Room change to room ")
	ended=$(tr -d '\r' < "$log" | grep "^[0-9.]*: Room change: room (" | sed 's/^[^(]*(\([-0-9]*\),.*/\1/')
	[ "$planned" = "$(echo "$ended" | grep -c .)" ] || return 1
	echo "$ended" | tail -n 1 | grep . || echo 0
}
place() {
	run_a_little
	before=$(room_now) || return 1
	shot "$1"
	box=$(python3 "$pixels" box "$home/$1.ppm" tunic) || return 1
	after=$(room_now) || return 1
	[ -n "$box" ] && [ "$before" = "$after" ] && echo "$before $box"
}
# Waits until two places read in a row are the same: the player stands still; sets last to it.
await_still() {
	last=
	while :; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended before the player stood still"
		now=$(place "$1") || true
		[ -n "$now" ] && [ "$now" = "$last" ] && break
		last=$now
	done
}
# Whether place $1 lies right (or left, $3) of place $2 by more than the tunic's width: in a later room,
# or in the same room further along.
beyond() {
	set -- $1 $2 "$3"
	width=$(($4 - $2))
	case "${11}" in
	right) [ "$1" -gt "$6" ] || { [ "$1" = "$6" ] && [ "$2" -gt $(($7 + width)) ]; } ;;
	left) [ "$1" -lt "$6" ] || { [ "$1" = "$6" ] && [ "$2" -lt $(($7 - width)) ]; } ;;
	esac
}
# Holds Space until a screenshot shows the tunic higher than in place $1 by more than its height; sets
# risen. A jump that ends between two screenshots (a fast machine) is tried again: Space is let go
# after six screenshots without a rise, and pressed again once the player stands still.
lift() {
	from=$1
	name=$2
	risen=
	presses=0
	while [ -z "$risen" ]; do
		presses=$((presses + 1))
		[ "$presses" -le 20 ] || fail "the player's pixels did not rise while Space was held (from $from)"
		xdotool keydown space
		shots=0
		while [ -z "$risen" ] && [ "$shots" -lt 6 ]; do
			kill -0 "$pid" 2> /dev/null || fail "the program ended while Space was held"
			shots=$((shots + 1))
			now=$(place "$name") || continue
			set -- $from
			top=$3 height=$(($5 - $3))
			set -- $now
			[ "$3" -lt $((top - height - 2)) ] && risen=$now
		done
		xdotool keyup space
		[ -n "$risen" ] || await_still "$name"
	done
}
# Holds the key (Right or Left) until a place read shows the tunic moved that way by more than its
# width from where it stood when the key went down (across a room's edge too); sets moved. Where two
# places in a row are the same, the player stands at a wall or a pit's side: Space lifts it on.
walk() {
	key=$1
	name=$2
	way=$(echo "$key" | tr '[:upper:]' '[:lower:]')
	await_still "$name"
	anchor=$last
	xdotool keydown "$key"
	moved=
	prev=
	lifts=0
	while [ -z "$moved" ]; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended while $key was held"
		now=$(place "$name") || continue
		if beyond "$now" "$anchor" "$way"; then
			moved=$now
		elif [ "$now" = "$prev" ]; then
			lifts=$((lifts + 1))
			[ "$lifts" -le 40 ] || fail "holding $key did not move the player from $anchor (at $now)"
			lift "$now" lift
			now=
		fi
		prev=$now
	done
	xdotool keyup "$key"
}

# Right held: the tunic moves right by more than its own width.
walk Right walking
walked=$moved

# Space held: the tunic rises by more than its height.
await_still standing2
lift "$last" jumping

# Facing: the face (skin above the tunic) lies on the side the player last walked to: right after
# Right, left after Left.
await_still landed
facing=$(face landed "$(echo "$last" | cut -d' ' -f2-)") || fail "the player's face is not found"
[ "$facing" = right ] || fail "after walking right the player faces $facing"
walk Left turning
await_still left
facing=$(face left "$(echo "$last" | cut -d' ' -f2-)") || fail "the player's face is not found"
[ "$facing" = left ] || fail "after walking left the player faces $facing"

# Alt+F4 is held until the program has ended: the program, just let go on, may read its events only
# after a press and release sent together have both arrived, and would then see no key down.
go_on
xdotool keydown alt keydown F4
wait "$pid"
code=$?
xdotool keyup F4 keyup alt
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
echo "check_walk: standing $start, walked to $walked, jumped to $risen, crate $crate (places: room left top right bottom)"
exit 0
