#!/bin/sh
# The first region of a generated level, cleared the way a player clears it: the program as shipped, a
# fresh per-user folder, keys sent through the X server, at normal speed. Play on the title, the first
# slot and its character start a run in the shipped campaign's first map (the City), a normal level:
# the Intro set piece, then the level's boards. The layout is fixed by the session's seed: the shipped
# session definition ("Session.ndd", whose fixed-time seed is taken from the clock when it defines
# none) is cooked with a seed and laid beside a copy of the program, which takes loose files before its
# packs; the log's "#### Generation seed is ..." must name it.
# The player walks out of the Intro's room into the first region that spawns entities, as the log lists
# them ("Region [x0, x1) x [y0, y1) spawned n of its n opportunities", each "spawned at (x, y): name");
# with the seed below, rooms 1 to 3 of the City's first row: two rats, one on the floor coming at the
# player, one in a pool further on, crates on the way. A small policy plays it from the window's pixels
# and the log. A reading of the window takes seconds on a loaded machine, so the player stands while the
# script reads it and moves only in presses of a bounded length: walks to the right while nothing is in
# the way. A rat on the player's level (its grey body) cannot pass the player, so its side holds however
# long a reading takes: beyond 100 units the player steps towards it; within them it faces the rat and
# stands, tapping E (Interact swings the sword) again and again, until the log tells of a hit on an
# enemy or a bite, or of twelve swings ("Player attack: ..." lines, the game's own clock) without either,
# when it steps after the rat. A pit of spikes ahead (their pale teeth) is crept up to and jumped; when
# the picture stands still after walks (a step, a crate) the player jumps, with a second jump in the air
# when once is not enough. It ends when every enemy the region spawned has taken its last hit (the log's
# "Hit: <name>, 0.0 health left" or "gone") and the player has left the region (a room change to a room
# outside it). The player must not die; the bites it took (the log's "Contact: <name> hurt the player")
# are reported with the HUD's hearts.
# With TAVRIN_FIRSTREGION_SHOTS=<folder> every screenshot the policy reads, its readings and the log are
# kept there.
# Every wait is on the program (its log, its window's pixels), never a fixed time; the presses' lengths
# are the only times the script sets.
# Usage: check_firstregion.sh program defcook lockfile
set -u
program=$1
defcook=$2
lock=$3
started=$(date +%s)
seed=7

fail() {
	calm
	xdotool keyup Right keyup Left keyup space keyup e 2> /dev/null
	echo "check_firstregion: $*" >&2
	[ -f "$log" ] && tail -n 60 "$log" >&2
	[ -z "${TAVRIN_FIRSTREGION_SHOTS:-}" ] || [ ! -f "$log" ] || cp "$log" "$TAVRIN_FIRSTREGION_SHOTS/Log.txt"
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"
fresh_home

# The program and its packs, with the shipped session definition given a seed beside them.
mkdir "$home/program"
cp "$program" "$(dirname "$program")"/*.npk "$home/program/" || fail "the program and its packs could not be copied"
session="$(dirname "$0")/../../../../content/game/defs/Session.xml"
grep -q '^<Seed/>$' "$session" || fail "the shipped session definition has no empty Seed block to give a seed"
sed "s|^<Seed/>\$|<Seed><EZNode FixedTimeSeed=\"$seed\"/></Seed>|" "$session" > "$home/Session.xml"
"$defcook" cook "$home/Session.xml" "$home/program/Session.ndd" > /dev/null || fail "the session definition did not cook"

# Reads a screenshot into one line of whole units (three pixels a unit at 720 rows), or "none" when the red
# tunic is not found: the tunic's box "left top right bottom"; the gap from its right edge to the nearest
# spikes' teeth ahead at its feet (-1: none); the gap to the nearest rat ahead and that rat's height
# above the tunic's middle (negative: higher), then the same for the nearest rat behind (-1 -1: none);
# a checksum of the rows under the HUD's strip (the ceiling, which scrolls with the view); the way the
# player faces (Right, Left, or - when its face is not found).
cat > "$home/picture.py" << 'PY'
import sys
import zlib
from xpixels import load, matches


def read(path):
    w, h, px = load(path)
    unit = h / 240.0
    strip = h * 32 // 240 + 1
    left = max(0, (w - h * 4 // 3) // 2)
    right = min(w, left + h * 4 // 3)
    tunic = matches(px, w, h, "tunic", left, strip, right)
    if len(tunic) < 6:
        return "none"
    L = min(x for x, _ in tunic)
    R = max(x for x, _ in tunic)
    T = min(y for _, y in tunic)
    B = max(y for _, y in tunic)
    middle = (T + B) / 2.0

    # The spikes' teeth ahead, from the tunic's top to 16 units under it (the player's feet are 6 below it).
    teeth = matches(px, w, h, "spikes", R + 1, T, right, B + int(16 * unit))
    spike = min(x for x, _ in teeth) - R if teeth else -1

    # The rats: grey pixels grouped into boxes (a pixel within two units of a box joins it).
    boxes = []
    for x, y in sorted(matches(px, w, h, "rat", left, strip, right)):
        for box in boxes:
            if box[0] - 6 <= x <= box[2] + 6 and box[1] - 6 <= y <= box[3] + 6:
                box[0], box[1], box[2], box[3] = min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y)
                break
        else:
            boxes.append([x, y, x, y])
    ahead = behind = (-1, -1)
    for x0, y0, x1, y1 in boxes:
        if x1 - x0 < 6:
            continue
        rise = ((y0 + y1) / 2.0 - middle) / unit
        if x0 > (L + R) / 2:
            gap = max(0, x0 - R) / unit
            if ahead[0] < 0 or gap < ahead[0]:
                ahead = (gap, rise)
        else:
            gap = max(0, L - x1) / unit
            if behind[0] < 0 or gap < behind[0]:
                behind = (gap, rise)

    ceiling = zlib.crc32(b"".join(px[3 * (w * y + left):3 * (w * y + right)] for y in range(strip + 1, strip + 40)))
    units = (L, T, R, B, spike if spike >= 0 else -unit)
    fields = [round(v / unit) for v in units] + [round(v) for v in ahead + behind]

    # The way the player faces: the side of the tunic's middle where the skin above it (the face) lies.
    span = B - T
    skin = [x for x, _ in matches(px, w, h, "skin", max(left, L - span), max(strip, T - span), min(right, R + span), T)]
    face = "-" if not skin else "Right" if sum(skin) / len(skin) > (L + R) / 2.0 else "Left"
    return "%d %d %d %d %d %d %d %d %d %08x %s" % tuple(fields + [ceiling, face])


# One process for the whole run, a screenshot's path a line in, its reading a line out: a process
# started for every screenshot costs seconds on a busy machine.
for line in sys.stdin:
    print(read(line.strip()), flush=True)
PY

# The hearts of the HUD's strip: the count of their red pixels.
cat > "$home/hearts.py" << 'PY'
import sys
from xpixels import load

w, h, px = load(sys.argv[1])
hearts = 0
for y in range(0, h * 32 // 240):
    row = 3 * y * w
    for x in range(0, w // 3):
        r, g, b = px[row + 3 * x], px[row + 3 * x + 1], px[row + 3 * x + 2]
        hearts += r > 170 and g < 120 and b < 130
print(hearts)
PY

# The picture reader, one process for the run: a screenshot's path written to descriptor 7, its reading
# read from descriptor 8.
mkfifo "$home/ask" "$home/answer" || fail "no pipes for the picture reader"
python3 "$home/picture.py" < "$home/ask" > "$home/answer" &
exec 7> "$home/ask" 8< "$home/answer"

shots=0
# A new screenshot read: sets reading to its line (see picture.py), picture to its file, the fields' names
# below to its fields, sig to the tunic's left edge and the ceiling's checksum, and face to the way the
# player faces.
look() {
	face=-
	shots=$((shots + 1))
	picture="$home/now.ppm"
	shot_or_fail "$picture"
	[ -z "${TAVRIN_FIRSTREGION_SHOTS:-}" ] || cp "$picture" "$TAVRIN_FIRSTREGION_SHOTS/$(printf %04d "$shots").ppm"
	echo "$picture" >&7
	read -r reading <&8 || fail "the picture reader ended"
	set -- $reading
	[ -z "${TAVRIN_FIRSTREGION_SHOTS:-}" ] || echo "$shots $reading" >> "$TAVRIN_FIRSTREGION_SHOTS/readings.txt"
	[ "$reading" != none ] || return 0
	l=$1 t=$2 r=$3 b=$4 spike=$5 ahead=$6 rise=$7 behind=$8 fall=$9 sig="$1 ${10}" face=${11}
}
# Whether a condition of the shell's arithmetic holds on the reading's fields (l t r b spike ahead rise
# behind fall), tested without a process of its own: on a busy machine every process started costs
# seconds, all of them between a screenshot and the next key.
reads() { [ $(($1)) -ne 0 ]; }

# What the game has told so far, read from its log in one pass: its swings ("Player attack: ..."), the
# hits on enemies and the last ones (the log's "Hit: <name>, 0.0 health left" or "gone"), the bites
# ("Contact: <name> hurt the player"), the player's death, and whether the player has left the region (a
# room change to a room outside it; the region is known once its spawn line is read), and whether the
# player is in the region's first column of rooms, and the count of room changes.
x0=0 x1=1 y0=0 y1=1 attacks=0 hits=0 kills=0 bites=0 died=0 out=0 first=0 rooms=0
census() {
	set -- $(awk -v x0="$x0" -v x1="$x1" -v y0="$y0" -v y1="$y1" '
		{ sub(/\r$/, "") }
		/^[0-9.]*: Player attack: / { a++ }
		/^[0-9.]*: Hit: / { h++ }
		/^[0-9.]*: Hit: .*, (0\.0 health left|gone)$/ { k++ }
		/^[0-9.]*: Contact: .* hurt the player/ { n++ }
		/^[0-9.]*: Death card: the player died/ { d = 1 }
		/^[0-9.]*: Room change: room \(/ {
			m++
			split($0, f, /[(), ]+/)
			if (f[5] + 0 < x0 || f[5] + 0 >= x1 || f[6] + 0 < y0 || f[6] + 0 >= y1) o = 1
			first = f[5] + 0 == x0
		}
		END { print a + 0, h + 0, k + 0, n + 0, d + 0, o + 0, first + 0, m + 0 }' "$log")
	attacks=$1 hits=$2 kills=$3 bites=$4 died=$5 out=$6 first=$7 rooms=$8
}
# The program runs and the player has not died; reads the log (census) on the way.
alive() {
	census
	kill -0 "$pid" 2> /dev/null || fail "the program ended: $1"
	[ "$died" = 0 ] || fail "the player died: $1 (reading $reading)"
}

# A key held for the seconds given, in one xdotool process so the press lasts what it says on a busy
# machine however long the process took to start; the player then stands while the script reads the
# window.
step() {
	xdotool keydown "$1" sleep "$2" keyup "$1"
}
# The player turned to face Right or Left, as the window shows it: the swings stop (a swing keeps the
# player's facing), then a press of a frame or so, longer each time a new reading shows the face still
# on the other side (a press that falls between two of a loaded machine's frames, or into the stun of
# a bite, turns nothing). A face the reading does not find is left as it is.
turn() {
	for hold in 0.05 0.1 0.15 0.2 0.25; do
		[ "$face" != "$1" ] && [ "$face" != - ] || return 0
		calm
		step "$1" "$hold"
		look
	done
}

# The swings (swinging and calm, xdrive.sh) run only while a rat is on the player's level (until a reading
# shows none): a swing that strikes a wall or a step bounces the player back.

# The player stands, swinging, until the game tells of a hit on an enemy or a bite, or of twelve swings
# (about three seconds of the game's own time, a rat's walk of a hundred units) without either: the
# wait is on the game's clock, not the script's. quiet counts the stands in a row that brought nothing.
# With a key given the player leans into it meanwhile (held, so a swing's knock back does not carry the
# player off; the stand then also ends at a room change).
stand() {
	stands=$((stands + 1))
	swinging
	census
	a0=$attacks h0=$hits b0=$bites k0=$kills r0=$rooms
	[ -z "${1:-}" ] || xdotool keydown "$1"
	while :; do
		alive "while the player stood swinging"
		if [ "$hits" -gt "$h0" ] || [ "$bites" -gt "$b0" ] || [ "$rooms" -gt "$r0" ]; then
			[ -z "${1:-}" ] || xdotool keyup "$1"
			# A rat killed: no more swings until a reading shows another.
			[ "$kills" -eq "$k0" ] || calm
			quiet=0
			return 0
		fi
		if [ "$attacks" -ge $((a0 + 12)) ]; then
			[ -z "${1:-}" ] || xdotool keyup "$1"
			quiet=$((quiet + 1))
			return 0
		fi
		sleep 0.1
	done
}

# A jump to its full height with Right held: Space down for 0.35 s (a jump rises for 0.3 s while it is
# held); with "twice", a second press in the air at the top of the first, for the jump in the air. Right
# is let go once the jump is over.
jumps=0
jump() {
	jumps=$((jumps + 1))
	if [ -n "${1:-}" ]; then
		xdotool keydown Right keydown space sleep 0.35 keyup space sleep 0.05 keydown space sleep 0.35 keyup space \
			sleep 0.2 keyup Right
	else
		xdotool keydown Right keydown space sleep 0.35 keyup space sleep 0.2 keyup Right
	fi
}

exec 9> "$lock"
flock 9

# The player reads the window between its presses, a few seconds a reading on a loaded machine: the run
# may take longer than the other checks' four minutes.
run_limit=420
run_to_first_room "$home/program/$(basename "$program")"
line() { tr -d '\r' < "$log" | grep "^[0-9.]*: $1" | tail -n 1 | cut -d' ' -f2-; }
case "$(line 'New game: ')" in
"New game: map City, room (0, 0), "*) ;;
*) fail "the run did not start in the City's first room: $(line 'New game: ')" ;;
esac
grep -qF "#### Generation seed is $(printf '0x%08x' "$seed")." "$log" || fail "the level was not generated from the seed $seed"

# The HUD shows: the hearts the run begins with.
until look && [ "$reading" != none ]; do alive "before the first room showed"; done
hearts0=$(python3 "$home/hearts.py" "$picture")
[ "$hearts0" -gt 20 ] || fail "no hearts in the HUD's strip at the start ($hearts0 red pixels)"

# Out of the Intro's room: the first region that spawns enemies is the one to clear.
xdotool keydown Right
region=
until [ -n "$region" ]; do
	alive "before the player left the Intro's room"
	region=$(tr -d '\r' < "$log" | sed -n 's/^[0-9.]*: Region \[\([0-9-]*\), \([0-9-]*\)) x \[\([0-9-]*\), \([0-9-]*\)) spawned \([0-9]*\) of .*/\1 \2 \3 \4 \5/p' |
		awk '$5 > 0 && !($1 == 0 && $2 == 1 && $3 == 0 && $4 == 1) { print; exit }')
	sleep 0.1
done
xdotool keyup Right
set -- $region
x0=$1 x1=$2 y0=$3 y1=$4 spawned=$5
# The entities the region spawned, by name, from the lines after its own.
names=$(tr -d '\r' < "$log" | sed -n "/^[0-9.]*: Region \[$x0, $x1) x \[$y0, $y1) spawned /,\$p" | sed 1d |
	sed -n '/^[0-9.]*:   spawned at /!q; s/^[0-9.]*:   spawned at ([^)]*): //p')
[ "$(echo "$names" | grep -c .)" = "$spawned" ] || fail "the region's $spawned spawns are not all named: $names"
echo "check_firstregion: region [$x0, $x1) x [$y0, $y1) spawned: $(echo "$names" | tr '\n' ',' | sed 's/,$//')"
echo "$names" | grep -q "Rat" || fail "the first region holds no rat to fight: $names"

walks=0 creeps=0 stands=0 last= still=0 tries=0 quiet=0
while :; do
	alive "with $kills of the region's $spawned enemies killed"
	[ "$kills" -lt "$spawned" ] || [ "$out" = 0 ] || break
	[ "$out" = 0 ] || fail "the player left the region with $((spawned - kills)) of its $spawned enemies alive"
	look
	[ "$reading" != none ] || continue
	# The tunic's left edge and the ceiling, which scrolls with the view: when both stay as they were on
	# three screenshots in a row after walks to the right, a step or a crate stands in the way. A jump,
	# then ones with a second in the air while the first did not get the player on.
	if [ -n "$last" ] && [ "$sig" = "$last" ]; then
		still=$((still + 1))
		if [ "$still" -ge 2 ]; then
			tries=$((tries + 1))
			[ "$tries" -le 12 ] || fail "twelve jumps did not get the player on ($reading)"
			calm
			if [ "$tries" -ge 2 ]; then jump twice; else jump; fi
			last= still=0
			continue
		fi
	else
		[ -z "$last" ] || tries=0
		still=0
	fi
	last=
	if reads 'ahead >= 0 && rise > -12 && rise < 12 && !(behind >= 0 && fall > -12 && fall < 12 && behind < ahead)'; then
		# A rat ahead on the player's level. It cannot pass the player, so it stays on this side however
		# far it walks while the script reads the window. Beyond 100 units the player steps towards it;
		# within them it faces it and stands, swinging, until the game tells of a hit or a bite. When a
		# stand brings neither (the rat walks away), the player steps after it. Within 40 units the rat
		# is the player's to wait for. The sword swings only then: a swing that strikes a wall or a crate
		# and no enemy knocks the player back.
		# Near the region's entrance (where the view stands still at the room's edge, so the tunic's
		# place on the screen is its place in the room) the player leans into Right as it stands: the
		# crates there stand between it and the rat, and a swing that strikes them and no enemy knocks
		# the player back, out of the region.
		if reads 'ahead > 100' || { [ "$quiet" -ge 1 ] && reads 'ahead > 40'; }; then
			calm
			step Right 0.3
			creeps=$((creeps + 1))
			last=$sig
		fi
		if reads 'ahead <= 100'; then
			turn Right
			if [ "$first" = 1 ] && reads 'l < 160'; then stand Right; else stand; fi
		fi
	elif reads 'behind >= 0 && fall > -12 && fall < 12'; then
		# A rat behind on the player's level: the same, facing left.
		if reads 'behind > 100' || { [ "$quiet" -ge 1 ] && reads 'behind > 40'; }; then
			calm
			step Left 0.3
			creeps=$((creeps + 1))
		fi
		reads 'behind > 100' || { turn Left && stand; }
	elif reads 'spike >= 0 && spike <= 100'; then
		# Spikes ahead: up to them a step at a time, then over them at a jump with a second in the air.
		calm
		quiet=0
		if reads 'spike > 30'; then
			step Right 0.1
			creeps=$((creeps + 1))
			last=$sig
		else
			jump twice
		fi
	else
		# Nothing in the way: a walk, then a new reading. With no spikes in sight a walk of 1.6 s (about
		# 130 units, short of the view's 140 ahead of the player), else 0.6 s.
		calm
		quiet=0
		if reads 'spike < 0'; then step Right 1.6; else step Right 0.6; fi
		walks=$((walks + 1))
		last=$sig
	fi
done
calm
xdotool keyup Right
shot_or_fail "$home/end.ppm"
hearts=$(python3 "$home/hearts.py" "$home/end.ppm")
alt_f4
code=$?
[ -z "${TAVRIN_FIRSTREGION_SHOTS:-}" ] || cp "$log" "$TAVRIN_FIRSTREGION_SHOTS/Log.txt"
[ "$code" = 0 ] || fail "Alt+F4 ended the program with $code"
bites=$(count_prefix "Contact: .* hurt the player")
census
echo "check_firstregion: $kills of $spawned enemies killed ($attacks swings, $stands stands, $walks walks, $jumps jumps, $creeps steps), the region left in $(($(date +%s) - started)) s; $bites bites taken, hearts: $hearts of $hearts0 red pixels"
exit 0
