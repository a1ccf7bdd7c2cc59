#!/bin/sh
# A run the keys drive, recorded and replayed in the program as shipped: in Yard's room (0, 0) of the
# movement fixture, "attract record live", Right held, Space, Left held with a jump, a step right on
# the ground, "attract stop live"; then "attract play live" twice; then "attract record again", Right
# held, then Left, then Space, "attract stop again" and "attract play again". Each playback ends, after
# the steps the recording took, in the state the recording ended in: room, health, counters and
# equipment the same, position and velocity within 0.01. Every wait is on the program's log, never a
# fixed time; keyboard focus is one per display, so the run holds the lock file it is given.
# Usage: check_replay_live.sh program fixturefolder lockfile
set -u
program=$1
fixtures=$2
lock=$3

fail() {
	for key in Right Left space; do xdotool keyup "$key" 2> /dev/null; done
	echo "check_replay_live: $*" >&2
	[ -f "$log" ] && cat "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../game/app/tests/scripts/xdrive.sh"
. "$here/replays.sh"
fresh_home
replay_settings

copy_with_moves_fixture "$program" "$fixtures"

exec 9> "$lock"
flock 9

start_at Yard 0 0 600
console "attract record live" "Attract recording live"
hold Right 0.8
tap space
xdotool keydown Left sleep 0.4 keydown space sleep 0.2 keyup space sleep 0.4 keyup Left
# A last step on the ground: the run ends standing, where the next recording starts from. The player
# has landed once three screenshots in a row find its tunic in one place (the game takes its 64 steps
# a second whatever the machine does, so on a loaded machine the jump outlasts any fixed wait).
stood=0
previous=
while [ "$stood" -lt 2 ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the player landed"
	shot_or_fail "$home/t.ppm"
	now=$(python3 "$here/../../game/app/tests/scripts/xpixels.py" box "$home/t.ppm" tunic 2> /dev/null)
	if [ -n "$now" ] && [ "$now" = "$previous" ]; then
		stood=$((stood + 1))
	else
		stood=0
	fi
	previous=$now
done
tap Right
console "attract stop live" "Attract recorded end of live"
grep -q "Attract recorded end of live after " "$log" || fail "the recording of live holds no change of input"
python3 "$here/endstate.py" write "$log" recorded live "$home/recorded.txt" || fail "no recorded end state"

for time in first second; do
	play_run live
	python3 "$here/endstate.py" check "$log" play live "$home/recorded.txt" ||
		fail "the $time playback of live did not end where its recording did"
done

# A second recording in the same program, after the playbacks: it holds its own input alone, so its
# playback too ends where it did: it ends as its jump is let go, in the air, where the height tells.
console "attract record again" "Attract recording again"
hold Right 0.3
sleep 0.3
hold Left 0.3
sleep 0.3
tap space
console "attract stop again" "Attract recorded end of again"
python3 "$here/endstate.py" write "$log" recorded again "$home/again.txt" || fail "no recorded end state of again"
play_run again
python3 "$here/endstate.py" check "$log" play again "$home/again.txt" ||
	fail "the playback of a recording made after a playback did not end where its recording did"

kill "$pid"
wait "$pid" 2> /dev/null
echo "check_replay_live: the recorded run ended twice where its recording did, as did a second recording: $(tr '\n' ';' < "$home/recorded.txt")"
exit 0
