#!/bin/sh
# The CRT reference picture in the program as shipped: with "HighPerfMode" off (the television) and the
# camera effects at 0 (no film grain behind the title), the console's "crtref" shows the reference card
# through the picture chain behind the title menu, and a second "crtref" takes it away again. The
# window, shrunk by 4 (320 x 180), must match game/app/tests/golden/crtpicture/tavrin_crtref.ppm: at
# least 99.8 % of its channels within 3/255; a mismatch leaves the actual and the difference picture
# (each channel's |difference| x 16) in a folder of the run's own and names them. The golden is rewritten
# only by the documented command:
#   TAVRIN_REWRITE_GOLDENS=1 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
#     sh game/app/tests/scripts/check_crtref.sh build/tavrin
# Runs on an X server of its own: tools/own-display.sh 1280x720x24 sh check_crtref.sh program
set -u
name=check_crtref
program=$1
golden="$(cd "$(dirname "$0")/.." && pwd)/golden/crtpicture/tavrin_crtref.ppm"
. "$(dirname "$0")/menukeys.sh"

cat > "$home/picture.py" << 'PY'
import sys

from xpixels import load


def shrunk(path):
    """The screenshot box-averaged by 4 in each direction: (width, height, bytes)."""
    w, h, px = load(path)
    sw, sh = w // 4, h // 4
    out = bytearray(sw * sh * 3)
    for y in range(sh):
        rows = [px[(y * 4 + j) * w * 3:(y * 4 + j + 1) * w * 3] for j in range(4)]
        for x in range(sw):
            for c in range(3):
                total = 0
                for row in rows:
                    at = x * 12 + c
                    total += row[at] + row[at + 3] + row[at + 6] + row[at + 9]
                out[(y * sw + x) * 3 + c] = total // 16
    return sw, sh, bytes(out)


def write(path, w, h, px):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(px)


def within(a, b):
    """The share of channels of two pictures of one size that lie within 3/255 of each other."""
    return sum(1 for p, q in zip(a, b) if abs(p - q) <= 3) / len(a)


command = sys.argv[1]
if command == "same":
    # Two screenshots alike (the picture stands still): prints yes or no.
    _, _, a = load(sys.argv[2])
    _, _, b = load(sys.argv[3])
    print("yes" if len(a) == len(b) and within(a, b) >= 0.998 else "no")
elif command == "shrink":
    write(sys.argv[3], *shrunk(sys.argv[2]))
elif command == "compare":
    # The shrunk picture against the golden; on a mismatch writes the actual and difference pictures
    # beside the stem given and prints why.
    w, h, actual = load(sys.argv[2])
    gw, gh, expected = load(sys.argv[3])
    if (w, h) != (gw, gh):
        print("the golden is %d x %d, the picture %d x %d" % (gw, gh, w, h))
        sys.exit(1)
    share = within(actual, expected)
    if share < 0.998:
        stem = sys.argv[4]
        write(stem + "_actual.ppm", w, h, actual)
        write(stem + "_difference.ppm", w, h, bytes(min(255, abs(p - q) * 16) for p, q in zip(actual, expected)))
        print("%.2f %% of channels within 3/255 (99.8 %% needed); see %s_actual.ppm and %s_difference.ppm"
              % (share * 100.0, stem, stem))
        sys.exit(1)
elif command == "changed":
    # The share of channels that differ by more than 3/255: prints it in percent.
    _, _, a = load(sys.argv[2])
    _, _, b = load(sys.argv[3])
    print("%.1f" % (100.0 - within(a, b) * 100.0))
PY

# Waits until two screenshots 0.5 s apart are alike (the composite frames' two parities differ by a
# level or so, so no exact match is asked); leaves the last in the file given.
still() {
	shot_or_fail "$home/a.ppm"
	while :; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended while the script waited for its window to stand still"
		sleep 0.5
		shot_or_fail "$home/b.ppm"
		[ "$(python3 "$home/picture.py" same "$home/a.ppm" "$home/b.ppm")" = yes ] && break
		mv "$home/b.ppm" "$home/a.ppm"
	done
	mv "$home/b.ppm" "$1"
}

# Waits while the program runs until a screenshot differs from the picture given in more than the
# share of channels given (percent); leaves it in the second file. The composite frames' two parities
# differ by a level or so, which no share counts.
await_departure() {
	while :; do
		kill -0 "$pid" 2> /dev/null || fail "$4"
		shot_or_fail "$2"
		python3 -c "import sys; sys.exit(0 if float('$(python3 "$home/picture.py" changed "$1" "$2")') > $3 else 1)" &&
			return 0
		sleep 0.2
	done
}

# The console's command: the grave key opens the console, the command is typed once the console
# shows, runs on Return (the program then writes the command into its console memory file), and the
# grave key closes the console again. Each step waits on the program, so a slow frame loses no key.
console() {
	memory="$base/Config/ConsoleMemory.txt"
	rm -f "$memory"
	shot_or_fail "$home/closed.ppm"
	xdotool keydown grave sleep 0.1 keyup grave
	await_departure "$home/closed.ppm" "$home/open.ppm" 1.0 "the program ended before its console opened"
	xdotool type --delay 120 "$1"
	xdotool keydown Return sleep 0.1 keyup Return
	until tr -d '\r' < "$memory" 2> /dev/null | grep -q "^MemoryLine[0-9]*: $1\$"; do
		kill -0 "$pid" 2> /dev/null || fail "the program ended before it ran \"$1\""
		sleep 0.1
	done
	shot_or_fail "$home/ran.ppm"
	xdotool keydown grave sleep 0.1 keyup grave
	await_departure "$home/ran.ppm" "$home/shut.ppm" 1.0 "the program ended before its console closed"
}

start "HighPerfMode: false\n[CRT]\nCameraEffects: 0\n"
still "$home/title.ppm"
console crtref
await_change "$home/title.ppm" "the program ended before the reference picture appeared"
still "$home/crtref.ppm"
changed=$(python3 "$home/picture.py" changed "$home/title.ppm" "$home/crtref.ppm")
python3 -c "import sys; sys.exit(0 if float('$changed') > 20.0 else 1)" ||
	fail "\"crtref\" changed only $changed % of the window's channels"
python3 "$home/picture.py" shrink "$home/crtref.ppm" "$home/crtref_small.ppm"
if [ -n "${TAVRIN_REWRITE_GOLDENS:-}" ]; then
	cp "$home/crtref_small.ppm" "$golden" || fail "cannot write $golden"
else
	# A mismatch's pictures are kept in a folder of the run's own.
	stem="$home/crtpicture_tavrin_crtref"
	if ! why=$(python3 "$home/picture.py" compare "$home/crtref_small.ppm" "$golden" "$stem"); then
		shots_folder
		mv "$stem"_actual.ppm "$stem"_difference.ppm "$shots/" 2> /dev/null
		fail "$why (both moved to $shots)"
	fi
fi

# A second "crtref" takes the card away: the title as it was.
console crtref
await_change "$home/crtref.ppm" "the program ended before the reference picture went"
still "$home/again.ppm"
[ "$(python3 "$home/picture.py" same "$home/title.ppm" "$home/again.ppm")" = yes ] ||
	fail "two \"crtref\" commands did not leave the title as it was"
alt_f4
code=$?
[ "$code" = 0 ] || fail "the run ended by Alt+F4 exited with $code"
exit 0
