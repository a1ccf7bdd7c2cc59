#!/bin/sh
# A newcomer's first run of the program as shipped, driven through the X server with xdotool: a fresh
# per-user folder, the disk audio driver writing into the temporary folder. The maker-logo splash
# lasts its five seconds, the intro follows, the title opens with its theme (the audio written while
# the title shows is not silence); Return passes the title's prompt, Play opens the save screen, where
# Down selects slot 2 and Right twice the third character (Grackle), and Return starts a run in that
# slot in the City room behind its title card and level intro, the arrows and Space move the player: Right held walks it out of the first room's right edge, the view scrolls to room (1, 0) in
# 0.512 s of game time and that room's entities are built (the run is a generated level: its seed is
# logged, it starts in the "Intro" set piece, the next board spawns its opportunities once); Space
# lifts it; Alt+F4 ends the run, which writes slot 2's "defaultsave" holding the persistent package
# alone (no other slot has a save), and the program exits with 0. Keyboard focus is one per display, so the run holds the lock file it is given.
# A second start on the same per-user folder: the prompt, Play, Down, C (delete slot 2?), Return (yes),
# Return (a new run in the emptied slot), Alt+F4: the slot's summary then holds one lost run (streak -1),
# not the deleted one's too.
# Usage: check_newcomer.sh program lockfile savecheck summarycheck
#   savecheck: the flow tests' executable, whose NewcomerSave case reads the save the run leaves;
#   summarycheck: the progression tests' executable, whose ProgressionRun case reads a slot's summary.
set -u
program=$1
lock=$2
savecheck=$3
summarycheck=$4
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
# The audio device's output: 44100 frames a second of two 16-bit samples.
audio_rate=176400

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

# The theme plays under the title: what the audio device writes from now on is not silence within
# its first five seconds of output, however long the device takes to write them.
written=$(wc -c < "$audio" 2> /dev/null || echo 0)
until sounds "$written"; do
	[ "$(wc -c < "$audio")" -lt $((written + 5 * audio_rate)) ] || fail "the title's audio output is silent"
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the title's audio was heard"
	sleep 0.1
done

focus_window
# One xdotool process sends each key down and up, so the tap lasts what it says on a busy machine; each
# step waits for the program's own line before the next key.
title_buttons
title_play
xdotool keydown Down sleep 0.1 keyup Down
await "Three slot: slot 2" 1 "Down on the save screen did not select slot 2"
xdotool keydown Right sleep 0.1 keyup Right
await "Three slot: character XK_Starling (Playable).ndd" 1 "Right on the save screen did not change the character"
xdotool keydown Right sleep 0.1 keyup Right
await "Three slot: character XK_Grackle (Playable).ndd" 1 "a second Right did not select the third character"
xdotool keydown Return sleep 0.1 keyup Return
await_text "New game: map " "Return on the save screen did not start a run"
started=$(line "New game: ")
case "$started" in
"New game: map City, room (0, 0), "*) ;;
*) fail "the run did not start in the City room: $started" ;;
esac
# The title's menu closes, then the run's frames go on.
await Unpausing 1 "the run did not resume the game"
# The level opens with its title card (2.8 s over a hidden room) and the level intro (0.65 s of fade-in),
# whose end builds the rest of the room (the Intro's narrator spawned) and shows the player: the keys
# walk it from then on, once a screenshot finds its tunic (Grackle's purple).
await_text "Region [0, 1) x [0, 1) spawned" "the level intro never built the room"
opened=$(stamp "New game: map ")
built=$(stamp "Region \[0, 1) x \[0, 1) spawned")
awk -v a="$opened" -v b="$built" 'BEGIN { exit !(b - a >= 3.4) }' ||
	fail "the room was built at $built, $opened the run began: not after the card and the intro"
# The title's theme stopped with Play; the room's tune started 0.35 s after the card's music came
# back (at 2.15 s), so what the audio device writes from now on is not silence.
written=$(wc -c < "$audio" 2> /dev/null || echo 0)
until sounds "$written"; do
	[ "$(wc -c < "$audio")" -lt $((written + 5 * audio_rate)) ] || fail "the room's tune is silent"
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the room's tune was heard"
	sleep 0.1
done
until shot_or_fail "$home/tunic.ppm" && [ -n "$(python3 "$(dirname "$0")/xpixels.py" box "$home/tunic.ppm" grackle 2> /dev/null)" ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the player was shown"
done
# Right held: the player walks from its start under the blocks to the right edge (128 pixels at
# Grackle's foot speed of 72 a second). The key goes up once the scroll has begun, so the player stays
# on the brick at the entered room's left side.
xdotool keydown Right
await_text "Room change to room (1, 0): " "holding Right did not take the player out of room (0, 0)"
xdotool keyup Right
await_text "Room change: room (1, 0) after " "the scroll to room (1, 0) did not end"
# The scroll is planned at one room along x at TransitionSpeed 1, 0.512 s.
planned=$(line "Room change to room (1, 0): ")
[ "$planned" = "Room change to room (1, 0): 0.5120 s" ] || fail "the scroll was not planned at 0.512 s: $planned"
changed=$(line "Room change: room (1, 0) after ")
# "... after <seconds> s, <count> entities of the room built": the scroll's length in game time, which
# ends in the frame that reaches 0.512 s (that frame's time of slack: up to 0.3 s on a loaded machine);
# the room's crate is among its entities.
set -- $(echo "$changed" | sed -n 's/.* after \([0-9.]*\) s, \([0-9]*\) entities .*/\1 \2/p')
[ $# = 2 ] || fail "the end of the scroll is not in the log: $changed"
awk -v t="$1" 'BEGIN { exit !(t >= 0.511 && t <= 0.812) }' ||
	fail "the scroll to room (1, 0) took $1 s of game time, not 0.512 s"
[ "$2" -ge 1 ] || fail "room (1, 0)'s entities were not built: $changed"
# The run is a generated level: its seed is logged, it began in the "Intro" set piece (one room, whose
# narrator was spawned), and the board entered next spawned its opportunities once.
grep -q -E '^[0-9.]+: #### Generation seed is 0x[0-9a-f]{8}\.' "$log" || fail "the new game logged no generation seed"
[ "$(tr -d '\r' < "$log" | grep -c '^[0-9.]*: Region \[0, 1) x \[0, 1) spawned 1 of its 1 opportunities')" = 1 ] ||
	fail "the Intro's narrator was not spawned once"
[ "$(tr -d '\r' < "$log" | grep -c '^[0-9.]*: Region \[1, ')" = 1 ] || fail "the next board did not spawn once"
scroll_from=$(stamp 'Room change to room (1, 0): ')
scroll_to=$(stamp 'Room change: room (1, 0) after ')
# The log's stamps are the frames' times: the scroll's first frame counts its whole time, which may
# begin before the frame's stamp, so the stamps lie at least the scroll's length less one frame apart
# (up to 0.3 s on a loaded machine), and never as close as a cut.
awk -v a="$scroll_from" -v b="$scroll_to" -v t="$1" 'BEGIN { exit !(b - a >= t - 0.3 && b - a >= 0.2) }' ||
	fail "the scroll began at $scroll_from and ended at $scroll_to after $1 s of game time: not a scroll of half a second"
# The player stands once the scroll is drawn: two screenshots in a row find its tunic in one place (the
# room's spawned figures may walk, so the whole picture need not stand still). Space then goes down,
# and once a screenshot shows the tunic risen Alt+F4 goes while Space is pressed again and again (one
# press is one jump), so the run ends with the player in the air.
tunic() { shot_or_fail "$home/tunic.ppm" && python3 "$(dirname "$0")/xpixels.py" box "$home/tunic.ppm" grackle 2> /dev/null; }
standing=
previous=x
while [ -z "$standing" ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the player stood in room (1, 0)"
	now=$(tunic)
	[ -n "$now" ] && [ "$now" = "$previous" ] && standing=$now
	previous=$now
done
# A press is one jump: Space is pressed again and again, so each landing jumps again, until a
# screenshot catches the rise.
(while kill -0 "$pid" 2> /dev/null; do xdotool keydown space sleep 0.05 keyup space; sleep 0.05; done) &
tapper=$!
set -- $standing
while :; do
	kill -0 "$pid" 2> /dev/null || { kill "$tapper"; fail "the program ended while Space was pressed"; }
	[ "$(count 'Death card: the player died')" = 0 ] || { kill "$tapper"; fail "the player died in room (1, 0) while Space was pressed"; }
	now=$(tunic)
	[ -n "$now" ] && set -- $standing $now && [ "$6" -lt $(($2 - 2)) ] && break
	set -- $standing
done
# Then the taps stop and the player lands: two screenshots in a row find its tunic in one place (a
# jump lasts 0.6 s of game time, longer by the clock on a loaded machine). A fresh press starts the
# jump that Alt+F4 ends in the air.
kill "$tapper"
wait "$tapper"
xdotool keyup space
landed=
previous=x
while [ -z "$landed" ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the player landed"
	[ "$(count 'Death card: the player died')" = 0 ] || fail "the player died in room (1, 0) before it landed"
	now=$(tunic)
	[ -n "$now" ] && [ "$now" = "$previous" ] && landed=$now
	previous=$now
done
xdotool keydown space sleep 0.1
alt_f4
code=$?
xdotool keyup space
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
ended=$(line "Run abandoned: ")
[ -n "$ended" ] || fail "Alt+F4 did not end the run as abandoned"
case "$ended" in
"Run abandoned: map City, room (1, 0), "*) ;;
*) fail "the run did not end in the room the player walked into: $ended" ;;
esac
# "... player at (x, y)": Space lifted y (y grows downward) above the floor the run started on, which
# runs on at the same height into room (1, 0).
at() { echo "$1" | sed -n 's/.*player at (\([-0-9.]*\), \([-0-9.]*\))$/\1 \2/p'; }
set -- $(at "$started") $(at "$ended")
[ $# = 4 ] || fail "the player's places are not in the log: $started / $ended"
awk -v y0="$2" -v y1="$4" 'BEGIN { exit !(y1 < y0 - 1) }' ||
	fail "Space did not lift the player: $started / $ended"
save="$base/Saves/slot2/defaultsave/packages.nsd"
[ -f "$save" ] || fail "no default save was written in slot 2"
for other in slot1 slot3; do
	[ -e "$base/Saves/$other/defaultsave/packages.nsd" ] && fail "$other has a save, though the run played in slot 2"
done
TAVRIN_NEWCOMER_SAVE="$save" "$savecheck" --gtest_filter='NewcomerSave.*' > "$home/savecheck.txt" 2>&1 ||
	fail "the default save: $(cat "$home/savecheck.txt")"
grep -q '\[  PASSED  \] 1 test' "$home/savecheck.txt" || fail "the save check did not run: $(cat "$home/savecheck.txt")"

# The second start: slot 2 deleted on the save screen, then a new run there.
launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 200 "$program" > "$home/stdout2.txt" 2>&1
await_window
await "Title screen opened" 1 "the second start never reached the title"
focus_window
title_buttons
title_play
xdotool keydown Down sleep 0.1 keyup Down
await "Three slot: slot 2" 1 "Down on the second start's save screen did not select slot 2"
xdotool keydown c sleep 0.1 keyup c
await "Three slot: delete?" 1 "C on the used slot 2 did not ask to delete it"
xdotool keydown Return sleep 0.1 keyup Return
await "Three slot: slot 2 deleted" 1 "Return did not delete slot 2"
[ -e "$base/Saves/slot2/defaultsave/packages.nsd" ] && fail "slot 2's save is still on disk after the deletion"
xdotool keydown Return sleep 0.1 keyup Return
await_text "New game: map " "Return on the emptied slot did not start a run"
case "$(line 'New run in profile ')" in
"New run in profile slot2: no usable save, 0 legacy option(s)") ;;
*) fail "the run in the emptied slot did not start afresh: $(line 'New run in profile ')" ;;
esac
await_text "spawned 1 of its 1 opportunities" "the second run's level intro never built the room"
alt_f4
code=$?
[ "$code" = 0 ] || fail "the second run ended by Alt+F4 exited with $code"
TAVRIN_PROGRESSION_HOME="$home" TAVRIN_PROGRESSION_PROFILE=slot2 "$summarycheck" --gtest_filter='ProgressionRun.*' \
	> "$home/summary.txt" 2>&1 || fail "the summary check failed: $(cat "$home/summary.txt")"
summary=$(sed -n 's/^Summary: //p' "$home/summary.txt")
case "$summary" in
"valid true streak -1 "*) ;;
*) fail "slot 2's summary after the deletion and one more lost run reads: $summary" ;;
esac
exit 0
