#!/usr/bin/env bash
# Runs a command on a virtual X server (Xvfb) of its own and stops the server when the command ends;
# the exit status is the command's. The server picks a free display number itself (-displayfd), so
# commands started at the same moment never share a server. (xvfb-run -a guesses the number from the
# lock files in /tmp: two runs that guess alike both run on the one server that started, and the run
# whose server failed later sends SIGTERM to that server's old process number, by then another
# process's.)
# Usage: tools/own-display.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGS...]
set -uo pipefail
if [ "$#" -lt 2 ]; then
	echo "usage: tools/own-display.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGS...]" >&2
	exit 2
fi
screen=$1
shift

xvfb=
numberFile=
# Whether process xvfb is still the server this script started: a child of this shell named Xvfb, or
# named as this shell while it has not yet become the server (on a loaded machine the child forked for
# it can wait seconds before it runs Xvfb; taking it for a dead server would leave it running unseen).
# A number freed by the server's end may belong to any process now, hence the name and the parent.
ours() {
	local comm
	[ -n "$xvfb" ] || return 1
	comm=$(cat "/proc/$xvfb/comm" 2> /dev/null)
	{ [ "$comm" = Xvfb ] || [ "$comm" = "$(cat /proc/$$/comm)" ]; } &&
		[ "$(awk '{ print $4 }' "/proc/$xvfb/stat" 2> /dev/null)" = "$$" ]
}
stop() {
	if ours; then
		kill -TERM "$xvfb" 2> /dev/null
		# Xvfb removes its lock file and socket as it ends; wait for that, a bounded time.
		for _ in $(seq 50); do
			ours || break
			sleep 0.1
		done
		ours && kill -KILL "$xvfb" 2> /dev/null
	fi
	xvfb=
	[ -z "$numberFile" ] || rm -f "$numberFile"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

numberFile=$(mktemp "${TMPDIR:-/tmp}/own-display.XXXXXX") || exit 1
# A server that ends before naming its display (it lost the race for a number to another one starting
# at the same moment) is started again, three times at most.
for _ in 1 2 3; do
	Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3> "$numberFile" > /dev/null 2>&1 &
	xvfb=$!
	# A loaded machine can take seconds to start the server.
	for _ in $(seq 600); do
		[ -s "$numberFile" ] && break
		ours || break
		sleep 0.1
	done
	[ -s "$numberFile" ] && break
	stop
	numberFile=$(mktemp "${TMPDIR:-/tmp}/own-display.XXXXXX") || exit 1
done
number=$(tr -dc '0-9' < "$numberFile")
if [ -z "$number" ]; then
	echo "own-display: the virtual X server (Xvfb) did not start" >&2
	exit 1
fi
DISPLAY=":$number" "$@"
