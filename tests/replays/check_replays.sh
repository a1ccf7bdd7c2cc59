#!/bin/sh
# The committed attract runs replayed in a fresh program as shipped: a new per-user folder holding
# each run's save ("ATTR_<name>.nsd") and recording ("attr_<name>.nir"), the program copied with the
# movement fixture and started by the quick start at the place the run was recorded at (its
# "<name>.keys" says which; the quick start plans the fixture's session and makes that map the
# session's current one, which a loaded save keeps), then "attract play <name>" for every run of that
# place in turn; one program per place. Each playback must end, after as many steps as its
# recording, in the state of "<name>.end.txt": room, health, counters and equipment the same, position
# and velocity within 0.01. Every wait is on the program's log, never a fixed time; keyboard focus is
# one per display, so the run holds the lock file it is given.
# Usage: check_replays.sh program fixturefolder lockfile
set -u
program=$1
fixtures=$2
lock=$3

fail() {
	echo "check_replays: $*" >&2
	[ -f "$log" ] && cat "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../game/app/tests/scripts/xdrive.sh"
. "$here/replays.sh"
fresh_home
replay_settings

runs=$(cd "$here" && ls *.end.txt | sed 's/\.end\.txt$//')
[ -n "$runs" ] || fail "no committed runs in $here"
copy_with_moves_fixture "$program" "$fixtures"
for name in $runs; do
	install_run "$name"
done

exec 9> "$lock"
flock 9

# The place of a run: the map and room its keys file names.
place_of() { sed -n 's/^place="\(.*\)"$/\1/p' "$here/$1.keys"; }

failed=
places=$(for name in $runs; do place_of "$name"; done | sort -u | tr ' ' ':')
for place in $places; do
	# shellcheck disable=SC2046
	start_at $(echo "$place" | tr ':' ' ') 900
	for name in $runs; do
		[ "$(place_of "$name" | tr ' ' ':')" = "$place" ] || continue
		play_run "$name"
		if ! python3 "$here/endstate.py" check "$log" play "$name" "$here/$name.end.txt"; then
			failed="$failed $name"
		fi
	done
	kill "$pid"
	wait "$pid" 2> /dev/null
done
[ -z "$failed" ] || fail "these runs did not end in their reference state:$failed"
echo "check_replays: every run ended in its reference state:" $runs
exit 0
