#!/bin/sh
# A new run whose level cannot be generated, driven through the X server with xdotool: the program is
# copied with the City's prefab library beside it as the Wilderness's (a loose file in the program's
# folder replaces the packed one), so no boss and miniboss choice fits the two maps. From the title's
# prompt, Play and Return on the save screen start a run: the log names the refusal in a "Dev Error: "
# line, the game goes back to the title with a message box saying why, Return dismisses the box and the
# title's prompt takes input again; Alt+F4 ends the program with 0.
# Usage: check_refusedrun.sh program lockfile library
#   library: the City's prefab library as the build wrote it (generated/prefabs/XP_City.map).
set -u
program=$1
lock=$2
library=$3

fail() { echo "check_refusedrun: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }

. "$(dirname "$0")/xdrive.sh"

fresh_home
mkdir "$home/program"
cp "$program" "$(dirname "$program")"/*.npk "$home/program/" || fail "the program and its packs could not be copied"
cp "$library" "$home/program/XP_Wilderness.map" || fail "no library $library"

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 240 "$home/program/$(basename "$program")" \
	> "$home/stdout.txt" 2>&1
await_window
await "Title screen opened" 1 "the title screen never opened"
focus_window
title_new_run
await_text "Dev Error: Session planning: no choice of bosses and minibosses fits" "the refused session was not named"
await_text "New game: The level cannot be generated: the set pieces of the maps" "the run did not end with the refusal"
count "New run in profile slot1.*" | grep -q '^0$' || fail "a run started all the same"
prompts=$(count "Title screen takes input: prompt")
# The message box stands over the title until Return dismisses it; the title's prompt takes input again.
settle "$home/box.ppm"
[ "$(count "Title screen takes input: prompt")" -eq "$prompts" ] || fail "the title took input under the message box"
xdotool keydown Return sleep 0.1 keyup Return
await "Title screen takes input: prompt" $((prompts + 1)) "the title did not take input after the message box"
alt_f4
status=$?
[ "$status" -eq 0 ] || fail "the program ended with $status"
echo "check_refusedrun: the refused run went back to the title with its message"
