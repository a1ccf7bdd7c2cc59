# Sourced after game/app/tests/scripts/xdrive.sh by the scripts that record and replay attract runs. The caller sets
# home, base and log (fresh_home, then replay_settings) and copy (the program copied with the movement
# fixture, copy_with_moves_fixture) and defines fail.
#
# Every run plays at 64 frames, 64 game steps and 64 recording steps a second, whatever the machine
# does: one exact step per frame, as the camera and the off-screen checks need.

replays_dir=$(cd "$(dirname "$0")" && pwd)
# "attract" saves and loads in the last profile the save store lists.
attract_profile=etc

# One xdotool process sends the key down and up, so the tap lasts what it says on a busy machine.
tap() { xdotool keydown "$1" sleep 0.1 keyup "$1"; }
# Holds the key for the seconds given.
hold() { xdotool keydown "$1" sleep "$2" keyup "$1"; }

# Adds the replays' settings to the "Config.ini" of fresh_home: the developer's console commands and
# the fixed frame, step and recording rates.
replay_settings() {
	printf 'DevMode: true\nFixedEngineFPS: 64\nFixedGameFPS: 64\nRecGameFPS: 64\n' >> "$base/Config/Config.ini"
}

# Starts the copied program in the map and room given (QuickStart) with the time-out given in seconds;
# waits until it runs frames and has the keyboard focus.
start_at() {
	launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout "$4" \
		"$copy" QuickStart XP_Moves.xdd "$1" "$2" "$3" > "$home/stdout.txt" 2>&1
	await_window
	await_text "Quick start: map $1, room ($2, $3)" "the quick start did not enter $1's room ($2, $3)"
	await_text 'Startup throttling threshold reached' "the program never reached its frame loop"
	focus_window
}

# Runs a console command and waits for the log line that begins with the text given (counted, so the
# same command serves twice): the grave key opens the console (the game pauses), the command is typed
# and run by Return, and the grave key closes the console (the game goes on).
console() {
	opened=$(count Pausing)
	tap grave
	await Pausing $((opened + 1)) "the grave key did not open the console"
	ran=$(count_prefix "$2")
	xdotool type --delay 120 "$1"
	tap Return
	await_prefix "$2" $((ran + 1)) "\"$1\" did not run (no log line \"$2\")"
	closed=$(count Unpausing)
	tap grave
	await Unpausing $((closed + 1)) "the grave key did not close the console"
}

# Plays the run of the name given from its save and recording and waits for the end of its input.
play_run() {
	ended=$(count_prefix "Attract play end of $1 after ")
	console "attract play $1" "Attract playing $1: "
	await_prefix "Attract play end of $1 after " $((ended + 1)) "the playback of $1 never ended"
}

# Lays the committed run of the name given where "attract play" finds it: its save in the profile's
# folder, its recording under "TEMP_Attract".
install_run() {
	mkdir -p "$base/Saves/$attract_profile/attr_$1" "$base/TEMP_Attract"
	cp "$replays_dir/ATTR_$1.nsd" "$base/Saves/$attract_profile/attr_$1/packages.nsd" || fail "no save ATTR_$1.nsd"
	cp "$replays_dir/attr_$1.nir" "$base/TEMP_Attract/attr_$1.nir" || fail "no recording attr_$1.nir"
}
