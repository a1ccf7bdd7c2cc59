#!/bin/sh
# Lost runs across restarts of the program as shipped (a fresh per-user folder, SDL's dummy audio driver,
# keys sent with xdotool). Each run starts from the title (its prompt, Play, the first slot) and, once the level's room is
# built, the console's "die" ends it: the death card, then the game-over card, then the title; from the
# death card's start to the title takes at least the two cards' 1.15 s and 2.8 s. Alt+F4 on the title
# ends the process. The first run leaves slot1's "defaultsave" holding only the persistent package with
# a streak of -1 and the run's "RunEnded" once, lost; the second process starts from that save and
# leaves -2. The third quits with Alt+F4 while "GAME OVER" shows: the card is cut short and records
# the run once (-3, "RunEnded" once, no abandoned run logged). A fourth process reads the slot's summary: streak -3.
# Every wait is on the program (its log, its console memory, its window's pixels), never a fixed time.
# Usage: check_runlost.sh program lockfile progression_tests
set -u
program=$1
lock=$2
tests=$3

fail() {
	echo "check_runlost: $*" >&2
	[ -f "$log" ] && tail -n 60 "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"
fresh_home

# The time stamp of the last log line that holds the text after its stamp.
stamp() { tr -d '\r' < "$log" | grep "^[0-9.]*: .*$1" | tail -n 1 | cut -d: -f1; }
# The last log line that starts with the text after its stamp, without the stamp.
line() { tr -d '\r' < "$log" | grep "^[0-9.]*: $1" | tail -n 1 | cut -d' ' -f2-; }
press() { xdotool keydown "$1" sleep 0.1 keyup "$1" || fail "xdotool could not send $1"; }

# Prints "yes" when the screenshot shows the game-over card's text: pixels above 100 in every channel (the
# text's grey, stepped by the fade) in the window's middle band (the text's row of the picture) and none
# above or below it (the HUD's digits,
# which the room shows, are such pixels) of the game's picture.
cat > "$home/card.py" << 'PY'
import sys
from xpixels import load, text_counter

w, h, px = load(sys.argv[1])
count = text_counter(w, h, px)

band = (h * 2 // 5, h * 3 // 5)
print("yes" if count(*band) > 50 and count(0, band[0]) + count(band[1], h) == 0 else "no")
PY
gameover() { shot "$home/card.ppm" && python3 "$home/card.py" "$home/card.ppm"; }

exec 9> "$lock"
flock 9

# Opens the console, runs each command given (waiting for the console's memory file to hold it) and
# closes the console again.
console() {
	paused=$(count Pausing)
	press grave
	await Pausing $((paused + 1)) "the grave key did not open the console"
	for command in "$@"; do
		# The console writes its memory file after each line entered: the earlier lines' file goes first.
		rm -f "$base/Config/ConsoleMemory.txt"
		xdotool type --delay 120 "$command"
		press Return
		until cat "$base/Config/ConsoleMemory.txt" 2> /dev/null | tr -d '\r' | grep -qx "MemoryLine[0-9]*: $command"; do
			kill -0 "$pid" 2> /dev/null ||
				fail "\"$command\" did not reach the console ($(cat "$base/Config/ConsoleMemory.txt" 2> /dev/null))"
			sleep 0.1
		done
	done
	resumed=$(count Unpausing)
	press grave
	await Unpausing $((resumed + 1)) "the grave key did not close the console"
}

# The title, Return, the room built, then the console's commands given and "die": the player dies once
# the game runs again.
start_and_die() {
	rm -f "$log"
	run_to_first_room "$program"
	console "$@" die
	await "Death card: the player died" 1 "\"die\" did not start the death card"
}

# Alt+F4 and the process's exit code 0.
quit() {
	alt_f4
	code=$?
	[ "$code" = 0 ] || fail "Alt+F4 ended the program with $code"
}

# Both cards played through to the title, then the process ended from the title.
lose_run() {
	start_and_die
	await "Title screen opened" 2 "the game-over card did not end at the title"
	took=$(awk -v a="$(stamp 'Death card: the player died')" -v b="$(stamp 'Title screen opened')" 'BEGIN { print b - a }')
	# Each card's first step may count up to a tenth of a second from before it began.
	awk -v t="$took" 'BEGIN { exit !(t >= 3.75) }' || fail "the death and game-over cards took $took s, less than their 1.15 s and 2.8 s"
	quit
	[ -z "$(line 'Run abandoned: ')" ] || fail "the title's Alt+F4 abandoned a run: $(line 'Run abandoned: ')"
	echo "the death and game-over cards took $took s"
}

# The saved run as the progression tests read it: sets live, persistent, streak, runended, success, summary.
read_save() {
	TAVRIN_PROGRESSION_HOME="$home" "$tests" --gtest_filter='ProgressionRun.*' > "$home/save.txt" 2>&1 ||
		fail "the save check failed: $(cat "$home/save.txt")"
	set -- $(sed -n 's/^Saved run: live \(.*\) persistent \(.*\) streak \(.*\) playtime \(.*\) runended \(.*\) success \(.*\)$/\1 \2 \3 \5 \6/p' "$home/save.txt")
	[ $# = 5 ] || fail "the save check printed no saved run: $(cat "$home/save.txt")"
	live=$1 persistent=$2 streak=$3 runended=$4 success=$5
	summary=$(sed -n 's/^Summary: valid \([a-z]*\) streak \([-0-9]*\) .*/\1 \2/p' "$home/save.txt")
}

# The save after a lost run: the persistent package alone, one lost run, the streak given.
expect_lost() {
	read_save
	[ "$live" = 0x80000007 ] && [ "$persistent" = 0x80000007 ] ||
		fail "run $1: the save holds more than the persistent package: live $live, persistent $persistent"
	[ "$streak" = "$2" ] || fail "run $1: the streak is $streak, not $2"
	[ "$runended" = 1 ] && [ "$success" = false ] || fail "run $1: RunEnded is $runended, won $success"
	echo "run $1: streak $streak, RunEnded $runended (won $success)"
}

lose_run
case "$(line 'New run in profile ')" in
"New run in profile slot1: no usable save, "*) ;;
*) fail "the first run did not start afresh in slot1: $(line 'New run in profile ')" ;;
esac
expect_lost 1 -1

lose_run
case "$(line 'New run in profile ')" in
"New run in profile slot1: the previous runs' save loaded, "*) ;;
*) fail "the second run did not start from the first one's save: $(line 'New run in profile ')" ;;
esac
expect_lost 2 -2

# The third run: Alt+F4 while a screenshot shows "GAME OVER". The developer's "slomo" runs the game at
# a tenth of its speed, so the card's 2.8 s last long enough for screenshots on a busy machine.
start_and_die "slomo 0.1"
until [ "$(gameover)" = yes ]; do
	[ -z "${TAVRIN_RUNLOST_SHOTS:-}" ] || cp "$home/card.ppm" "$TAVRIN_RUNLOST_SHOTS/last.ppm"
	[ "$(count 'Title screen opened')" -lt 2 ] || fail "the title opened before \"GAME OVER\" was seen"
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the game-over card showed"
done
cp "$home/card.ppm" "$home/gameover.ppm"
[ -z "${TAVRIN_RUNLOST_SHOTS:-}" ] || cp "$home/gameover.ppm" "$TAVRIN_RUNLOST_SHOTS/gameover.ppm"
quit
# The process ended before the card could run out: the card's end opens the title, and the log holds no
# second opening. (The clock says nothing here: on a loaded machine the game's time falls behind it.)
took=$(awk -v a="$(stamp 'Death card: the player died')" -v b="$(stamp 'Exiting')" 'BEGIN { print b - a }')
[ "$(count 'Title screen opened')" = 1 ] ||
	fail "the game-over card ran out ($took s after the death card) before Alt+F4 reached it"
echo "run 3: Alt+F4 ended the program $took s after the death card, during the game-over card"
[ -z "$(line 'Run abandoned: ')" ] || fail "Alt+F4 during the game-over card abandoned the run as well"
expect_lost 3 -3
[ "$summary" = "true -3" ] || fail "the slot's summary reads: $(sed -n 's/^Summary: //p' "$home/save.txt")"
echo "summary: valid true, streak -3"
exit 0
