#!/bin/sh
# A level left through its exit in the program as shipped (a fresh per-user folder, SDL's dummy audio
# driver, keys sent with xdotool). The quick start with "useprefab" generates the City's level and
# starts where the library's cell (8, 32) landed: the top-left cell of the City's last set piece (its
# "Outro" narrator's room, which prefabgen writes first on the row after the single-cell library, after
# four set pieces two cells wide), the level's end board. Right held walks the player out of its right
# edge, the level's exit: the level-complete fade, the Wilderness's level committed at its first room
# (logged as "Level complete: the next level, map Wilderness, room (0, 0)"), its title card and the
# level intro building the room (its narrator spawned, the HUD back in the window). Alt+F4 then
# abandons the run in the Wilderness.
# Every wait is on the program (its log, its window's pixels), never a fixed time.
# Usage: check_levelexit.sh program lockfile
set -u
program=$1
lock=$2

fail() {
	xdotool keyup Right 2> /dev/null
	echo "check_levelexit: $*" >&2
	[ -f "$log" ] && tail -n 60 "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"
fresh_home

# The last log line that starts with the text after its stamp, without the stamp.
line() { tr -d '\r' < "$log" | grep "^[0-9.]*: $1" | tail -n 1 | cut -d' ' -f2-; }

# Prints "yes" when the HUD's digits (pixels above 100 in every channel) show in the top fifth of the
# game's picture (4:3 at the window's height, centred).
cat > "$home/hud.py" << 'PY'
import sys
from xpixels import load

w, h, px = load(sys.argv[1])
bright = bytes(1 if v > 100 else 0 for v in range(256))
left = max(0, (w - h * 4 // 3) // 2)
right = min(w, left + h * 4 // 3)
n = 0
for y in range(0, h // 5):
    row = px[3 * (w * y + left):3 * (w * y + right)]
    r, g, b = (int.from_bytes(row[c::3].translate(bright), "big") for c in range(3))
    n += bin(r & g & b).count("1")
print("yes" if n > 50 else "no")
PY
hud() { shot "$home/hud.ppm" && python3 "$home/hud.py" "$home/hud.ppm"; }

exec 9> "$lock"
flock 9

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 240 "$program" \
	QuickStart "XP_Tavrin Prefabs.xdd" City 8 32 useprefab > "$home/stdout.txt" 2>&1
await_window
await_text "Quick start: map City, room (" "the quick start did not enter the City"
placed=$(line 'Editor hint: prefab (8, 32) placed in room ' | sed -n 's/.* placed in room (\(.*\)), try .*/\1/p')
[ -n "$placed" ] || fail "the City's last set piece was not placed"
case "$(line 'Quick start: ')" in
"Quick start: map City, room ($placed), "*) ;;
*) fail "the quick start did not begin in the set piece's room ($placed): $(line 'Quick start: ')" ;;
esac
await_text 'Startup throttling threshold reached' "the program never reached its frame loop"
focus_window

xdotool keydown Right
await_text "Level complete: " "Right held never took the player out of the level's exit"
xdotool keyup Right
case "$(line 'Level complete: ')" in
"Level complete: the next level, map Wilderness, room (0, 0)") ;;
*) fail "the exit did not lead to the Wilderness's first room: $(line 'Level complete: ')" ;;
esac
# The title card and the level intro: the Wilderness's first room built (its narrator spawned) and shown.
until tr -d '\r' < "$log" | sed -n '/^[0-9.]*: Level complete: /,$p' | grep -qF "Region [0, 1) x [0, 1) spawned 1 of its 1 opportunities"; do
	kill -0 "$pid" 2> /dev/null || fail "the level intro never built the Wilderness's first room"
	sleep 0.1
done
until [ "$(hud)" = yes ]; do
	kill -0 "$pid" 2> /dev/null || fail "the program ended before the Wilderness's room showed"
done
[ -z "${TAVRIN_LEVELEXIT_SHOTS:-}" ] || cp "$home/hud.ppm" "$TAVRIN_LEVELEXIT_SHOTS/wilderness.ppm"

alt_f4
code=$?
[ "$code" = 0 ] || fail "Alt+F4 ended the program with $code"
case "$(line 'Run abandoned: ')" in
"Run abandoned: map Wilderness, room (0, 0), "*) ;;
*) fail "the run did not end in the Wilderness's first room: $(line 'Run abandoned: ')" ;;
esac
echo "check_levelexit: the City's exit at room ($placed) led to the Wilderness's first room"
exit 0
