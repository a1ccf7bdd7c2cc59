#!/usr/bin/env bash
# Makes the README's pictures from the program as built: the title with its buttons, a room of a
# generated level with the HUD and an enemy, and such a room through the television picture. Each is
# taken from the program's own window on a virtual X server of its own (keys sent with xdotool where
# it needs any) and written as a PNG into the folder given, halved to 640 x 360 by dropping every
# other pixel, so the game's pixels stay sharp, in at most 256 colours. Every wait is on the program
# (its log, its window's pixels), never a fixed time.
# Usage: tools/screenshots.sh [PROGRAM [FOLDER]]  (by default build/tavrin and docs/images)
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$root/build/tavrin}")
out=$(realpath -m "${2:-$root/docs/images}")
[ -x "$program" ] || { echo "screenshots: no program at $program (build the target tavrin)" >&2; exit 1; }
command -v xdotool > /dev/null && command -v convert > /dev/null ||
	{ echo "screenshots: needs xdotool and ImageMagick (bash tools/deps.sh installs them)" >&2; exit 1; }
mkdir -p "$out"

# On a display of its own, so no other window takes the keys.
if [ -z "${TAVRIN_SCREENSHOTS_DISPLAY:-}" ]; then
	exec env TAVRIN_SCREENSHOTS_DISPLAY=1 LIBGL_ALWAYS_SOFTWARE=1 \
		bash "$root/tools/own-display.sh" 1280x720x24 bash "$0" "$program" "$out"
fi

fail() { echo "screenshots: $*" >&2; [ -f "${log:-}" ] && tail -n 30 "$log" >&2; exit 1; }
# The key-driven checks' helpers: launch, await, await_text, settle, shot_or_fail, title_buttons.
. "$root/game/app/tests/scripts/xdrive.sh"

# A screenshot into the PNG named, halved, in at most 256 colours (the television's picture has more,
# and keeps its look in these at a third of the size).
write_png() {
	convert "$1" -sample 50% +dither -colors 256 -strip -define png:compression-level=9 "$out/$2" ||
		fail "could not write $out/$2"
	echo "screenshots: $out/$2"
}

# The window's picture, once it stands still, into the PNG named.
keep() {
	settle "$home/keep.ppm"
	write_png "$home/keep.ppm" "$1"
}

# Starts the program with the arguments given on a fresh per-user folder whose "Config.ini" adds the
# lines given; waits for its window and gives it the keyboard focus.
start() {
	lines=$1
	shift
	[ -z "${home:-}" ] || rm -rf "$home"
	fresh_home
	printf "$lines" >> "$base/Config/Config.ini"
	launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 120 "$program" "$@" > "$home/stdout.txt" 2>&1
	await_window
	xdotool mousemove 0 0
	focus_window
}

# Ends the program started last.
stop() {
	kill "$pid" 2> /dev/null
	wait "$pid" 2> /dev/null
}

# The room of a generated level: the quick start lays out a level of the shipped campaign with the
# City's miniboss room (prefab cell (2, 16) of its library) in it and starts there. Once the room's
# tune plays and its fade-in has brought the picture up, the HUD, the player and the miniboss show.
generated_room() {
	start "$1" QuickStart "XP_Tavrin Prefabs.xdd" City 2 32 useprefab
	await_text "Music started: " "the quick start never entered the room"
	shot_or_fail "$home/room.ppm"
	until [ "$(convert "$home/room.ppm" -format '%[fx:mean > 0.15 ? 1 : 0]' info:)" = 1 ]; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended before the room showed"
		sleep 0.1
		shot_or_fail "$home/room.ppm"
	done
	write_png "$home/room.ppm" "$2"
	stop
}

# The title with its buttons, on the default picture.
start ""
await "Title screen opened" 1 "the title screen never opened"
title_buttons
keep title.png
stop

# A generated level's room on the default picture, then through the television.
generated_room "" level.png
generated_room "HighPerfMode: false\n" television.png
exit 0
