#!/usr/bin/env bash
# tools/own-display.sh started many times at once, as a test run starts it under load: when every
# command has ended, no X server that one of them started is still running. This check's processes
# are told apart from every other process of the machine by a token in their environment, which each
# server inherits from the script that started it. Servers left behind are stopped before the check fails.
# Usage: check_own_display.sh SOURCE_ROOT [RUNS]
set -u
script=$1/tools/own-display.sh
runs=${2:-24}
token=TAVRIN_OWN_DISPLAY_CHECK=$$-$(date +%s%N)

# The processes whose environment holds this run's token, one process number a line.
holders() {
	grep -lsxzF "$token" /proc/[0-9]*/environ | cut -d/ -f3
}
named() { # named NAME PID...: the processes of the list named NAME
	local pid name=$1
	shift
	for pid in "$@"; do
		[ "$(cat "/proc/$pid/comm" 2> /dev/null)" = "$name" ] && echo "$pid"
	done
}

# Half the runs meet a server that starts late: the process forked for it is still a shell when the
# script first looks (as on a loaded machine, where it can wait seconds to run) and becomes the real
# server a second later. An exported function named Xvfb stands in front of the program; exec skips
# functions.
pids=()
for run in $(seq "$runs"); do
	if [ $((run % 2)) = 0 ]; then
		(
			Xvfb() { sleep 1; exec Xvfb "$@"; }
			export -f Xvfb
			env "$token" bash "$script" 123x77x24 true > /dev/null 2>&1
		) &
	else
		env "$token" bash "$script" 123x77x24 true > /dev/null 2>&1 &
	fi
	pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
	wait "$pid" || failed=$((failed + 1))
done

# A late server that a run gave up on is still a shell (or its pause) for up to a second: wait until
# every process left with the token is an X server, or none is left.
for _ in $(seq 300); do
	mapfile -t left < <(holders)
	[ "$(named Xvfb "${left[@]}" | wc -l)" = "${#left[@]}" ] && break
	sleep 0.1
done
mapfile -t servers < <(named Xvfb $(holders))
if [ "${#servers[@]}" != 0 ]; then
	echo "check_own_display: ${#servers[@]} X servers left running after $runs runs at once: ${servers[*]}" >&2
	kill -KILL "${servers[@]}" 2> /dev/null
	exit 1
fi
if [ "$failed" != 0 ]; then
	echo "check_own_display: $failed of $runs runs failed" >&2
	exit 1
fi
echo "check_own_display: $runs runs at once, no X server left"
