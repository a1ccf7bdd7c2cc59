#!/bin/sh
# The whole run's committed recording replayed in a fresh program as shipped (no key of the run pressed:
# the console's command is typed): "ATTR_wholerun.nsd" and "attr_wholerun.nir" laid where "attract play"
# finds them, the program started with short levels at the City's first room (wholerun.sh), "attract
# play wholerun". The playback must leave the City and the Wilderness through their exits at the steps
# and in the states of "wholerun.exits.txt" (room, health, counters and equipment the same, position and
# velocity within 0.01): across the level exit the next map is generated and entered as in the
# recording. Every wait is on the program's log, never a fixed time. On an X server of its own.
# Usage: check.sh program
set -u
program=$1
pid=
fail() {
	echo "check_wholerun_replay: $*" >&2
	[ -f "${log:-}" ] && tail -n 60 "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}
. "$(dirname "$0")/../../../game/app/tests/scripts/xdrive.sh"
. "$(dirname "$0")/../replays.sh"
. "$(dirname "$0")/wholerun.sh"
fresh_home
replay_settings
replays_dir=$wholerun_dir
install_run "$name"

start_run 540
play_whole_run
kill "$pid"
wait "$pid" 2> /dev/null
python3 "$wholerun_dir/../endstate.py" check "$log" exit "$name" "$wholerun_dir/$name.exits.txt" ||
	fail "the replay did not leave the levels as the recording did"
echo "check_wholerun_replay: both levels left as recorded: $(grep -c . "$wholerun_dir/$name.exits.txt") fields"
exit 0
