# Sourced by the scripts that drive the program through the X server. The caller sets log (the
# program's log file) and home (a scratch folder for screenshots), or has fresh_home set them, and
# defines fail.
#
# The program names its window in its log ("Window id: 0x..."), so no script searches the server's
# window tree: a search there fails with BadWindow whenever another client's window goes away during
# the walk, again and again while other tests open and close windows on the same display. Every wait
# lasts as long as the program runs, however slow the machine: the program's own timeout bounds it.

# The scripts' inline picture readers import the screenshot reader of xpixels.py beside this file.
export PYTHONPATH="$(cd "$(dirname "$0")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"

# The scripts run Python for every screenshot they read: the interpreter is looked up once, here, and
# called directly from then on. A "python3" on the PATH may be a launcher that finds the interpreter
# anew each call (a version manager's shim runs a shell and several processes first: 0.4 s a call on
# a quiet machine, seconds on a busy one, all of it between a screenshot and the next key).
python=$(python3 -c 'import sys; print(sys.executable)' 2> /dev/null)
[ -n "$python" ] && [ -x "$python" ] || python=$(command -v python3)
python3() { "$python" "$@"; }

# Makes a folder of this run's own for the screenshots the script keeps, beside nothing of another
# run's (two runs at once, or one check beside another, never write over each other's pictures), and
# names it on standard output; sets shots. The folder stays when the script exits, for a reader.
shots_folder() {
	shots=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX") || exit 1
	echo "$name: screenshots in $shots"
}

# Runs the command given in the background; sets pid. The log an earlier run left is removed first
# (the program truncates it only at its first line), so every wait reads this run's lines.
launch() {
	rm -f "$log"
	"$@" &
	pid=$!
	game=
}

# The processor time the program has used so far, in hundredths of a second: its own process (launch's
# runs it under timeout, whose child it is, or is the program itself), found the first time and kept in
# game.
program_cpu() {
	[ -n "${game:-}" ] || game=$(ps -o pid= --ppid "$pid" 2> /dev/null | tr -d ' ' | head -n 1)
	awk '{ print $14 + $15 }' "/proc/${game:-$pid}/stat" 2> /dev/null || echo 0
}

# Waits while the program runs until it has used a tenth of a second of processor time more than when
# called: a few frames drawn, however busy the machine (a program starved of the processor draws
# nothing new for seconds, and a picture of it then stands still whatever it is about to show).
run_frames() {
	from=$(program_cpu)
	until [ "$(program_cpu)" -ge $((from + 10)) ]; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended while the script waited for it to draw"
		sleep 0.05
	done
}

# Counts the log lines that are exactly this text after their time stamp.
count() { tr -d '\r' 2> /dev/null < "$log" | grep -c "^[0-9.]*: $1\$"; }

# Waits while the program runs until its log names its main window (the last one, should it make the
# window again); sets window to the X window's id in decimal.
await_window() {
	window=
	while [ -z "$window" ]; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended before its window appeared"
		found=$(tr -d '\r' 2> /dev/null < "$log" | sed -n 's/^[0-9.]*: Window id: \(0x[0-9a-f]*\)$/\1/p' | tail -n 1)
		if [ -n "$found" ]; then
			window=$((found))
		else
			sleep 0.1
		fi
	done
}

# Gives the window the keyboard focus, trying again while the program runs: on a loaded server the
# focus may not arrive (the window not shown yet, or another client's window in the way) and
# "--sync" then waits without end, so each try is bounded.
focus_window() {
	until timeout 10 xdotool windowfocus --sync "$window" 2> /dev/null; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended before its window took the focus"
		sleep 0.2
	done
}

# Waits while the program runs until the log holds at least n lines that are exactly the text;
# fails with the message given otherwise.
await() {
	until [ "$(count "$1")" -ge "$2" ]; do
		kill -0 "$pid" 2> /dev/null || fail "$3"
		sleep 0.1
	done
}

# Counts the log lines that begin with this text after their time stamp.
count_prefix() { tr -d '\r' < "$log" 2> /dev/null | grep -c "^[0-9.]*: $1"; }

# Waits while the program runs until at least n log lines begin with the text; fails with the message
# given otherwise.
await_prefix() {
	until [ "$(count_prefix "$1")" -ge "$2" ]; do
		kill -0 "$pid" 2> /dev/null || fail "$3"
		sleep 0.1
	done
}

# Waits while the program runs until the log holds a line containing the text.
await_text() {
	until grep -qF "$1" "$log" 2> /dev/null; do
		kill -0 "$pid" 2> /dev/null || fail "$2"
		sleep 0.1
	done
}

# Alt+F4, held until the program has ended, then let go; returns the program's exit status. Alt must
# still be down at the poll that sees F4 go down, and a chord let go after a fixed time can fall
# between two of a loaded machine's frames (F4's press latched, Alt already up): the program then
# never sees it.
alt_f4() {
	xdotool keydown alt keydown F4
	wait "$pid"
	alt_f4_status=$?
	xdotool keyup F4 keyup alt
	return $alt_f4_status
}

# Takes a screenshot of the window with 8-bit samples into the file (PPM or PNG by its extension).
# On a busy machine ImageMagick's import now and then never returns: each try is bounded, three tries.
shot() {
	for try in 1 2 3; do
		timeout 20 import -window "$window" -depth 8 "$1" 2> /dev/null && return 0
	done
	return 1
}

# A screenshot into the file, or the run fails: saying so when the program has ended (its window with it).
shot_or_fail() {
	shot "$1" && return 0
	kill -0 "$pid" 2> /dev/null || fail "the program ended while the script waited on its window"
	fail "no screenshot"
}

# Waits while the program runs until three screenshots 0.3 s apart, with frames drawn between them (see
# run_frames), are the same (a fade is over; a slow frame alone does not pass for its end); leaves the
# last in the file given, when one is. Uses $home.
settle() {
	shot_or_fail "$home/a.ppm"
	same=0
	while [ "$same" -lt 2 ]; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended while the script waited for its window to stand still"
		sleep 0.3
		run_frames
		shot_or_fail "$home/b.ppm"
		if cmp -s "$home/a.ppm" "$home/b.ppm"; then
			same=$((same + 1))
		else
			same=0
		fi
		mv "$home/b.ppm" "$home/a.ppm"
	done
	[ -z "${1:-}" ] || cp "$home/a.ppm" "$1"
}

# Waits while the program runs until a screenshot differs from the one in the file given (taken by
# settle); fails with the message given if the program ends first. Leaves the new one in $home/b.ppm.
await_change() {
	while :; do
		shot_or_fail "$home/b.ppm"
		cmp -s "$1" "$home/b.ppm" || return 0
		kill -0 "$pid" 2> /dev/null || fail "$2"
		sleep 0.1
	done
}

# The title's press-start stage: waits until the prompt takes input (the 1.5 s fade from black is
# over), taps Return and waits until the buttons take input (their 0.5 s slide is over). Counts the
# log's lines, so it serves every time the title opens in one run.
title_buttons() {
	title_n=$(count "Title screen takes input: buttons")
	await "Title screen takes input: prompt" $((title_n + 1)) "the title's prompt never took input"
	xdotool keydown Return sleep 0.1 keyup Return
	await "Title screen takes input: buttons" $((title_n + 1)) "Return at the title's prompt did not bring up its buttons"
}

# From the title's buttons with Play selected to the save screen: Return, then a wait until the screen
# takes input (0.75 s after it opened).
title_play() {
	slots_n=$(count "Three slot takes input")
	xdotool keydown Return sleep 0.1 keyup Return
	await "Three slot takes input" $((slots_n + 1)) "Play on the title did not open the save screen"
}

# A run in the first slot from the title's prompt: the buttons, Play, then Return on the save screen.
title_new_run() {
	title_buttons
	title_play
	xdotool keydown Return sleep 0.1 keyup Return
}

# The program looks for loose files in its own folder first: copies the program given and its packs into
# $home/program with the movement fixture's files from the folder given (Yard's and Heath's maps, tiles
# and placed objects); sets copy to the copied program.
copy_with_moves_fixture() {
	mkdir "$home/program"
	cp "$1" "$(dirname "$1")"/*.npk "$home/program/" || fail "the program and its packs could not be copied"
	for file in XP_Moves.xdd XP_Yard.map XP_Heath.map XP_MovesTiles.col XP_EntInst_00007f01.ndd XP_EntInst_00007f02.ndd \
		XP_EntInst_00007f03.ndd XP_EntInst_00007f04.ndd XP_EntInst_00007f05.ndd XP_EntInst_00007f06.ndd; do
		cp "$2/$file" "$home/program/" || fail "no fixture $2/$file (build tavrin_game_player_tests)"
	done
	copy="$home/program/$(basename "$1")"
}

# A fresh per-user folder whose "Config.ini" turns the full log on and the start-up warnings off and
# runs the start-up's splashes and story intro through at once ("QuickStart"; the title then opens in
# the first frames, with its own fade; tavrin_newcomer and tavrin_intro watch the splashes and intro
# play): sets home (removed when the script exits), base (the program's folder in it) and log.
fresh_home() {
	home=$(mktemp -d) || exit 1
	trap 'rm -rf "$home"' EXIT
	base="$home/Drellwick Games/Varnholt Selvane"
	log="$base/Logs/Log.txt"
	mkdir -p "$base/Config"
	printf 'DoLogging: true\nShowInitWarnings: false\nQuickStart: true\n' > "$base/Config/Config.ini"
}

# Starts the program given (with its arguments) on SDL's dummy audio driver with $home as the per-user
# folder, for at most 240 s (or the caller's run_limit), its output in $home/stdout.txt; once the title opens, focuses the window,
# starts a new run in the first slot (the title's prompt, Play, Return) and waits until the run has
# chosen its map and the level's intro has built the first room.
run_to_first_room() {
	launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout "${run_limit:-240}" "$@" > "$home/stdout.txt" 2>&1
	await_window
	await "Title screen opened" 1 "the title screen never opened"
	focus_window
	title_new_run
	await_text "New game: map " "the title's Play and the first slot did not start a run"
	# The intro's end builds the room: the Intro's narrator is spawned.
	await_text "spawned 1 of its 1 opportunities" "the level intro never built the room"
}

# E tapped again and again in the background while the program $pid runs (a swing, its cool-down and the
# next), sixteen taps to an xdotool process, so the taps follow each other however slowly a process starts
# on a busy machine; calm stops them and lets E go. The fights wait on the game's log, not on these.
swinger=
swinging() {
	[ -z "${swinger:-}" ] || return 0
	taps=
	for tap in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do taps="$taps keydown e sleep 0.1 keyup e sleep 0.25"; done
	(while kill -0 "$pid" 2> /dev/null; do xdotool $taps; done) &
	swinger=$!
}
calm() {
	[ -n "${swinger:-}" ] || return 0
	pkill -P "$swinger" 2> /dev/null
	kill "$swinger" 2> /dev/null
	wait "$swinger" 2> /dev/null
	swinger=
	xdotool keyup e 2> /dev/null
}
