#!/bin/sh
# The attract demo of the program as shipped (a fresh per-user folder, SDL's dummy audio driver, keys sent
# with xdotool): the title stands at its prompt in demo mode and nothing is pressed; the idle title starts
# the first shipped demo, which plays its recording to the end and returns to the title's prompt. The
# next demo in turn then starts by itself, and Return during it skips it back to the title before its
# recording ends. A screenshot during the first demo must differ from the title's. Every wait is on the
# program (its log and its window's pixels), never a fixed time.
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
printf 'DoLogging: true\nShowInitWarnings: false\nQuickStart: true\nDemoMode: true\n' > "$base/Config/Config.ini"

fail() {
	echo "check_attract: $*" >&2
	[ -f "$log" ] && tail -n 40 "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 280 "$program" > "$home/stdout.txt" 2>&1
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

# The next demo in turn; Return (the menus' accept) skips it once its fade-in is over.
await_prefix "Attract demo starts: " 2 "the idle title did not start a second demo"
second=$(tr -d '\r' < "$log" | sed -n 's/^[0-9.]*: Attract demo starts: //p' | sed -n 2p)
ends=$(count "Attract demo ends: $second")
focus_window
until [ "$(count "Attract demo ends: $second")" -gt "$ends" ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before Return skipped the demo"
	xdotool keydown Return sleep 0.1 keyup Return
	sleep 0.2
done
played=$(count_prefix "Attract play end of $second after ")
[ "$played" -eq "$( [ "$second" = "$first" ] && echo 1 || echo 0)" ] ||
	fail "the demo $second ran to the end of its recording: Return did not skip it"
await "Title screen takes input: prompt" 3 "the title's prompt did not come back after the skip"
! grep -q "Dev Error" "$log" || fail "the run logged a Dev Error"
kill "$pid"
wait "$pid" 2> /dev/null
exit 0
