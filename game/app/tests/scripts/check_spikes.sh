#!/bin/sh
# Spikes kill the player, with real keys: the program as shipped, a fresh per-user folder, keys sent
# through the X server, SDL's disk audio driver writing what the mixer mixes into a file. The quick start
# enters room (2, 0) of the movement fixture campaign's map "Yard" (cooked beside the movement scene
# tests, laid beside a copy of the program); Right is held until the log says the death card started:
# the player walked into the wall of horizontal spikes. The audio written from the press of Right to
# half a second after the card began must not be silent (the room has no music: what sounds is the
# death fanfare), and the lost run then ends at the title. Every wait is on the program (its log, the
# bytes its audio device wrote), never a fixed time. Keyboard focus is one per display, so the run holds
# the lock file it is given.
# Usage: check_spikes.sh program fixturefolder lockfile
set -u
program=$1
fixtures=$2
lock=$3
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
audio="$home/audio.raw"
mkdir -p "$base/Config"
printf 'DoLogging: true\nShowInitWarnings: false\n' > "$base/Config/Config.ini"

fail() {
	xdotool keyup Right 2> /dev/null
	echo "check_spikes: $*" >&2
	[ -f "$log" ] && cat "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"

copy_with_moves_fixture "$program" "$fixtures"

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" timeout 240 \
	"$copy" QuickStart XP_Moves.xdd Yard 2 0 > "$home/stdout.txt" 2>&1
await_window
await_text "Quick start: map Yard, room (2, 0)" "the quick start did not enter Yard's room (2, 0)"
focus_window
from=$(wc -c < "$audio")
xdotool keydown Right
await "Death card: the player died" 1 "holding Right never killed the player on Yard's spikes"
xdotool keyup Right
# The device writes 16-bit stereo frames at 44100 a second: half a second more after the card began.
want=$(($(wc -c < "$audio") + 44100 * 2))
until [ "$(wc -c < "$audio")" -ge "$want" ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the death's audio was written"
	sleep 0.1
done
tail -c +$((from + 1)) "$audio" | head -c $((want - from)) > "$home/death.raw"
peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$home/death.raw" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }')
[ -n "$peak" ] || fail "sox measured no peak level"
awk -v p="$peak" 'BEGIN { exit !(p > -40) }' || fail "the death was silent (peak $peak dBFS): no fanfare"
await "Title screen opened" 1 "the death card did not end the run at the title"
kill "$pid"
wait "$pid" 2> /dev/null
echo "check_spikes: the spikes killed the player, the fanfare peaked at $peak dBFS and the title opened"
exit 0
