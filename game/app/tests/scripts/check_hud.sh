#!/bin/sh
# The HUD's secondary weapon and a boss's bar in the program as shipped, read back from its window: with
# a character list whose first character wears an axe in its "Secondary" place, a quick start into the
# City's boss room shows the axe's glyph and, once the boss is the player's target, the boss's health bar
# and name at the HUD's top right; a quick start into the City's first room shows the axe and no bar.
# Every wait is on the program (its log, its window's pixels), never a fixed time.
# Usage: check_hud.sh program defcook
set -u
program=$1
defcook=$2

fail() {
	echo "check_hud: $*" >&2
	[ -f "$log" ] && tail -n 40 "$log" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"
fresh_home

# The program looks for loose files in its own folder first: a copy beside a character list that starts
# with Grackle, who wears an axe.
mkdir "$home/program"
cp "$program" "$(dirname "$program")"/*.npk "$home/program/" || fail "the program and its packs could not be copied"
cat > "$home/characters.xml" << 'XML'
<Characters>
	<Character Name="TavrinMenus.CharSelMenu.Grackle" Definition="XK_Grackle (Playable).ndd" MapDef="XK_Mapfarer.ndd"/>
</Characters>
XML
"$defcook" cook "$home/characters.xml" "$home/program/_Tuning_Characters.ndd" > /dev/null || fail "the character list could not be cooked"
copy="$home/program/$(basename "$program")"

# Prints "weapon name bar": the lit pixels of the weapon's glyph cell (160, 16), of the name's row
# (184 to 248, y 16) and the green pixels of the bar's row (184 to 248, y 24), in game-screen pixels of
# the 256 x 240 picture centred at the window's height.
cat > "$home/hud.py" << 'PY'
import sys
from xpixels import load

w, h, px = load(sys.argv[1])
scale = h / 240.0
left = (w - 256 * scale) / 2


def count(x0, y0, x1, y1, test):
    n = 0
    for y in range(int(y0 * scale), int(y1 * scale)):
        for x in range(int(left + x0 * scale), int(left + x1 * scale)):
            i = 3 * (w * y + x)
            n += 1 if test(px[i], px[i + 1], px[i + 2]) else 0
    return n


lit = lambda r, g, b: max(r, g, b) > 100
green = lambda r, g, b: g > 150 and g > r + 60 and g > b + 60
print(count(160, 16, 168, 24, lit), count(184, 16, 248, 24, lit), count(184, 24, 248, 32, green))
PY

# Starts a quick start into the room given (its words in $1) and waits until the HUD's weapon shows, and
# with "bar" as $2 until the bar shows as well; sets weapon, name and bar from that screenshot.
look() {
	# shellcheck disable=SC2086
	launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 120 "$copy" QuickStart "XP_Tavrin Prefabs.xdd" $1 \
		> "$home/stdout.txt" 2>&1
	await_window
	await_text "Quick start: map City" "the quick start into $1 did not start"
	while :; do
		shot_or_fail "$home/hud.ppm"
		python3 "$home/hud.py" "$home/hud.ppm" > "$home/hud.txt"
		read -r weapon name bar < "$home/hud.txt"
		if [ "$weapon" -gt 5 ] && { [ "${2:-}" != bar ] || [ "$bar" -gt 20 ]; }; then
			break
		fi
		kill -0 "$pid" 2> /dev/null || fail "the program ended before the HUD showed in $1"
		sleep 0.2
	done
	kill "$pid" 2> /dev/null
	wait "$pid" 2> /dev/null
}

look "City 0 32 useprefab" bar
[ "$name" -gt 10 ] || fail "the boss's bar shows without its name ($name lit pixels)"
echo "boss room: weapon $weapon, name $name, bar $bar pixels"
look "City 0 0"
[ "$bar" = 0 ] && [ "$name" = 0 ] || fail "a room without a boss shows a bar ($bar) or a name ($name)"
echo "first room: weapon $weapon, no bar"
exit 0
