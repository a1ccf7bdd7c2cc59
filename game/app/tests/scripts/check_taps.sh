#!/bin/sh
# One key tap moves a menu's selection one step, at the program's own frame rate and with its frames
# slowed to about 5 a second. The menus step once on a key's press and repeat only once it has been
# held 0.35 s; a tap shorter than that is one step, and a press and release that both fall between
# two frames still count once. Taps of 0.05 to 0.12 s walk the title menu (Play, Options, Exit)
# down and up past its ends, Return opens Options, and taps walk its seven rows; then the program is
# stopped for 0.19 s of every 0.2 s (SIGSTOP and SIGCONT), so it draws about five frames a second and
# key events pile up between them, and the same taps walk Options and, after Escape, the title again.
# After every tap the selected row is read back from a screenshot (the brightest row), once the log
# tells of the step taken and the program has drawn a few frames since; the log's steps for the tap
# must be one.
# Each key goes down and up in one xdotool process: starting a process between the two can take
# longer than the repeat delay on a busy machine, which turns a tap into a hold. Even so, on a machine
# loaded far past its cores xdotool (or the X server) may run again only after the repeat delay, and
# the release reaches the window late. The X server stamps every key event with its own time, and
# xev prints those stamps for the window's keys: a tap the server delivered as a hold of 0.3 s or
# more is checked as that hold (as many rows as the log's steps, the walk going on from there), and
# a tap delivered shorter must be one step.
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
keys="$home/keys.txt"
listener=
trap 'speed_up; [ -n "$listener" ] && kill "$listener" 2> /dev/null; rm -rf "$home"' EXIT

# The window's key events as the X server stamped them: one "tap KEY MS" line for each press of the
# key and the release that ended it, MS the milliseconds between their stamps.
server_taps() {
	awk '/^KeyPress event/ { kind = "press" } /^KeyRelease event/ { kind = "release" }
		/ time [0-9]+,/ { sub(/.* time /, ""); sub(/,.*/, ""); time = $0 }
		/keysym 0x[0-9a-f]+, / {
			key = $0; sub(/.*keysym 0x[0-9a-f]+, /, "", key); sub(/\).*/, "", key)
			if (kind == "press" && !(key in down)) down[key] = time
			if (kind == "release" && key in down) { print "tap", key, time - down[key]; delete down[key] }
		}' "$keys" 2> /dev/null
}
# The count of the key's taps the server has delivered so far.
count_taps() { server_taps | grep -c "^tap $1 "; }
# Starts xev on the window and waits until it reports a key: Page Up, which means nothing to the
# menus, is tapped until xev prints it.
listen_keys() {
	xev -id "$window" -event keyboard > "$keys" 2>&1 &
	listener=$!
	until [ "$(count_taps Prior)" -gt 0 ]; do
		kill -0 "$listener" 2> /dev/null || fail "xev could not watch the window's keys: $(cat "$keys")"
		kill -0 "$pid" 2> /dev/null || fail "the program ended before xev watched its keys"
		xdotool keydown Prior sleep 0.05 keyup Prior
		sleep 0.1
	done
}

title_rows="300 724 36 528 572.8 617.6"
options_rows="300 724 40 216 272 328 384 440 496 552"
holds="0.05 0.08 0.1 0.12"
step=0
# The count of the menus' selection lines in the log ("Title screen: Play selected", "Options: Video
# selected"): the program writes one for each step it takes.
navs() { tr -d '\r' < "$log" | grep -c '^[0-9.]*: [A-Za-z ]*: .* selected$'; }
# One tap of Up or Down for the seconds given, then a wait on the program: its log's line for the step
# taken, then a few frames drawn (run_frames in xdrive.sh), then its window standing still. Sets steps
# to the log's steps since the tap and held to the tap's length in milliseconds as the X server
# delivered it.
nav_tap() {
	navs0=$(navs)
	taps0=$(count_taps "$1")
	xdotool keydown "$1" sleep "$2" keyup "$1" || fail "xdotool could not send $1"
	until [ "$(navs)" -gt "$navs0" ]; do
		kill -0 "$pid" 2> /dev/null || fail "$3: the program ended before a $2 s tap of $1 moved the selection"
		sleep 0.1
	done
	# A window gone with its program gets no release: the wait watches the program as well as xev.
	until [ "$(count_taps "$1")" -gt "$taps0" ]; do
		kill -0 "$pid" 2> /dev/null || fail "$3: the program ended during a $2 s tap of $1, before xev saw the tap end"
		kill -0 "$listener" 2> /dev/null || fail "$3: xev ended before it saw the $2 s tap of $1 end"
		sleep 0.1
	done
	held=$(server_taps | grep "^tap $1 " | sed -n "$((taps0 + 1))p" | cut -d' ' -f3)
	run_frames
	settle "$home/shot.ppm"
	steps=$(($(navs) - navs0))
}
# Taps the key (Up or Down) on the menu whose rows are given and checks the row then selected: the next
# one from row (the row selected before, which it then sets), past the ends round to the other end.
# A tap the X server delivered as a hold is checked as one: the row as many steps on as the log took.
expect_after() {
	step=$((step + 1))
	hold=$(echo $holds | cut -d' ' -f$((step % 4 + 1)))
	nav_tap "$1" "$hold" "$3"
	rows=$2
	# shellcheck disable=SC2086
	rows_n=$(($(echo $rows | wc -w) - 3))
	[ "$1" = Down ] && stride=1 || stride=$((rows_n - 1))
	[ -n "$held" ] || fail "$3: no length for the $hold s tap of $1 in xev's record: $(tail -n 12 "$keys")"
	if [ "$held" -lt 300 ]; then
		[ "$steps" = 1 ] || fail "$3: a $hold s tap of $1 (the X server held it $held ms) took $steps steps by the log"
		want=$(((row + stride) % rows_n))
	else
		echo "check_taps: $3: the X server held a $hold s tap of $1 for $held ms (its release came late): $steps step(s)"
		want=$(((row + stride * steps) % rows_n))
	fi
	# Word splitting of the rows is meant.
	# shellcheck disable=SC2086
	got=$(selected "$home/shot.ppm" $rows)
	[ "$got" = "$want" ] || {
		shots_folder
		cp "$home/shot.ppm" "$shots/check_taps_fail.ppm"
		fail "$3: a $hold s tap of $1 from row $row left row $got selected, not row $want (picture in $shots/check_taps_fail.ppm)"
	}
	row=$got
}
# Taps the key while the row given is not the selected one; each tap is checked as above.
tap_to() {
	while [ "$row" != "$2" ]; do
		expect_after "$1" "$3" "$4"
	done
}
# Down three times and Up three times on the title's three buttons, round past either end.
walk_title() {
	for key in Down Down Down Up Up Up; do
		expect_after $key "$title_rows" "title, $1"
	done
}
# Down to the seventh row, round to the first, Up round to the seventh and Down to the first again.
walk_options() {
	for key in Down Down Down Down Down Down Down Up Down; do
		expect_after $key "$options_rows" "options, $1"
	done
}

start 'FixedEngineFPS: 0\n[Video]\nFullscreen: false\nWidthWindowed: 640\nHeightWindowed: 480\n'
row=$(selected "$home/shot.ppm" $title_rows)
[ "$row" = 0 ] || fail "the title's buttons did not open on Play"
listen_keys
walk_title "frames at full speed"
tap_to Down 1 "$title_rows" "title, frames at full speed"
ready=$(count "Options ready")
tap Return
await "Options ready" $((ready + 1)) "Return on the title's Options did not open Options"
settle "$home/shot.ppm"
row=$(selected "$home/shot.ppm" $options_rows)
[ "$row" = 0 ] || fail "Options did not open on its first row"
walk_options "frames at full speed"
tap_to Down 0 "$options_rows" "options, frames at full speed"
slow_down
walk_options "five frames a second"
# The title comes back behind the menus' fade: the picture is read once it takes input again.
buttons_n=$(count "Title screen takes input: buttons")
tap Escape
await "Title screen takes input: buttons" $((buttons_n + 1)) "Escape on Options did not bring the title's buttons back"
settle "$home/shot.ppm"
row=$(selected "$home/shot.ppm" $title_rows)
[ "$row" = 1 ] || fail "Escape did not go back to the title on Options"
tap_to Up 0 "$title_rows" "title, five frames a second"
walk_title "five frames a second"
speed_up
alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
exit 0
