#!/bin/sh
# The title theme's level at the default volumes, through the program's own mixer: the program as
# shipped with a fresh per-user folder (so "Config.ini" holds the default volumes) and SDL's disk audio
# driver writing what the mixer mixes into a file. Once the title has opened, the run goes on until the
# file holds ten seconds more (two turns of the theme), then ends; sox measures the peak of what was
# written while the title showed. A normal level peaks near -6 dBFS: the check wants -11 to -4 dBFS.
# Every wait is on the program (its log, the bytes its audio device wrote), never a fixed time.
# Usage: check_theme_level.sh program
set -u
program=$1
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
audio="$home/audio.raw"
mkdir -p "$base/Config"
# The splashes and the story intro run through at once ("QuickStart"); the title opens with its fade.
printf 'DoLogging: true\nShowInitWarnings: false\nQuickStart: true\n' > "$base/Config/Config.ini"

fail() { echo "check_theme_level: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }

. "$(dirname "$0")/xdrive.sh"

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" timeout 240 "$program" \
	> "$home/stdout.txt" 2>&1
until [ -f "$log" ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before it began its log"
	sleep 0.1
done
await "Title screen opened" 1 "the title screen never opened"
# The device writes 16-bit stereo frames at 44100 a second.
from=$(wc -c < "$audio")
want=$((from + 10 * 44100 * 4))
until [ "$(wc -c < "$audio")" -ge "$want" ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before ten seconds of the title's audio were written"
	sleep 0.2
done
kill "$pid"
wait "$pid" 2> /dev/null
tail -c +$((from + 1)) "$audio" | head -c $((want - from)) > "$home/title.raw"
peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$home/title.raw" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }')
[ -n "$peak" ] || fail "sox measured no peak level"
awk -v p="$peak" 'BEGIN { exit !(p >= -11 && p <= -4) }' ||
	fail "the title theme peaks at $peak dBFS at the default volumes, not within -11 to -4 dBFS"
echo "check_theme_level: the title theme peaks at $peak dBFS at the default volumes"
exit 0
