#!/bin/sh
# Runs the program and drives its menus through the X server with xdotool. The title screen opens
# (the game pauses under it), and Down, Down, Return, Left, Return (Exit, then Yes) ends the run with
# exit code 0 and "Exiting" in the log. A second run starts a new game from the title (the game
# resumes) by Return on the save screen with Escape at once after it, which pauses nothing while the
# chosen slot winds up and leaves the run to start; once the level intro says play takes input, Escape
# opens the pause menu (the game pauses again) and Escape resumes; Alt+F4 ends it.
# The menus take input only once their fades are over, so after every key the script waits for the
# window to stand still (three equal screenshots), and for the pause state the log names, instead of
# sleeping a fixed time; every wait lasts while the program runs, bounded by its own timeout. Keys
# are sent as one quick press each: the input handler keeps a press that falls between two frames.
# Keyboard focus is one per display, so the runs hold the lock file it is given.
# Usage: check_menus.sh program lockfile
set -u
program=$1
lock=$2
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"

fail() { echo "check_menus: $*" >&2; [ -f "$log" ] && tail -n 40 "$log" >&2; exit 1; }

. "$(dirname "$0")/xdrive.sh"

press() { xdotool key "$1" && settle; }

# A fresh per-user folder with logging on; starts the program, waits for its window, its frame loop
# and the title screen (the first pause); sets pid and window.
start() {
	rm -rf "$base"
	mkdir -p "$base/Config"
	# A small window keeps software GL's frames short, and a fixed engine step of 1/60 s counts the
	# menus' fades in frames, so they end after a known number of frames whatever the machine's speed.
	printf 'DoLogging: true\nShowInitWarnings: false\nQuickStart: true\nFixedEngineFPS: 60\n[Video]\nFullscreen: false\nWidthWindowed: 640\nHeightWindowed: 480\n' \
		> "$base/Config/Config.ini"
	launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 270 "$program" > "$home/stdout.txt" 2>&1
	await_window
	await_text 'Startup throttling threshold reached' "the program never reached its frame loop"
	await Pausing 1 "the title screen did not pause the game"
	# The pointer stays still, away from the window, so no hover changes the selection.
	xdotool mousemove 0 0
	focus_window
	# The first bound key makes the keyboard the primary device, and that frame's menu input is
	# dropped: a key that means nothing to these menus (Page Up) goes first. Return passes the title's
	# prompt to its buttons.
	press Prior
	title_buttons
}

[ -x "$program" ] || fail "there is no program at $program"
exec 9> "$lock"
flock 9

start
# Title: Play, Options, Exit; Exit asks first, No selected.
press Down
press Down
press Return
press Left
xdotool key Return
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "the run ended by Exit and Yes exited with $code"
grep -qF 'Exiting' "$log" || fail "log misses: Exiting"

start
title_play
await Unpausing 1 "Play did not close the title screen"
# Escape while the chosen slot winds up: no pause menu comes over the screen, and the run starts.
xdotool keydown Return sleep 0.1 keyup Return keydown Escape sleep 0.1 keyup Escape
until grep -qF "New game: map " "$log" 2> /dev/null; do
	[ "$(count Pausing)" -eq 1 ] || fail "Escape just after Return on the save screen paused the game over it"
	kill -0 "$pid" 2> /dev/null || fail "Return on the save screen did not start a run"
	sleep 0.1
done
# The save screen holds the pause menu closed through its last frame, which a loaded machine draws after
# the run's first line: Escape goes once the level intro has ended and play takes input. In play the
# pause control is read every frame: no fade to wait for.
await "Level intro over: play takes input" 1 "the run's level intro never ended"
[ "$(count Pausing)" -eq 1 ] || fail "the game paused during the run's title card or level intro"
xdotool key Escape
await Pausing 2 "Escape did not pause the game"
# The pause menu takes input once its fade-in is over.
settle
xdotool key Escape
await Unpausing 2 "Escape on the pause menu did not resume the game"
[ "$(count Pausing)" -eq 2 ] || fail "the game paused again after the pause menu closed"
alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
exit 0
