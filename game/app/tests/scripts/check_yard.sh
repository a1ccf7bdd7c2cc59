#!/bin/sh
# The player's keys in the program as shipped: a fresh per-user folder, keys sent through the X server.
# The quick start enters room (0, 0) of the movement fixture campaign's map "Yard" (cooked beside the
# movement scene tests, laid beside a copy of the program), where the player stands at the door "Porch".
# Tab opens the status screen and Tab closes it (the window shows it, then shows the room as before); Q
# throws a bomb (the picture changes); Up at the door wipes to room (1, 0), where the log puts the player
# at the door "Gate" (x 200, on the floor) and the window shows another room, and Up there wipes back to
# room (0, 0), the player at the door "Porch"; Right walks the player away from the door, where Left
# Ctrl held crouches it (the picture changes, and is as before once Ctrl is let go).
# Every wait is on the program (its log, its window's pixels changing or standing still), never a fixed
# time. Keyboard focus is one per display, so the run holds the lock file it is given.
# Usage: check_yard.sh program fixturefolder lockfile
set -u
program=$1
fixtures=$2
lock=$3
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
mkdir -p "$base/Config"
printf 'DoLogging: true\nShowInitWarnings: false\n' > "$base/Config/Config.ini"

fail() {
	xdotool keyup Control_L 2> /dev/null
	echo "check_yard: $*" >&2
	[ -f "$log" ] && cat "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"

# One xdotool process sends the key down and up, so the tap lasts what it says on a busy machine.
tap() { xdotool keydown "$1" sleep 0.1 keyup "$1"; }

copy_with_moves_fixture "$program" "$fixtures"

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 240 \
	"$copy" QuickStart XP_Moves.xdd Yard 0 0 > "$home/stdout.txt" 2>&1
await_window
await_text "Quick start: map Yard, room (0, 0)" "the quick start did not enter Yard's room (0, 0)"
focus_window
settle "$home/start.ppm"

tap Tab
await_change "$home/start.ppm" "Tab did not change the picture"
settle "$home/status.ppm"
tap Tab
settle "$home/closed.ppm"
cmp -s "$home/closed.ppm" "$home/start.ppm" || fail "the second Tab did not close the status screen"

tap q
await_change "$home/start.ppm" "Q did not change the picture"
settle "$home/thrown.ppm"

tap Up
await_text "Door transition to map Yard, room (1, 0)" "Up at the door \"Porch\" did not start the door wipe"
await_text "Door transition: room (1, 0) after " "the wipe to room (1, 0) did not end"
tr -d '\r' < "$log" | grep "Door transition: room (1, 0) after " | grep -qF "player at (200.0, 168.0)" ||
	fail "the player does not stand at the door \"Gate\" in room (1, 0)"
settle "$home/gate.ppm"
cmp -s "$home/gate.ppm" "$home/thrown.ppm" && fail "room (1, 0) looks like room (0, 0)"
tap Up
await_text "Door transition: room (0, 0) after " "Up at the door \"Gate\" did not wipe back to room (0, 0)"
tr -d '\r' < "$log" | grep "Door transition: room (0, 0) after " | grep -qF "player at (128.0, 168.0)" ||
	fail "the player does not stand at the door \"Porch\" back in room (0, 0)"
settle "$home/back.ppm"
cmp -s "$home/back.ppm" "$home/gate.ppm" && fail "back in room (0, 0) the window still shows room (1, 0)"

# Away from the door, Left Ctrl held crouches and let go stands the player up again.
xdotool keydown Right sleep 0.3 keyup Right
await_change "$home/back.ppm" "Right did not walk the player"
settle "$home/walked.ppm"
xdotool keydown Control_L
await_change "$home/walked.ppm" "Left Ctrl held did not change the picture"
settle "$home/crouched.ppm"
xdotool keyup Control_L
settle "$home/stood.ppm"
cmp -s "$home/stood.ppm" "$home/walked.ppm" || fail "let go, Left Ctrl did not stand the player up as before"

kill "$pid"
wait "$pid" 2> /dev/null
echo "check_yard: Tab opened and closed the status screen, Q threw a bomb, Up went through the door and back, Right walked and Left Ctrl crouched"
exit 0
