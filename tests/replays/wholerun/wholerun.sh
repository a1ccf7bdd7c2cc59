# Sourced after game/app/tests/scripts/xdrive.sh and tests/replays/replays.sh by the scripts that record and replay the
# whole run (record.sh, check.sh). The caller sets home, base and log (fresh_home, replay_settings) and
# program, and defines fail.
#
# The run is the whole-run check's (game/app/tests/scripts/check_wholerun.sh) on the shipped campaign with
# "--short-levels": each level its first room (the map's "Intro" set piece) and its last (the "Outro"),
# Right held out of the City's exit and out of the Wilderness's, into the ending. It is recorded from the
# City's first room: the quick start's editor hint places the Intro set piece, prefab (4, 32), where the
# level begins, as Play does.

wholerun_dir=$(cd "$(dirname "$0")" && pwd)
name=wholerun

# Starts the program with short levels at the City's first room (the time-out in seconds given); waits
# until it runs frames and has the keyboard focus.
start_run() {
	launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout "$1" \
		"$program" --short-levels QuickStart "XP_Tavrin Prefabs.xdd" City 4 32 useprefab > "$home/stdout.txt" 2>&1
	await_window
	await_text "Quick start: map City, room (0, 0)" "the quick start did not enter the City's first room"
	await_text "Editor hint: prefab (4, 32) placed in room (0, 0)" "the Intro set piece is not the level's first room"
	await_text 'Startup throttling threshold reached' "the program never reached its frame loop"
	focus_window
}

# The keys of the run: Right held until the City's exit is taken; once the Wilderness's first room is
# built, Right held until its exit is taken.
keys() {
	xdotool keydown Right
	await_prefix "Level complete: the next level, map Wilderness" 1 "Right held never took the player out of the City"
	xdotool keyup Right
	await_prefix "Region \[0, 1) x \[0, 1) spawned 1 of its 1 opportunities" 1 "the Wilderness's first room was never built"
	xdotool keydown Right
	await_prefix "Level complete: the ending next" 1 "Right held never took the player out of the Wilderness"
	xdotool keyup Right
}

# Plays the committed (or just recorded) run in the program started by start_run from its save and
# recording, which install_run laid out, and waits until both level exits are logged and its input is
# over.
play_whole_run() {
	console "attract play $name" "Attract playing $name: "
	await_prefix "Level exit at step " 2 "the playback did not leave both levels"
	await_prefix "Attract play end of $name after " 1 "the playback never ended"
}
