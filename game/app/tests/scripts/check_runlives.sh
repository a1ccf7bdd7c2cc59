#!/bin/sh
# Deaths in one run of the program as shipped (a fresh per-user folder with the developer's console
# commands, SDL's dummy audio driver, keys sent with xdotool). From the title (its prompt, Play, the
# first slot and its character) into the level; the console's "nogameover" and "die": the death card,
# then the level starts again behind its title card with its lives line and the level intro shows the
# room again (its HUD back), no title between. Then "nogameover" again (it toggles) and "die": the
# death card, the game-over card and the title; Alt+F4 there. The slot's save then holds the run once,
# lost (streak -1), with its play time, as the progression tests read it, and the slot's summary shows
# both.
# Every wait is on the program (its log, its console memory, its window's pixels), never a fixed time.
# Usage: check_runlives.sh program lockfile progression_tests
set -u
program=$1
lock=$2
tests=$3

fail() {
	echo "check_runlives: $*" >&2
	[ -f "$log" ] && tail -n 80 "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"
fresh_home
printf 'DevMode: true\n' >> "$base/Config/Config.ini"

press() { xdotool keydown "$1" sleep 0.1 keyup "$1" || fail "xdotool could not send $1"; }

# With "card", prints "yes" when the screenshot shows the level title card's lives line: text-grey
# pixels (above 100 in every channel) in the line's row of the game's picture (y 156 to 172 of its
# 240), none below it and none in the top fifth (where the room's HUD digits stand). With "room", "yes"
# when the HUD's digits show in the top fifth again. The game's picture is 4:3 at the window's height,
# centred; the console's lines may show beside it.
cat > "$home/lives.py" << 'PY'
import sys
from xpixels import load, text_counter

w, h, px = load(sys.argv[1])
count = text_counter(w, h, px)

line = (h * 156 // 240, h * 172 // 240)
if sys.argv[2] == "card":
    print("yes" if count(*line) > 50 and count(line[1], h) + count(0, h // 5) == 0 else "no")
else:
    print("yes" if count(0, h // 5) > 50 else "no")
PY
shows() { shot "$home/card.ppm" && python3 "$home/lives.py" "$home/card.ppm" "$1"; }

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

run_to_first_room "$program"
case "$(tr -d '\r' < "$log" | grep 'New run in profile ' | tail -n 1)" in
*"New run in profile slot1: no usable save, "*) ;;
*) fail "the run did not start afresh in slot1" ;;
esac

# A death under "nogameover": the level again. The developer's "slomo" runs the game at a quarter of its
# speed, so the title card lasts long enough for screenshots on a busy machine.
console "nogameover" "slomo 0.25" die
await "Death card: the player died" 1 "\"die\" did not start the death card"
until [ "$(shows card)" = yes ]; do
	[ "$(count 'Title screen opened')" -lt 2 ] || fail "the title opened after a death under \"nogameover\""
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the level's title card showed"
done
[ -z "${TAVRIN_RUNLIVES_SHOTS:-}" ] || cp "$home/card.ppm" "$TAVRIN_RUNLIVES_SHOTS/lives.ppm"
# The level intro's fade-in shows the room again, its HUD in the top fifth.
until [ "$(shows room)" = yes ]; do
	kill -0 "$pid" 2> /dev/null || fail "the level intro did not show the room again after the death"
	[ "$(count 'Title screen opened')" -lt 2 ] || fail "the title opened after a death under \"nogameover\""
done
[ "$(count 'Death card: the player died')" = 1 ] || fail "the player died again during the level's new start"
echo "the death under \"nogameover\" started the level again behind its lives line"

# The second "nogameover" lets the game end: the death card, the game-over card, the title.
console "slomo 1" "nogameover" die
await "Death card: the player died" 2 "the second \"die\" did not start the death card"
await "Title screen opened" 2 "the game-over card did not end at the title"
alt_f4
code=$?
[ "$code" = 0 ] || fail "Alt+F4 ended the program with $code"

TAVRIN_PROGRESSION_HOME="$home" "$tests" --gtest_filter='ProgressionRun.*' > "$home/save.txt" 2>&1 ||
	fail "the save check failed: $(cat "$home/save.txt")"
saved=$(sed -n 's/^Saved run: live .* persistent .* streak \(.*\) playtime .* runended \(.*\) success \(.*\)$/\1 \2 \3/p' "$home/save.txt")
[ "$saved" = "-1 1 false" ] || fail "the slot's save after the lost run reads (streak, RunEnded, won): $saved"
# The run's play time is kept, and the summary shows it.
playtime=$(sed -n 's/^Saved run: .* playtime \([0-9.]*\) runended .*/\1/p' "$home/save.txt")
awk -v t="$playtime" 'BEGIN { exit !(t > 0) }' || fail "the lost run's play time is \"$playtime\""
summary=$(sed -n 's/^Summary: //p' "$home/save.txt")
[ "$summary" = "valid true streak -1 playtime $playtime" ] || fail "the slot's summary reads: $summary"
echo "check_runlives: the second death ended the run at the title; slot1: streak -1, one lost run, play time $playtime s"
exit 0
