#!/bin/sh
# One key tap moves a menu's selection one step, at the program's own frame rate and with its frames
# slowed to about 5 a second. The menus step once on a key's press and repeat only once it has been
# held 0.35 s; a tap shorter than that is one step, and a press and release that both fall between
# two frames still count once. Taps of 0.05 to 0.12 s walk the title menu (Play, Options, Exit)
# down and up past its ends, Return opens Options, and taps walk its seven rows; then the program is
# stopped for 0.19 s of every 0.2 s (SIGSTOP and SIGCONT), so it draws about five frames a second and
# key events pile up between them, and the same taps walk Options and, after Escape, the title again.
# After every tap the selected row is read back from a screenshot (the brightest row), once the log
# tells of the step taken and the program has drawn a few frames since.
# Each key goes down and up in one xdotool process: starting a process between the two can take
# longer than the repeat delay on a busy machine, which turns a tap into a hold.
# Runs on an X server of its own: tools/own-display.sh 1280x720x24 sh check_taps.sh program
set -u
name=check_taps
program=$1
. "$(dirname "$0")/menukeys.sh"

# The program's own process (launch's is the timeout wrapper).
game_pid() { ps -o pid= --ppid "$pid" | tr -d ' ' | head -n 1; }
throttle=
slow_down() {
	target=$(game_pid)
	[ -n "$target" ] || fail "no program process under $pid"
	(
		trap 'kill -CONT "$target" 2> /dev/null; exit 0' TERM
		while kill -STOP "$target" 2> /dev/null; do
			sleep 0.19
			kill -CONT "$target" 2> /dev/null
			sleep 0.01
		done
	) &
	throttle=$!
}
speed_up() {
	[ -n "$throttle" ] && kill "$throttle" 2> /dev/null && wait "$throttle" 2> /dev/null
	throttle=
	kill -CONT "$(game_pid)" 2> /dev/null
}
trap 'speed_up; rm -rf "$home"' EXIT

title_rows="300 724 36 528 572.8 617.6"
options_rows="300 724 40 216 272 328 384 440 496 552"
holds="0.05 0.08 0.1 0.12"
step=0
# The count of the menus' selection lines in the log ("Title screen: Play selected", "Options: Video
# selected"): the program writes one for each step it takes.
navs() { tr -d '\r' < "$log" | grep -c '^[0-9.]*: [A-Za-z ]*: .* selected$'; }
# One tap of Up or Down for the seconds given, then a wait on the program: its log's line for the step
# taken, then a few frames drawn (run_frames in xdrive.sh), then its window standing still.
nav_tap() {
	navs0=$(navs)
	xdotool keydown "$1" sleep "$2" keyup "$1" || fail "xdotool could not send $1"
	until [ "$(navs)" -gt "$navs0" ]; do
		kill -0 "$pid" 2> /dev/null || fail "$3: the program ended before a $2 s tap of $1 moved the selection"
		sleep 0.1
	done
	run_frames
	settle "$home/shot.ppm"
}
# Taps the key and checks that the row given is then the selected one.
expect_after() {
	step=$((step + 1))
	hold=$(echo $holds | cut -d' ' -f$((step % 4 + 1)))
	nav_tap "$1" "$hold" "$4"
	rows=$3
	# Word splitting of the rows is meant.
	# shellcheck disable=SC2086
	got=$(selected "$home/shot.ppm" $rows)
	[ "$got" = "$2" ] || {
		shots_folder
		cp "$home/shot.ppm" "$shots/check_taps_fail.ppm"
		fail "$4: a $hold s tap of $1 left row $got selected, not row $2 (picture in $shots/check_taps_fail.ppm)"
	}
}
walk_title() {
	for move in "Down 1" "Down 2" "Down 0" "Up 2" "Up 1" "Up 0"; do
		# shellcheck disable=SC2086
		expect_after $move "$title_rows" "title, $1"
	done
}
walk_options() {
	for move in "Down 1" "Down 2" "Down 3" "Down 4" "Down 5" "Down 6" "Down 0" "Up 6" "Down 0"; do
		# shellcheck disable=SC2086
		expect_after $move "$options_rows" "options, $1"
	done
}

start 'FixedEngineFPS: 0\n[Video]\nFullscreen: false\nWidthWindowed: 640\nHeightWindowed: 480\n'
[ "$(selected "$home/shot.ppm" $title_rows)" = 0 ] || fail "the title's buttons did not open on Play"
walk_title "frames at full speed"
nav_tap Down 0.1 "title, frames at full speed"
ready=$(count "Options ready")
tap Return
await "Options ready" $((ready + 1)) "Return on the title's Options did not open Options"
settle "$home/shot.ppm"
[ "$(selected "$home/shot.ppm" $options_rows)" = 0 ] || fail "Options did not open on its first row"
walk_options "frames at full speed"
slow_down
walk_options "five frames a second"
# The title comes back behind the menus' fade: the picture is read once it takes input again.
buttons_n=$(count "Title screen takes input: buttons")
tap Escape
await "Title screen takes input: buttons" $((buttons_n + 1)) "Escape on Options did not bring the title's buttons back"
settle "$home/shot.ppm"
[ "$(selected "$home/shot.ppm" $title_rows)" = 1 ] || fail "Escape did not go back to the title on Options"
nav_tap Up 0.1 "title, five frames a second"
walk_title "five frames a second"
speed_up
alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
exit 0
