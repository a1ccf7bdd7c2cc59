#!/usr/bin/env bash
# Starts a program with a display: the session's own when there is one, else a virtual X server
# (Xvfb) started here on a free display number and stopped when the program ends. Ctrl+C (SIGINT to
# the whole process group, as a terminal sends it), SIGTERM and SIGHUP reach the program first, as
# a quit request, so it shuts down normally; then the X server stops and nothing is left behind.
# The exit status is the program's.
# Usage: tools/launch.sh PROGRAM [ARGS...]
set -uo pipefail
[ "$#" -ge 1 ] || { echo "usage: tools/launch.sh PROGRAM [ARGS...]" >&2; exit 2; }

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
	exec "$@"
fi

xvfb=
numberFile=
cleanUp() {
	if [ -n "$xvfb" ] && kill -0 "$xvfb" 2> /dev/null; then
		kill -TERM "$xvfb" 2> /dev/null
		# Xvfb removes its lock file and socket as it ends; wait for that, a bounded time.
		for _ in $(seq 50); do
			kill -0 "$xvfb" 2> /dev/null || break
			sleep 0.1
		done
		kill -KILL "$xvfb" 2> /dev/null
	fi
	[ -z "$numberFile" ] || rm -f "$numberFile"
}
trap cleanUp EXIT

# The X server gets a session of its own, so the terminal's Ctrl+C never reaches it; it picks a
# free display number itself and writes it to the file.
numberFile=$(mktemp "${TMPDIR:-/tmp}/tavrin-display.XXXXXX") || exit 1
setsid Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3> "$numberFile" > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
	[ -s "$numberFile" ] && break
	kill -0 "$xvfb" 2> /dev/null || break
	sleep 0.1
done
number=$(tr -dc '0-9' < "$numberFile")
rm -f "$numberFile"
numberFile=
if [ -z "$number" ]; then
	echo "launch: the virtual X server (Xvfb) did not start" >&2
	exit 1
fi
export DISPLAY=":$number"
echo "launch: no display; running under a virtual X server on $DISPLAY, where nobody sees the window."
echo "launch: press Ctrl+C to stop it."

# A program started in the background of a script ignores SIGINT, so the script takes the signals
# and hands each to the program as SIGTERM, which it treats as a request to quit.
"$@" &
program=$!
trap 'kill -TERM "$program" 2> /dev/null' INT TERM HUP
while :; do
	wait "$program"
	status=$?
	kill -0 "$program" 2> /dev/null || break
done
exit "$status"
