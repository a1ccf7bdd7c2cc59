#!/bin/sh
# Records the committed attract runs again: for each name given (all of them without one), a fresh
# program in its own per-user folder under a virtual X server of its own starts at the run's place
# (QuickStart into the movement fixture), "attract record <name>", the keys of "<name>.keys",
# "attract stop <name>", then "attract play <name>"; the run's save, its recording and the end state of
# the playback replace "ATTR_<name>.nsd", "attr_<name>.nir" and "<name>.end.txt" here. A playback that
# does not end where its recording did keeps the old files and fails the tool.
# A "<name>.keys" file sets place (map and room of the quick start) and defines keys, the player's keys
# as xdotool sends them (tap KEY, hold KEY SECONDS); with KEYS=hand in the environment the window shows
# on the display the tool is given and the keys are yours: play, then type "attract stop <name>" in the
# console.
# Usage: rerecord.sh program fixturefolder [name...]
# (program: build/tavrin; fixturefolder: the folder of build/game/app/tavrin_game_player_tests, where
# the movement fixture is cooked)
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
fixtures=$(cd "$2" && pwd)
shift 2
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -eq 0 ]; then
	set -- $(cd "$here" && ls *.keys | sed 's/\.keys$//')
fi
if [ -z "${TAVRIN_RERECORD_INNER:-}" ] && [ "${KEYS:-}" != hand ]; then
	# Each run on an X server of its own, as the tests replay them.
	for name in "$@"; do
		TAVRIN_RERECORD_INNER=1 LIBGL_ALWAYS_SOFTWARE=1 bash "$here/../../tools/own-display.sh" 1280x720x24 \
			sh "$0" "$program" "$fixtures" "$name" || exit 1
	done
	exit 0
fi

status=0
for name in "$@"; do
	pid=
	fail() {
		echo "rerecord: $name: $*" >&2
		[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
		rm -rf "$home"
		exit 1
	}
	. "$here/../../game/app/tests/scripts/xdrive.sh"
	. "$here/replays.sh"
	fresh_home
	replay_settings
	[ -f "$here/$name.keys" ] || fail "no $here/$name.keys"
	. "$here/$name.keys"
	copy_with_moves_fixture "$program" "$fixtures"
	# shellcheck disable=SC2086
	start_at $place 900
	console "attract record $name" "Attract recording $name"
	if [ "${KEYS:-}" = hand ]; then
		echo "rerecord: play $name, then type \"attract stop $name\" in the console" >&2
		await_prefix "Attract recorded end of $name" 1 "the program ended before the recording stopped"
		# The console is still open.
		closed=$(count Unpausing)
		tap grave
		await Unpausing $((closed + 1)) "the grave key did not close the console"
	else
		keys
		console "attract stop $name" "Attract recorded end of $name"
	fi
	grep -q "Attract recorded end of $name after " "$log" || fail "the recording holds no change of input"
	python3 "$here/endstate.py" write "$log" recorded "$name" "$home/recorded.txt" || fail "no recorded end state"
	play_run "$name"
	python3 "$here/endstate.py" check "$log" play "$name" "$home/recorded.txt" ||
		fail "the playback did not end where the recording did; nothing is replaced"
	kill "$pid"
	wait "$pid" 2> /dev/null
	cp "$base/Saves/$attract_profile/attr_$name/packages.nsd" "$here/ATTR_$name.nsd" || fail "no save"
	cp "$base/TEMP_Attract/attr_$name.nir" "$here/attr_$name.nir" || fail "no recording"
	python3 "$here/endstate.py" write "$log" play "$name" "$here/$name.end.txt" || fail "no end state"
	echo "rerecord: $name: $(tr '\n' ';' < "$here/$name.end.txt")"
	rm -rf "$home"
done
exit $status
