#!/bin/sh
# What a run leaves for the next, across restarts of the program as shipped (a fresh per-user folder,
# SDL's dummy audio driver, keys sent with xdotool). Two runs, each started from the title (its prompt, Play, slot 1),
# played for two seconds after the level's title card and intro and ended by Alt+F4: the first leaves
# "Saves/slot1/defaultsave" holding only the persistent package in both sets, a streak of -1, a play
# time of at least one second and at most the run's length, and the previous run's "RunEnded" once, lost; the second run starts from that save
# (its player offered the legacy option of the lost run) and leaves a streak of -2, a longer play time
# and "RunEnded" once again. A third process then reads the slot's summary: streak -2 and that play time.
# Usage: check_progression.sh program lockfile progression_tests
set -u
program=$1
lock=$2
tests=$3

fail() { echo "check_progression: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }

. "$(dirname "$0")/xdrive.sh"
fresh_home

# The time stamp of the first log line that holds the text after its stamp.
stamp() { tr -d '\r' < "$log" | grep -m 1 "^[0-9.]*: .*$1" | cut -d: -f1; }
# The last log line that starts with the text after its stamp, without the stamp.
line() { tr -d '\r' < "$log" | grep "^[0-9.]*: $1" | tail -n 1 | cut -d' ' -f2-; }

exec 9> "$lock"
flock 9

# One run: the title, its prompt, Play and the first slot, two seconds of play, Alt+F4. Sets length, the
# run's seconds by the log.
play_run() {
	# The play time counts once the level's title card and intro are over, when the room is built.
	run_to_first_room "$program"
	await Unpausing 1 "the run did not resume the game"
	sleep 2
	alt_f4
	code=$?
	[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
	[ -n "$(line 'Run abandoned: ')" ] || fail "Alt+F4 did not end the run as abandoned"
	length=$(awk -v a="$(stamp 'New game: map ')" -v b="$(stamp 'Run abandoned: ')" 'BEGIN { print b - a }')
}

# The saved run as the progression tests read it: sets live, persistent, streak, playtime, runended, success.
read_save() {
	TAVRIN_PROGRESSION_HOME="$home" "$tests" --gtest_filter='ProgressionRun.*' > "$home/save.txt" 2>&1 ||
		fail "the save check failed: $(cat "$home/save.txt")"
	set -- $(sed -n 's/^Saved run: live \(.*\) persistent \(.*\) streak \(.*\) playtime \(.*\) runended \(.*\) success \(.*\)$/\1 \2 \3 \4 \5 \6/p' "$home/save.txt")
	[ $# = 6 ] || fail "the save check printed no saved run: $(cat "$home/save.txt")"
	live=$1 persistent=$2 streak=$3 playtime=$4 runended=$5 success=$6
}

play_run
first_length=$length
[ -f "$base/Saves/slot1/defaultsave/packages.nsd" ] || fail "the run wrote no slot1 default save"
case "$(line 'New run in profile ')" in
"New run in profile slot1: no usable save, 0 legacy option(s)") ;;
*) fail "the first run did not start afresh in slot1: $(line 'New run in profile ')" ;;
esac
read_save
[ "$live" = 0x80000007 ] && [ "$persistent" = 0x80000007 ] ||
	fail "the first save holds more than the persistent package: live $live, persistent $persistent"
[ "$streak" = -1 ] || fail "the first run's streak is $streak, not -1"
[ "$runended" = 1 ] && [ "$success" = false ] || fail "the first run's RunEnded is $runended, won $success"
awk -v t="$playtime" -v l="$first_length" 'BEGIN { exit !(t >= 1 && t <= l) }' ||
	fail "the first run's play time $playtime s is not between 1 s and its $first_length s"
first_playtime=$playtime
echo "first run: streak $streak, play time $playtime s of $first_length s, RunEnded $runended (won $success)"

play_run
case "$(line 'New run in profile ')" in
"New run in profile slot1: the previous runs' save loaded, 1 legacy option(s)") ;;
*) fail "the second run did not start from the first one's save: $(line 'New run in profile ')" ;;
esac
read_save
[ "$streak" = -2 ] || fail "the second run's streak is $streak, not -2"
[ "$runended" = 1 ] && [ "$success" = false ] || fail "the second run's RunEnded is $runended, won $success"
awk -v a="$first_playtime" -v b="$playtime" -v l="$length" 'BEGIN { exit !(b >= a + 1 && b <= a + l) }' ||
	fail "the play time went from $first_playtime s to $playtime s over a run of $length s"
echo "second run: streak $streak, play time $playtime s, RunEnded $runended (won $success)"

summary=$(sed -n 's/^Summary: //p' "$home/save.txt")
[ "$summary" = "valid true streak -2 playtime $playtime" ] || fail "the slot's summary reads: $summary"
echo "summary: $summary"
exit 0
