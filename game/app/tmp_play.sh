#!/bin/sh
set -u
program=$1
home=$(mktemp -d)
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
mkdir -p "$base/Config"
printf 'DoLogging: true\nShowInitWarnings: false\n' > "$base/Config/Config.ini"
fail() { echo "play: $*"; exit 1; }
. "$(dirname "$0")/xdrive.sh"
launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout 200 "$program" > /tmp/asan_play.txt 2>&1
await_window
await "Title screen takes input: prompt" 1 "no prompt"
xdotool windowfocus --sync "$window"
title_buttons
title_play
xdotool keydown Return sleep 0.1 keyup Return
await_text "spawned 1 of its 1 opportunities" "no room"
kill $pid
