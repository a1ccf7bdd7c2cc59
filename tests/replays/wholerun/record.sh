#!/bin/sh
# Records the whole run again: a fresh program under a virtual X server of its own starts at the City's
# first room with short levels (wholerun.sh), "attract record wholerun", the run's keys out of both
# levels' exits, "attract stop wholerun" during the ending. The recording is then played in two fresh
# programs started the same way; only when both playbacks leave each level in the recording's state
# (exits.txt: step, room, position, health, counters, equipment) do "ATTR_wholerun.nsd",
# "attr_wholerun.nir" and "wholerun.exits.txt" beside this script get replaced; otherwise nothing is.
# Usage: record.sh program   (program: build/tavrin, its packs beside it)
set -u
if [ -z "${TAVRIN_RECORD_INNER:-}" ]; then
	TAVRIN_RECORD_INNER=1 LIBGL_ALWAYS_SOFTWARE=1 exec bash "$(dirname "$0")/../../../tools/own-display.sh" \
		1280x720x24 sh "$0" "$@"
fi
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
pid=
fail() {
	xdotool keyup Right 2> /dev/null
	echo "record: wholerun: $*" >&2
	[ -f "${log:-}" ] && tail -n 40 "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
	exit 1
}
. "$(dirname "$0")/../../../game/app/tests/scripts/xdrive.sh"
. "$(dirname "$0")/../replays.sh"
. "$(dirname "$0")/wholerun.sh"
fresh_home
replay_settings

start_run 300
console "attract record $name" "Attract recording $name"
keys
console "attract stop $name" "Attract recorded end of $name"
python3 "$wholerun_dir/../endstate.py" write "$log" exit "$name" "$home/recorded.txt" || fail "no level exit logged"
kill "$pid"
wait "$pid" 2> /dev/null
mkdir "$home/new"
cp "$base/Saves/$attract_profile/attr_$name/packages.nsd" "$home/new/ATTR_$name.nsd" || fail "no save"
cp "$base/TEMP_Attract/attr_$name.nir" "$home/new/attr_$name.nir" || fail "no recording"

for n in 1 2; do
	rm -rf "$base/Saves" "$base/TEMP_Attract"
	mkdir -p "$base/Saves/$attract_profile/attr_$name" "$base/TEMP_Attract"
	cp "$home/new/ATTR_$name.nsd" "$base/Saves/$attract_profile/attr_$name/packages.nsd"
	cp "$home/new/attr_$name.nir" "$base/TEMP_Attract/attr_$name.nir"
	start_run 300
	play_whole_run
	cp "$log" "$home/play$n.log"
	kill "$pid"
	wait "$pid" 2> /dev/null
	python3 "$wholerun_dir/../endstate.py" check "$home/play$n.log" exit "$name" "$home/recorded.txt" ||
		fail "playback $n left the levels apart from the recording (above); nothing is replaced"
done
cp "$home/new/ATTR_$name.nsd" "$home/new/attr_$name.nir" "$wholerun_dir/" || fail "the files could not be replaced"
cp "$home/recorded.txt" "$wholerun_dir/$name.exits.txt"
echo "record: wholerun: $(tr '\n' ';' < "$home/recorded.txt")"
