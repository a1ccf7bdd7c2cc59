#!/bin/sh
# Demo mode in the program as shipped (a fresh per-user folder with "DemoMode: true", SDL's dummy audio
# driver, keys sent with xdotool): the title's buttons go back to the prompt by themselves after 20.1 s
# (the title's own count, and the log's clock);
# Play starts the demonstration run, whose level's room is built and shown without an error; then, with
# no key pressed, the idle watchdog opens its prompt after 45 s of play and the prompt's countdown brings
# the game back to the title. Every wait is on the program (its log, its window's pixels), never a fixed
# time.
# Usage: check_demo.sh program
set -u
program=$1

fail() {
	echo "check_demo: $*" >&2
	[ -f "$log" ] && tail -n 60 "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"
fresh_home
printf 'DemoMode: true\n' >> "$base/Config/Config.ini"

# The time stamp of the last log line that holds the text after its stamp.
stamp() { tr -d '\r' < "$log" | grep "^[0-9.]*: .*$1" | tail -n 1 | cut -d: -f1; }
# Whether b - a (two stamps) is at least the seconds given.
at_least() { awk -v a="$1" -v b="$2" -v s="$3" 'BEGIN { exit !(b - a >= s) }'; }

# Prints the share (in percent) of the game picture's pixels that are not dark: the level's walls and
# floor fill most of it, a black screen none.
cat > "$home/lit.py" << 'PY'
import sys
from xpixels import load

w, h, px = load(sys.argv[1])
left = max(0, (w - h * 4 // 3) // 2)
right = min(w, left + h * 4 // 3)
lit = total = 0
for y in range(0, h, 4):
    for x in range(left, right, 4):
        i = 3 * (w * y + x)
        total += 1
        lit += 1 if max(px[i], px[i + 1], px[i + 2]) > 60 else 0
print(100 * lit // max(total, 1))
PY

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 300 "$program" > "$home/stdout.txt" 2>&1
await_window
await "Title screen opened" 1 "the title screen never opened"
focus_window

# The buttons, then nothing: the prompt comes back by itself.
title_buttons
await "Title screen takes input: prompt" 2 "the title's buttons never went back to the prompt"
# The 20.1 s count runs on the game's clock from the buttons' half-second slide in, as the title says
# when it goes back; the prompt then takes input after the half-second slide back. On the log's stamps
# the two lines "takes input" stand 20.1 s apart less the slide's last frame, which on a loaded machine
# lasts half a second or more: a second's slack still tells a count from the wrong moment or at the
# wrong pace.
idle=$(tr -d '\r' < "$log" | sed -n 's/^[0-9.]*: Title screen idle: no input at the buttons for \([0-9.]*\) s; back to the prompt$/\1/p' | head -n 1)
[ -n "$idle" ] || fail "the title went back to its prompt without saying it stood idle"
awk -v t="$idle" 'BEGIN { exit !(t >= 20.1) }' || fail "the title went back to its prompt after $idle s at its buttons, before 20.1 s"
at_least "$(stamp 'Title screen takes input: buttons')" "$(stamp 'Title screen takes input: prompt')" 19.1 ||
	fail "the title went back to its prompt before 20.1 s by the log's clock"

# Play: the demonstration run. Its title card, then the level intro builds the room.
title_buttons
xdotool keydown Return sleep 0.1 keyup Return
await_text "#### Generation seed is" "Play in demo mode planned no level"
await_text "spawned 1 of its 1 opportunities" "the demonstration run's level intro never built the room"
grep -q 'Dev Error' "$log" && fail "the demonstration run logged an error: $(grep 'Dev Error' "$log" | head -n 1)"
settle "$home/level.ppm"
lit=$(python3 "$home/lit.py" "$home/level.ppm")
[ "$lit" -ge 40 ] || fail "the demonstration run's level does not show: $lit% of the picture is lit"
echo "the demonstration run shows its level ($lit% of the picture lit)"

# No key from here on: the watchdog's prompt after 45 s of play, then its countdown to the title.
await_text "Demo idle: no input for " "the idle watchdog never opened its prompt"
idle=$(tr -d '\r' < "$log" | sed -n 's/^[0-9.]*: Demo idle: no input for \([0-9.]*\) s; the idle prompt opens$/\1/p' | head -n 1)
[ -n "$idle" ] || fail "the prompt opened while a menu was open: $(grep 'Demo idle: no input' "$log")"
# The limit is strict (past 45 s); the line rounds the time to hundredths.
awk -v t="$idle" 'BEGIN { exit !(t >= 45) }' || fail "the idle prompt opened after $idle s of play"
await_text "Demo idle: the prompt ran out; back to the title" "the idle prompt never ran out"
await "Title screen opened" 2 "the idle prompt's end did not open the title"
# The prompt counts its 15.99 s down by the frames' lengths, so on the log's clock its two lines stand
# 15.99 s apart plus however much of the last frame the count did not need: a frame boundary can fall
# a ten-thousandth of a second past the count's end. The stamps are rounded to a ten-thousandth from a
# single-precision clock and the count is single precision too, so the two lines may read a little
# short of 15.99 s: 5 ms of slack (less than a frame drawn by software, so a count that also took the
# frame it opened in still fails).
at_least "$(stamp 'Demo idle: no input for ')" "$(stamp 'Demo idle: the prompt ran out')" 15.985 ||
	fail "the idle prompt ran out before its 15.99 s"
echo "the idle prompt opened after $idle s without input and returned to the title"
kill "$pid" 2> /dev/null
wait "$pid" 2> /dev/null
exit 0
