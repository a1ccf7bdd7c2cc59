#!/bin/sh
# Runs the program without a frame limit and drives it through the X server with xdotool: the
# Up arrow must reach the control it is bound to (its note is logged) and Escape must end the run
# with exit code 0. A second run gets the quit request that closing the window also sends (SDL
# turns SIGTERM into it) and must end the same way. Keyboard focus is one per display, so the run holds the lock the input tests take
# turns with.
# Usage: check_keys.sh program lockfile
set -u
program=$1
# The lock file the input tests of the same build take turns with.
lock=$2
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
log="$home/Drellwick Games/Vorn Core/Logs/Log.txt"

fail() { echo "check_keys: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }

# Starts the program in the background and waits for its window; sets pid and window.
start() {
	XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 60 "$program" > "$home/stdout.txt" 2>&1 &
	pid=$!
	# A search can fail while another client's window goes away; ask again, a bounded number of times.
	window=
	tries=0
	while [ -z "$window" ]; do
		tries=$((tries + 1))
		[ "$tries" -lt 300 ] || fail "no window appeared ($(tail -n 1 "$home/search.txt" 2> /dev/null))"
		window=$(xdotool search --name '^Tavrin$' 2> "$home/search.txt" | head -n 1)
		[ -n "$window" ] || sleep 0.1
	done
	# The program logs its input step just before the first frame.
	tries=0
	until grep -qF 'Input: ' "$log" 2>/dev/null; do
		tries=$((tries + 1))
		[ "$tries" -lt 300 ] || fail "the program never reached its frame loop"
		sleep 0.1
	done
}

exec 9> "$lock"
flock 9

start
xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
xdotool keydown Up && sleep 0.3 && xdotool keyup Up
xdotool keydown Escape && sleep 0.3 && xdotool keyup Escape
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "the run ended by Escape exited with $code"
for text in 'Control Menus/NavUp pressed' 'Escape pressed' 'Exit code 0'; do
	grep -qF "$text" "$log" || fail "log misses: $text"
done

start
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "the run ended by a quit request exited with $code"
grep -qF 'Quit requested' "$log" || fail "log misses: Quit requested"
grep -qF 'Exit code 0' "$log" || fail "log misses: Exit code 0"
exit 0
