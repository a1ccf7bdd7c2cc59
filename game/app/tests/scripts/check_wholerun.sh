#!/bin/sh
# A whole run of the program as shipped, from the title to the ending and back (a fresh per-user folder,
# SDL's dummy audio driver, keys sent with xdotool). "--short-levels" makes each of the campaign's two
# generated levels its first room (the map's "Intro" set piece, where the player starts) and its last
# (the "Outro" set piece, whose right edge is the level's exit); the campaign is the shipped one. From
# the title (its prompt, Play, the first slot and its character) into the City's first room, behind its
# title card and level intro; Right held walks the player through both rooms at normal speed and out of
# the exit (logged as left from room (1, 0)): the level-complete fade, the Wilderness's level at its
# first room behind its title card and level intro; Right held again out of the Wilderness's exit: the
# ending's pages and end card, then the title. Play there shows the save screen with slot1's summary;
# Alt+F4 ends the program. The slot's save then holds the run once, won (streak 1), with its play time,
# as the progression tests read it.
# With TAVRIN_WHOLERUN_SHOTS=<folder> the screenshots of the ending's end card and of the save screen
# are kept there.
# Every wait is on the program (its log, its window's pixels), never a fixed time.
# Usage: check_wholerun.sh program lockfile progression_tests
set -u
program=$1
lock=$2
tests=$3
started=$(date +%s)

fail() {
	xdotool keyup Right 2> /dev/null
	echo "check_wholerun: $*" >&2
	[ -f "$log" ] && tail -n 80 "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"
fresh_home

# The last log line that starts with the text after its stamp, without the stamp.
line() { tr -d '\r' < "$log" | grep "^[0-9.]*: $1" | tail -n 1 | cut -d' ' -f2-; }

# With "end", prints "yes" when the screenshot shows the ending's end card: text-grey pixels (above 100 in
# every channel) only in the middle band of the game's picture (4:3 at the window's height, centred), from
# 100 to 140 of its 240 rows, where "THE END" stands, and none elsewhere. With "room", "yes" when the HUD's
# digits show in the top fifth.
cat > "$home/picture.py" << 'PY'
import sys
from xpixels import load, text_counter

w, h, px = load(sys.argv[1])
count = text_counter(w, h, px)

band = (h * 100 // 240, h * 140 // 240)
if sys.argv[2] == "end":
    print("yes" if count(*band) > 50 and count(0, band[0]) + count(band[1], h) == 0 else "no")
else:
    print("yes" if count(0, h // 5) > 50 else "no")
PY
shows() { shot "$home/picture.ppm" && python3 "$home/picture.py" "$home/picture.ppm" "$1"; }

# Waits until the level intro has built the level's first room (its narrator spawned: the n-th such line)
# and the HUD shows, then holds Right until the level's exit is taken (the n-th "Level complete" line).
cross_level() {
	await_prefix "Region \[0, 1) x \[0, 1) spawned 1 of its 1 opportunities" "$1" "the level intro never built the first room of level $1"
	until [ "$(shows room)" = yes ]; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended before level $1's first room showed"
	done
	xdotool keydown Right
	await_prefix "Level complete: " "$1" "Right held never took the player out of level $1's exit"
	xdotool keyup Right
}

exec 9> "$lock"
flock 9

run_to_first_room "$program" --short-levels
case "$(line 'New game: ')" in
"New game: map City, room (0, 0), "*) ;;
*) fail "the run did not start in the City's first room: $(line 'New game: ')" ;;
esac
case "$(tr -d '\r' < "$log" | grep 'New run in profile ' | tail -n 1)" in
*"New run in profile slot1: no usable save, "*) ;;
*) fail "the run did not start afresh in slot1" ;;
esac

cross_level 1
case "$(line 'Level exit: ')" in
"Level exit: map City; room 1 0; "*) ;;
*) fail "the player did not leave the City from its second room: $(line 'Level exit: ')" ;;
esac
case "$(line 'Level complete: ')" in
"Level complete: the next level, map Wilderness, room (0, 0)") ;;
*) fail "the City's exit did not lead to the Wilderness's first room: $(line 'Level complete: ')" ;;
esac
cross_level 2
case "$(line 'Level exit: ')" in
"Level exit: map Wilderness; room 1 0; "*) ;;
*) fail "the player did not leave the Wilderness from its second room: $(line 'Level exit: ')" ;;
esac
case "$(line 'Level complete: ')" in
"Level complete: the ending next, "*) ;;
*) fail "the Wilderness's exit did not lead to the ending: $(line 'Level complete: ')" ;;
esac

# The ending's end card, then the title.
until [ "$(shows end)" = yes ]; do
	[ "$(count 'Title screen opened')" -lt 2 ] || fail "the title opened before the ending's end card showed"
	kill -0 "$pid" 2> /dev/null || fail "the program ended during the ending"
done
[ -z "${TAVRIN_WHOLERUN_SHOTS:-}" ] || cp "$home/picture.ppm" "$TAVRIN_WHOLERUN_SHOTS/ending.ppm"
await "Title screen opened" 2 "the ending did not end at the title"

# Play on the title: the save screen, slot1's summary beside it, pictured once the screen says it takes
# input (its fade-in over). The slot's preview walks there, so the picture never stands still.
title_buttons
title_play
shot_or_fail "$home/slots.ppm"
[ -z "${TAVRIN_WHOLERUN_SHOTS:-}" ] || cp "$home/slots.ppm" "$TAVRIN_WHOLERUN_SHOTS/slots.ppm"
alt_f4
code=$?
[ "$code" = 0 ] || fail "Alt+F4 ended the program with $code"

TAVRIN_PROGRESSION_HOME="$home" "$tests" --gtest_filter='ProgressionRun.*' > "$home/save.txt" 2>&1 ||
	fail "the save check failed: $(cat "$home/save.txt")"
saved=$(sed -n 's/^Saved run: live .* persistent .* streak \(.*\) playtime .* runended \(.*\) success \(.*\)$/\1 \2 \3/p' "$home/save.txt")
[ "$saved" = "1 1 true" ] || fail "the slot's save after the won run reads (streak, RunEnded, won): $saved"
playtime=$(sed -n 's/^Saved run: .* playtime \([0-9.]*\) runended .*/\1/p' "$home/save.txt")
awk -v t="$playtime" 'BEGIN { exit !(t > 0) }' || fail "the won run's play time is \"$playtime\""
summary=$(sed -n 's/^Summary: //p' "$home/save.txt")
[ "$summary" = "valid true streak 1 playtime $playtime" ] || fail "the slot's summary reads: $summary"
echo "check_wholerun: title, City, Wilderness, ending, title in $(($(date +%s) - started)) s; slot1: streak 1, one won run, play time $playtime s"
exit 0
