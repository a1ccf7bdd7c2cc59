#!/usr/bin/env bash
# tools/launch.sh without a display: started in a process group of its own, as a terminal starts a
# command, the program runs under a virtual X server; SIGINT to the whole group (Ctrl+C) must stop
# the program normally ("Exiting" and "deinit" logged, exit 0), then the X server, leaving no X server
# process or socket and nothing in the temporary folder.
# Usage: check_launch.sh SOURCE_ROOT PROGRAM
set -u
. "$(dirname "$0")/xsocket.sh"
launcher=$1/tools/launch.sh
program=$2
home=$(mktemp -d) || exit 1
group=
# A failed check leaves nothing running: the launcher takes a termination signal as Ctrl+C.
trap '[ -n "$group" ] && kill -TERM "$group" 2> /dev/null && sleep 3; rm -rf "$home"' EXIT
log="$home/Drellwick Games/Varnholt Selvane/Logs/Log.txt"
mkdir "$home/tmp"
# Logging on for the run (a new settings file turns it off).
mkdir -p "$home/Drellwick Games/Varnholt Selvane/Config"
printf 'DoLogging: true\nShowInitWarnings: false\n' > "$home/Drellwick Games/Varnholt Selvane/Config/Config.ini"

fail() { echo "check_launch: $*" >&2; cat "$home/out.txt" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }

# With job control on, the launcher runs in a process group of its own and, like a command started
# from a terminal, does not ignore SIGINT.
set -m
env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$home/tmp" XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy \
	LIBGL_ALWAYS_SOFTWARE=1 bash "$launcher" "$program" > "$home/out.txt" 2>&1 &
group=$!
set +m

# The launcher names its display and starts the X server as its child.
for _ in $(seq 300); do
	grep -qF 'Startup throttling threshold reached' "$log" 2> /dev/null && break
	kill -0 "$group" 2> /dev/null || fail "the launcher ended before the program reached its frame loop"
	sleep 0.1
done
grep -qF 'Startup throttling threshold reached' "$log" 2> /dev/null || fail "the program never reached its frame loop"
grep -qF 'press Ctrl+C to stop it' "$home/out.txt" || fail "the launcher did not say how to stop the program"
number=$(sed -nE 's/.*virtual X server on :([0-9]+).*/\1/p' "$home/out.txt" | head -n 1)
[ -n "$number" ] || fail "the launcher did not name its display"
xvfb=$(pgrep -P "$group" -x Xvfb | head -n 1)
[ -n "$xvfb" ] && [ -e "/tmp/.X11-unix/X$number" ] || fail "no X server runs for :$number"

kill -INT -- "-$group"
for _ in $(seq 300); do
	kill -0 "$group" 2> /dev/null || break
	sleep 0.1
done
kill -0 "$group" 2> /dev/null && fail "the launcher did not end after Ctrl+C"
wait "$group"
code=$?
group=

[ "$code" = 0 ] || fail "the launcher exited with $code after Ctrl+C, not 0"
for text in 'Exiting' 'deinit'; do
	grep -qF "$text" "$log" || fail "log misses: $text"
done
grep -q 'XIO' "$home/out.txt" && fail "the program lost its X server"
kill -0 "$xvfb" 2> /dev/null && fail "the X server (process $xvfb) is left running"
# Another check's server may take the freed number at once: its socket at the same path is not ours.
x_socket_left "/tmp/.X11-unix/X$number" && fail "the X server's socket is left behind (no process holds /tmp/.X11-unix/X$number)"
[ -z "$(ls -A "$home/tmp")" ] || fail "the launcher left files in the temporary folder: $(ls -A "$home/tmp")"
# Standard output carries what a player needs; debugging lines stay in the log.
grep -qF 'deinit' "$home/out.txt" || fail "standard output misses the shutdown line"
grep -qF 'setParams' "$log" || fail "the log misses a debugging line"
grep -qF 'setParams' "$home/out.txt" && fail "a debugging line reached standard output"
exit 0
