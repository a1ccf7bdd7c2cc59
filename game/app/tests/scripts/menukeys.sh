# Sourced by the scripts that walk the menus by real key taps (check_taps.sh, check_bindings_page.sh,
# check_windowed.sh). The caller sets name (its own name for messages) and program, and runs on an X
# server of its own (tools/own-display.sh), so no other window takes the keyboard focus. Defines home,
# base, log, fail, start, tap and selected; sources xdrive.sh (shot, settle).
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"

fail() { echo "$name: $*" >&2; [ -f "$log" ] && tail -n 40 "$log" >&2; exit 1; }

. "$(dirname "$0")/xdrive.sh"

# One tap: the key goes down and up again after the seconds given (0.1 by default), both sent by one
# xdotool process, so the hold is what it says even when starting a process takes longer than that on
# a busy machine; then the window settles.
tap() {
	xdotool keydown "$1" sleep "${2:-0.1}" keyup "$1" || fail "xdotool could not send $1"
	settle "$home/shot.ppm"
}

# Starts the program on a fresh per-user folder whose "Config.ini" holds the lines given (logging on,
# the splash and intro skipped, plus the caller's), waits for its window, its frame loop and the
# title screen; sets pid and window. The program ends after runtime seconds (560 unless set: the
# tests' limit is 600, and on a loaded machine a walk of the menus takes minutes).
start() {
	rm -rf "$base"
	mkdir -p "$base/Config"
	printf "DoLogging: true\nShowInitWarnings: false\nQuickStart: true\n$1" > "$base/Config/Config.ini"
	launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout "${runtime:-560}" "$program" > "$home/stdout.txt" 2>&1
	await_window
	await_text 'Startup throttling threshold reached' "the program never reached its frame loop"
	await Pausing 1 "the title screen did not pause the game"
	# The pointer stays still, away from the menus, so no hover changes the selection.
	xdotool mousemove 0 0
	focus_window
	# The first bound key makes the keyboard the primary device, and that frame's menu input is
	# dropped: a key that means nothing to these menus (Page Up) goes first. Then Return passes the
	# title's prompt to its buttons.
	tap Prior
	title_buttons
	# The buttons take input once their slide is over: the picture shows them as they stay. (No settle:
	# the CRT picture's alternating composite frames differ by a level, so it never stands still to
	# the byte.)
	shot_or_fail "$home/shot.ppm"
}

# Prints the index of the row drawn brightest in the screenshot (the selected widget's text is white,
# the others grey), or -1 when no row stands out. Arguments: picture, the rows' left and right x and
# their height, then each row's middle y, all in menu units of the 1024 x 768 canvas, which the window
# shows whole and centred at its height (at its width when narrower than 4:3).
cat > "$home/selected.py" << 'PY'
import sys


def load(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), int(fields[2]), data[pos + 1:]


width, height, pixels = load(sys.argv[1])
x0, x1, rowh = float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
rows = [float(v) for v in sys.argv[5:]]
if width * 3 >= height * 4:
    scale = height / 768.0
    ox, oy = (width - 1024.0 * scale) / 2.0, 0.0
else:
    scale = width / 1024.0
    ox, oy = 0.0, (height - 768.0 * scale) / 2.0
counts = []
for y in rows:
    n = 0
    for py in range(max(0, int(oy + (y - rowh / 2) * scale)), min(height, int(oy + (y + rowh / 2) * scale))):
        for px in range(max(0, int(ox + x0 * scale)), min(width, int(ox + x1 * scale))):
            i = 3 * (py * width + px)
            if min(pixels[i], pixels[i + 1], pixels[i + 2]) > 215:
                n += 1
    counts.append(n)
best = max(range(len(counts)), key=lambda k: counts[k])
second = sorted(counts)[-2] if len(counts) > 1 else 0
print(best if counts[best] > 2 * second + 10 else -1)
PY
selected() { python3 "$home/selected.py" "$@"; }
