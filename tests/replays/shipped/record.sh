#!/bin/sh
# Records the attract demos the idle title plays again: for each name given (all of them without one),
# a fresh copy of the program in its own per-user folder under a virtual X server of its own starts at
# the demo's place in the shipped campaign (the plain QuickStart, which lays the map's hand-made rooms
# out as they are, as the demo does again), "attract record <name>", the keys of "<name>.keys",
# "attract stop <name>". The save and the recording are then laid beside the copied
# program as "ATTR_<name>.nsd" and "ATTR_<name>.nir" (loose files there win over the packs), and the
# program is started again at its title in demo mode with nothing pressed: the idle title plays the
# demos in turn, and this one must end twice in the same state. Only then do the two files replace
# those in content/game/attract/; playbacks that end apart keep the old ones and fail the tool. Where
# the demo ends against where the recording ended is printed when they differ. Rebuild the packs
# afterwards (cmake --build build).
# A "<name>.keys" file sets place (map and room of the quick start) and defines keys, the player's keys
# as xdotool sends them (tap KEY, hold KEY SECONDS).
# Usage: record.sh program [name...]   (program: build/tavrin, its packs beside it)
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
content=$(cd "$here/../../../content/game/attract" && pwd)
if [ $# -eq 0 ]; then
	set -- $(cd "$here" && ls *.keys | sed 's/\.keys$//')
fi
if [ -z "${TAVRIN_RECORD_INNER:-}" ]; then
	for name in "$@"; do
		TAVRIN_RECORD_INNER=1 LIBGL_ALWAYS_SOFTWARE=1 bash "$here/../../../tools/own-display.sh" 1280x720x24 \
			sh "$0" "$program" "$name" || exit 1
	done
	exit 0
fi

name=$1
pid=
fail() {
	echo "record: $name: $*" >&2
	[ -f "${log:-}" ] && tail -n 40 "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
	rm -rf "$home"
	exit 1
}
. "$here/../../../game/app/tests/scripts/xdrive.sh"
. "$here/../replays.sh"
fresh_home
replay_settings
[ -f "$here/$name.keys" ] || fail "no $here/$name.keys"
. "$here/$name.keys"
mkdir "$home/program"
cp "$program" "$(dirname "$program")"/*.npk "$home/program/" || fail "the program and its packs could not be copied"
copy="$home/program/$(basename "$program")"
# The plain quick start: the map's hand-made rooms as they are, as the demo lays them out again.
# shellcheck disable=SC2086
set -- $place
launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 900 \
	"$copy" QuickStart "XP_Tavrin Prefabs.xdd" "$1" "$2" "$3" > "$home/stdout.txt" 2>&1
await_window
await_text "Quick start: map $1, room ($2, $3)" "the quick start did not enter $1's room ($2, $3)"
await_text 'Startup throttling threshold reached' "the program never reached its frame loop"
focus_window
console "attract record $name" "Attract recording $name"
keys
console "attract stop $name" "Attract recorded end of $name"
grep -q "Attract recorded end of $name after " "$log" || fail "the recording holds no change of input"
python3 "$here/../endstate.py" write "$log" recorded "$name" "$home/recorded.txt" || fail "no recorded end state"
kill "$pid"
wait "$pid" 2> /dev/null
cp "$base/Saves/$attract_profile/attr_$name/packages.nsd" "$home/program/ATTR_$name.nsd" || fail "no save"
cp "$base/TEMP_Attract/attr_$name.nir" "$home/program/ATTR_$name.nir" || fail "no recording"
cp "$log" "$home/recording-log.txt"

# The title, idle in demo mode: the demos come in turn until this one has ended twice.
printf 'DoLogging: true\nShowInitWarnings: false\nQuickStart: true\nDemoMode: true\n' > "$base/Config/Config.ini"
launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 900 "$copy" > "$home/stdout.txt" 2>&1
await_window
await_prefix "Attract play end of ATTR_$name after " 2 "the idle title did not play ATTR_$name twice"
for n in 1 2; do
	tr -d '\r' < "$log" | grep "^[0-9.]*: Attract play end of ATTR_$name after " | sed -n "${n}p" > "$home/play$n.txt"
done
python3 "$here/../endstate.py" write "$home/play1.txt" play "ATTR_$name" "$home/first.txt" || fail "no end state"
python3 "$here/../endstate.py" check "$home/play2.txt" play "ATTR_$name" "$home/first.txt" ||
	fail "the two playbacks did not end alike; nothing is replaced"
# Where the demo ends against where the recording ended, for the one who records.
python3 "$here/../endstate.py" check "$home/play1.txt" play "ATTR_$name" "$home/recorded.txt" ||
	echo "record: $name: the demo ends apart from the recording (above)" >&2
kill "$pid"
wait "$pid" 2> /dev/null
cp "$home/program/ATTR_$name.nsd" "$home/program/ATTR_$name.nir" "$content/" || fail "the files could not be replaced"
echo "record: $name: $(tr '\n' ';' < "$home/recorded.txt")"
rm -rf "$home"
