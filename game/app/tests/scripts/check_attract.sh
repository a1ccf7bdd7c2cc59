#!/bin/sh
# The attract demos of the program as shipped (a fresh per-user folder, SDL's dummy audio driver, keys and
# clicks sent with xdotool): the title stands at its prompt in demo mode and nothing is pressed; the idle
# title starts the first shipped demo, which plays its recording to the end and returns to the title's
# prompt. A screenshot during the first demo must differ from the title's. Then each demo the idle title
# starts next in turn is ended by the viewer, with each of Return, Escape and a click at each of three
# moments: at its start, during its first room change (the scroll from the City's first room into room
# (1, 0)) and just after that scroll; after each end the title takes input (its prompt, the buttons on
# Return, the prompt again on Escape). The ends during and after the scroll run in a second start of the
# program whose room scrolls take ten times as long ("TransitionSpeed: 10"), so the input lands inside
# the scroll however slowly the script runs; a demo whose input still arrived past its moment (a busy
# machine delays an input by seconds) is followed by another for the same input and moment. The program gets glibc's MALLOC_PERTURB_, which fills the
# memory it gives back: a read of freed memory then reads that filling and fails at once, where it would
# otherwise find the old values still there most of the time. Every wait is on the program (its log and
# its window's pixels), never a fixed time.
# Usage: check_attract.sh program lockfile
set -u
program=$1
lock=$2
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
mkdir -p "$base/Config"
# Demo mode (a machine left running for passers-by) shows the demos after half a minute at the prompt.
settings='DoLogging: true\nShowInitWarnings: false\nQuickStart: true\nDemoMode: true\n'
printf "$settings" > "$base/Config/Config.ini"

fail() {
	echo "check_attract: $*" >&2
	if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2> /dev/null; then
		wait "$pid"
		echo "check_attract: the program ended with status $?" >&2
	fi
	[ -f "$log" ] && tail -n 40 "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"

# The log's lines from the nth "Attract demo starts: " line to the first "Attract demo ends: " line after it.
demo_lines() {
	tr -d '\r' < "$log" | awk -v n="$1" '/^[0-9.]*: Attract demo starts: / { k++ } k == n' |
		sed -n '1,/^[0-9.]*: Attract demo ends: /p'
}

# Waits until the log holds n lines that begin with the text after their time stamp, reading the lines
# as the program writes them: the moments waited on this way last a second or two, and a loop that reads
# the whole log again and again can take longer than that on a busy machine. Fails with the message
# given when the program ends first.
follow() {
	rm -f "$home/follow"
	mkfifo "$home/follow" || fail "no pipe to read the log through"
	tail --pid="$pid" -s 0.05 -n +1 -F "$log" > "$home/follow" 2> /dev/null &
	follower=$!
	got=$(grep -m "$2" -c "^[0-9.]*: $1" < "$home/follow")
	kill "$follower" 2> /dev/null
	wait "$follower" 2> /dev/null
	[ "$got" -ge "$2" ] || fail "$3"
}

# The viewer's input: Return, Escape or a click (the left button, in the middle of the window; the pointer
# is then parked in the corner, as the other checks leave it).
press() {
	if [ "$1" = click ]; then
		xdotool mousemove --window "$window" 200 150 click 1 mousemove 0 0
	else
		xdotool keydown "$1" sleep 0.1 keyup "$1"
	fi
}

# Ends the next demo the idle title starts, at the moment given (start, scroll or after) with the input
# given, checks in the log that it ended before its recording ran out and that the title then takes
# input (its prompt, its buttons on Return and its prompt again on Escape); succeeds when the log shows
# it ended at the moment meant.
end_demo() {
	moment=$1
	input=$2
	n=$(($(count_prefix "Attract demo starts: ") + 1))
	prompts=$(count "Title screen takes input: prompt")
	scrolls=$(count_prefix "Room change to room (1, 0): ")
	scrolled=$(count_prefix "Room change: room (1, 0) after ")
	follow "Attract demo starts: " "$n" "the idle title did not start demo $n"
	name=$(tr -d '\r' < "$log" | sed -n 's/^[0-9.]*: Attract demo starts: //p' | sed -n "${n}p")
	ends=$(count "Attract demo ends: $name")
	played=$(count_prefix "Attract play end of $name after ")
	# At its start the inputs go from the demo's first line on: one sent before its fade-in is over
	# does nothing, and on a busy machine an input takes a second or two to arrive.
	case $moment in
	scroll) follow "Room change to room (1, 0): " $((scrolls + 1)) "demo $name never scrolled into room (1, 0)" ;;
	after) follow "Room change: room (1, 0) after " $((scrolled + 1)) "demo $name never ended its scroll into room (1, 0)" ;;
	esac
	# Until the demo says it ends: an input in its first 0.65 s does not skip it, and a frame's input may
	# still be on its way when the log is read.
	until [ "$(count "Attract demo ends: $name")" -gt "$ends" ]; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended before $input ended demo $name ($moment)"
		echo "check_attract: $input to demo $name ($moment) after: $(tr -d '\r' < "$log" | tail -n 1)"
		press "$input"
		sleep 0.2
	done
	[ "$(count_prefix "Attract play end of $name after ")" -eq "$played" ] ||
		fail "demo $name ran to the end of its recording: $input did not end it ($moment)"
	lines=$(demo_lines "$n")
	entered=$(printf '%s\n' "$lines" | grep -c ': Room change to room ')
	left=$(printf '%s\n' "$lines" | grep -c ': Room change: room (1, 0) after ')
	if [ "$entered" -eq 0 ]; then
		hit=start
	elif [ "$entered" -eq 1 ] && [ "$left" -eq 0 ]; then
		hit=scroll
	elif [ "$entered" -eq 1 ]; then
		hit=after
	else
		hit=later
	fi
	await "Title screen takes input: prompt" $((prompts + 1)) "the title's prompt did not take input after $input ended demo $name ($hit)"
	buttons=$(count "Title screen takes input: buttons")
	press Return
	await "Title screen takes input: buttons" $((buttons + 1)) "Return at the title's prompt did not bring up its buttons after demo $name"
	press Escape
	await "Title screen takes input: prompt" $((prompts + 2)) "Escape at the title's buttons did not give the prompt back after demo $name"
	[ "$hit" = "$moment" ] && return 0
	echo "check_attract: $input meant for demo $name's $moment arrived at its $hit; the next demo is tried"
	return 1
}

# Ends demos with the input given at the moment given until one ends at that moment: on a busy machine
# an input can arrive seconds after it was sent, past a moment that lasts two. Each start of the program
# allows three demos ended later than meant.
end_at() {
	until end_demo "$1" "$2"; do
		misses=$((misses + 1))
		[ "$misses" -le 3 ] || fail "four demos ended later than meant: the inputs arrive too late on this machine"
	done
}

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy MALLOC_PERTURB_=165 timeout 560 "$program" > "$home/stdout.txt" 2>&1
await_window
await "Title screen takes input: prompt" 1 "the title's prompt never took input"
settle "$home/title.ppm"

# Nothing pressed: the first demo starts, plays to the end of its recording and gives the title back.
await_prefix "Attract demo starts: " 1 "the idle title never started a demo"
first=$(tr -d '\r' < "$log" | sed -n 's/^[0-9.]*: Attract demo starts: //p' | head -n 1)
[ "$first" = ATTR_city ] || fail "the first demo is \"$first\", not ATTR_city"
await_change "$home/title.ppm" "the program ended before the demo showed"
await_prefix "Attract play end of $first after " 1 "the demo $first never reached the end of its recording"
grep -q "Attract play end of $first after [0-9]* steps: map City; room [0-9]* [0-9]*; position " "$log" ||
	fail "the demo $first did not play in the City with a player"
await "Attract demo ends: $first" 1 "the demo $first did not end"
await "Title screen takes input: prompt" 2 "the title's prompt did not come back after the demo"

# The next demos in turn, each ended at its start.
focus_window
misses=0
for input in Return Escape click; do
	end_at start "$input"
done
! grep -q "Dev Error" "$log" || fail "the run logged a Dev Error"
kill "$pid"
wait "$pid" 2> /dev/null

# A second start with slow room scrolls: each demo ended during its first room change or just after it.
printf "${settings}TransitionSpeed: 10\n" > "$base/Config/Config.ini"
launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy MALLOC_PERTURB_=165 timeout 560 "$program" > "$home/stdout.txt" 2>&1
await_window
await "Title screen takes input: prompt" 1 "the title's prompt never took input in the second start"
focus_window
misses=0
for input in Return Escape click; do
	end_at scroll "$input"
	end_at after "$input"
done
! grep -q "Dev Error" "$log" || fail "the second start logged a Dev Error"
kill "$pid"
wait "$pid" 2> /dev/null
exit 0
