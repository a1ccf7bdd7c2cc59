#!/bin/sh
# Runs the program without a frame limit and drives it through the X server with xdotool: the grave
# key opens the console, "version" and Return run the command, which the console remembers as
# "MemoryLine00: version" in "ConsoleMemory.txt"; Alt+F4 then quits with exit code 0. A second run gets
# the quit request that the session sends (SDL turns SIGTERM into it) and must end the same way.
# Keyboard focus is one per display, so the run holds the lock file it is given.
# Usage: check_keys.sh program lockfile
set -u
program=$1
# The lock file the input tests of the same build take turns with.
lock=$2
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
mkdir -p "$base/Config"
printf 'DoLogging: true\nShowInitWarnings: false\n' > "$base/Config/Config.ini"

fail() { echo "check_keys: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }

. "$(dirname "$0")/xdrive.sh"

# Starts the program in the background and waits for its window and its first frames; sets pid and
# window.
start() {
	launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 120 "$program" > "$home/stdout.txt" 2>&1
	await_window
	# Frames run once the start-up throttling has ended.
	await_text 'Startup throttling threshold reached' "the program never reached its frame loop"
}

# One xdotool process sends the key down and up, so the tap lasts what it says on a busy machine; what
# the key does is waited for on the program's own state.
press() { xdotool keydown "$1" sleep 0.1 keyup "$1" || fail "xdotool could not send $1"; }

exec 9> "$lock"
flock 9

start
focus_window
press grave
await_text Pausing "the grave key did not open the console"
xdotool type --delay 120 version
press Return
until grep -qF 'MemoryLine00: version' "$base/Config/ConsoleMemory.txt" 2>/dev/null; do
	kill -0 "$pid" 2> /dev/null || fail "\"version\" did not reach the console ($(cat "$base/Config/ConsoleMemory.txt" 2>/dev/null))"
	sleep 0.1
done
alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
grep -qF 'Exiting' "$log" || fail "log misses: Exiting"

start
kill -TERM "$pid"
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "the run ended by a quit request exited with $code"
grep -qF 'Exiting' "$log" || fail "log misses: Exiting"
exit 0
