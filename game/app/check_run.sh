#!/bin/sh
# Runs the program with XDG_DATA_HOME in a temporary folder and SDL's dummy audio driver:
# 30 frames must end with exit code 0 and a log naming every start-up step; the command line
# answers --help and -h and refuses what it does not know; standard output carries the player's
# lines only while the log keeps every line; without any display the start fails with
# exit code 1 and a logged reason instead of a crash.
# Usage: check_run.sh program lockfile
set -u
program=$1
# The lock file the input tests of the same build take turns with.
lock=$2
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
log="$home/Drellwick Games/Vorn Core/Logs/Log.txt"

fail() { echo "check_run: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }
run() { XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 60 "$program" "$@"; }

# The command line.
for option in --help -h; do
	run $option > "$home/help.txt" 2>&1 || fail "$option exited with $?"
	grep -q '^usage: tavrin' "$home/help.txt" || fail "$option printed no usage"
done
for args in "--bogus" "--frames" "--frames 0" "--frames -3" "--frames 12x" "--frames 30 extra"; do
	# shellcheck disable=SC2086
	run $args > "$home/out.txt" 2>&1
	code=$?
	[ "$code" = 2 ] || fail "\"$args\" exited with $code, not 2"
	grep -q '^usage: tavrin' "$home/out.txt" || fail "\"$args\" printed no usage"
done
[ -f "$log" ] && fail "a refused command line started the program"

# A normal run of 30 frames. Its window is shown, so it waits its turn with the tests that send
# keys to a focused window of their own.
exec 9> "$lock"
flock 9
run --frames 30 > "$home/stdout.txt" 2>&1
code=$?
[ "$code" = 0 ] || { cat "$home/stdout.txt" >&2; fail "--frames 30 exited with $code"; }
[ -f "$log" ] || fail "no log at $log"
for text in '#### Tavrin engine demo' 'Stream sources: 3 in ' 'Window: 800 x 600' 'Renderer: initialised, 800 x 600' \
	'Audio: started, device ' 'Input: 5 control groups' 'Frames done: 30' '#### Shutdown' 'Exit code 0'; do
	grep -qF "$text" "$log" || fail "log misses: $text"
done
grep -q 'Dev Error' "$log" && fail "the run logged an error"
# Standard output shows the player's lines; the engine's debugging lines stay in the log.
for text in '#### Tavrin engine demo' 'Log file: ' 'Audio: started' '#### Shutdown' 'Exit code 0'; do
	grep -qF "$text" "$home/stdout.txt" || fail "standard output misses: $text"
done
for text in 'setParams' 'setDefaultState' 'EnumJoysticks' 'Stream sources: '; do
	grep -qF "$text" "$log" || fail "log misses: $text"
	grep -qF "$text" "$home/stdout.txt" && fail "standard output shows a debugging line: $text"
done

# No display at all: the window cannot be made; the run ends with 1 and says why. (Without a
# display the message box cannot open either, so nothing waits for a click.)
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy \
	"$program" --frames 1 > "$home/nodisplay.txt" 2>&1
code=$?
[ "$code" = 1 ] || { cat "$home/nodisplay.txt" >&2; fail "a start without a display exited with $code, not 1"; }
grep -q 'Dev Error: The window could not be made' "$log" || fail "no reason logged for the failed start"
grep -qF 'Exit code 1' "$log" || fail "the failed start did not shut down in order"
exit 0
