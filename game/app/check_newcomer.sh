#!/bin/sh
# A newcomer's first run of the program as shipped, driven through the X server with xdotool: a fresh
# per-user folder, the disk audio driver writing into the temporary folder. The maker-logo splash
# lasts its five seconds, the intro follows, the title opens with its theme (the audio written while
# the title shows is not silence); Return starts a run in the City room, the arrows and Space move the
# player; Alt+F4 ends the run, which writes "defaultsave" holding the persistent package alone, and
# the program exits with 0. Keyboard focus is one per display, so the run holds the input tests' lock.
# Walking out of the first room is not driven here: at the player's foot speed the walk to City's right
# edge takes longer than a run should, and the room change has tests of its own.
# Usage: check_newcomer.sh program lockfile savecheck
#   savecheck: the flow tests' executable, whose NewcomerSave case reads the save the run leaves.
set -u
program=$1
lock=$2
savecheck=$3
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
audio="$home/audio.raw"
mkdir -p "$base/Config"
printf 'DoLogging: true\nShowInitWarnings: false\n' > "$base/Config/Config.ini"

fail() { echo "check_newcomer: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }

. "$(dirname "$0")/xdrive.sh"

# The time stamp of the first log line that holds the text after its stamp.
stamp() { tr -d '\r' < "$log" | grep -m 1 "^[0-9.]*: .*$1" | cut -d: -f1; }
# The last log line that starts with the text after its stamp, without the stamp.
line() { tr -d '\r' < "$log" | grep "^[0-9.]*: $1" | tail -n 1 | cut -d' ' -f2-; }
# Whether the audio file holds a byte other than zero after its first skip bytes.
sounds() { [ "$(tail -c +"$(($1 + 1))" "$audio" | tr -d '\000' | head -c 64 | wc -c)" -gt 0 ]; }
hold() { xdotool keydown "$1" && sleep "$2" && xdotool keyup "$1" && sleep 0.2; }

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" timeout 240 "$program" \
	> "$home/stdout.txt" 2>&1
await_window
await "Title screen opened" 1 "the title screen never opened"
start=$(stamp 'Startup throttling threshold reached')
intro=$(stamp 'End of the intro')
title=$(stamp 'Title screen opened')
[ -n "$start" ] && [ -n "$intro" ] || fail "the log misses the start of the frames or the intro"
# The splash runs from the first frames; the intro starts when its five seconds are over, and the
# title once the intro has run.
awk -v a="$start" -v b="$intro" -v c="$title" 'BEGIN { exit !(b - a >= 4.9 && c > b) }' ||
	fail "splash from $start, intro at $intro, title at $title: not five seconds of splash, then the intro"

# The theme plays under the title: what the audio device writes from now on is not silence.
written=$(wc -c < "$audio" 2> /dev/null || echo 0)
tries=0
until sounds "$written"; do
	tries=$((tries + 1))
	[ "$tries" -lt 50 ] || fail "the title's audio output is silent"
	sleep 0.1
done

xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
hold Return 0.2
await_text "New game: map " "Return on the title did not start a run"
started=$(line "New game: ")
case "$started" in
"New game: map City, room (0, 0), "*) ;;
*) fail "the run did not start in the City room: $started" ;;
esac
sleep 1
hold Right 2
# Alt+F4 while Space is still held: the held jump keeps the player off the floor, so the run ends with
# the player in the air.
xdotool keydown space && sleep 0.8 && xdotool keydown alt keydown F4 && sleep 0.3 && xdotool keyup F4 keyup alt keyup space
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
ended=$(line "Run abandoned: ")
[ -n "$ended" ] || fail "Alt+F4 did not end the run as abandoned"
# "... player at (x, y)": the arrow moved x to the right, Space lifted y (y grows downward).
at() { echo "$1" | sed -n 's/.*player at (\([-0-9.]*\), \([-0-9.]*\))$/\1 \2/p'; }
set -- $(at "$started") $(at "$ended")
[ $# = 4 ] || fail "the player's places are not in the log: $started / $ended"
awk -v x0="$1" -v y0="$2" -v x1="$3" -v y1="$4" 'BEGIN { exit !(x1 > x0 + 1 && y1 < y0 - 1) }' ||
	fail "the Right arrow and Space did not move the player: $started / $ended"
save="$base/Saves/etc/defaultsave/packages.nsd"
[ -f "$save" ] || fail "no default save was written"
TAVRIN_NEWCOMER_SAVE="$save" "$savecheck" --gtest_filter='NewcomerSave.*' > "$home/savecheck.txt" 2>&1 ||
	fail "the default save: $(cat "$home/savecheck.txt")"
grep -q '\[  PASSED  \] 1 test' "$home/savecheck.txt" || fail "the save check did not run: $(cat "$home/savecheck.txt")"
exit 0
