#!/bin/sh
# The start-up as a player sees it, on the program as shipped with a fresh per-user folder (no quick
# start): the maker-logo splash runs its five seconds, then the story intro starts ("End of the
# intro") with its tune ("Music started: maj7.nm2 as CutsceneTune") and makes its first page ("Intro
# page 1"), which a screenshot reads back (the evening sky blue over the picture's top, the grass green
# beside the road, its text white below); a tap of Return, once the page shows and so after the
# intro's lead-in, skips it: the tune stops ("Tune stopped: CutsceneTune"), the title opens and no
# second page is made. Every wait is on the program (its log, a screenshot), never a fixed time.
# Screenshots go to check_intro_*.png, in a folder of the run's own that it names.
# Runs on an X server of its own: tools/own-display.sh 1280x720x24 sh check_intro.sh program
set -u
name=check_intro
program=$1
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"
mkdir -p "$base/Config"
printf 'DoLogging: true\nShowInitWarnings: false\n' > "$base/Config/Config.ini"

fail() { echo "$name: $*" >&2; [ -f "$log" ] && tail -n 40 "$log" >&2; exit 1; }

. "$(dirname "$0")/xdrive.sh"
shots_folder
out=$shots/check_intro

# The time stamp of the first log line that holds the text after its stamp.
stamp() { tr -d '\r' < "$log" | grep -m 1 "^[0-9.]*: .*$1" | cut -d: -f1; }

# Watches the window from the splash on, in one process (on a loaded machine starting one costs
# seconds, which a page has not to spare): screenshot after screenshot, the first lit one taken before
# the intro began is kept as splash.ppm; it ends with 0 at the first one that shows the intro's first
# page near full brightness (kept as page.ppm), with 2 once the log names the second page, with 3 when
# the program has ended. The 256 x 240 picture fills the window's height, centred; on the first page
# the sky's top rows are blue, the grass left of the road green and the text rows below the scene hold
# white.
cat > "$home/watch.py" << 'PY'
import os
import subprocess
import sys

from xpixels import load

window, log, folder, pid = sys.argv[1:5]


def logged(text):
    try:
        lines = open(log, "rb").read().decode("latin-1").replace("\r", "").split("\n")
    except OSError:
        return False
    return any(line.split(": ", 1)[-1] == text for line in lines)


def shot(path):
    for _ in range(3):
        try:
            if subprocess.run(["import", "-window", window, "-depth", "8", path], timeout=20).returncode == 0:
                return True
        except subprocess.TimeoutExpired:
            pass
    return False


def looks(path):
    w, h, px = load(path)
    scale = h / 240.0
    left = (w - 256.0 * scale) / 2.0

    def box(u0, v0, u1, v1):
        for y in range(int(v0 * scale), int(v1 * scale), 2):
            for x in range(int(left + u0 * scale), int(left + u1 * scale), 2):
                i = 3 * (y * w + x)
                yield px[i], px[i + 1], px[i + 2]

    def mean(u0, v0, u1, v1):
        r = g = b = n = 0
        for pr, pg, pb in box(u0, v0, u1, v1):
            r, g, b, n = r + pr, g + pg, b + pb, n + 1
        return r / n, g / n, b / n

    lit = sum(1 for i in range(0, len(px), 3 * 7) if px[i] + px[i + 1] + px[i + 2] > 60) * 7 * 10 > w * h
    sky = mean(4, 2, 80, 60)
    grass = mean(4, 114, 60, 142)
    text = sum(1 for c in box(16, 152, 240, 190) if min(c) > 200)
    page1 = sky[2] > 150 and sky[2] > sky[0] + 80 and grass[1] > 100 and grass[1] > grass[0] + 50 and text > 50
    return lit, page1


splash = False
while True:
    try:
        os.kill(int(pid), 0)
    except OSError:
        sys.exit(3)
    if logged("Intro page 2"):
        sys.exit(2)
    before = not logged("End of the intro")
    path = os.path.join(folder, "now.ppm")
    if not shot(path):
        continue
    lit, page1 = looks(path)
    if before and lit and not splash:
        os.replace(path, os.path.join(folder, "splash.ppm"))
        splash = True
    elif page1:
        os.replace(path, os.path.join(folder, "page.ppm"))
        sys.exit(0)
PY

launch env XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 240 "$program" > "$home/stdout.txt" 2>&1
await_window
await_text 'Startup throttling threshold reached' "the program never reached its frame loop"
# The focus first: on a loaded machine taking it can last seconds, which the page has not to spare.
focus_window
python3 "$home/watch.py" "$window" "$log" "$home" "$pid" &
watcher=$!

# The splash runs its five seconds before the intro starts, which starts its tune and makes page 1.
await 'End of the intro' 1 "the story intro never started"
start=$(stamp 'Startup throttling threshold reached')
intro=$(stamp 'End of the intro')
awk -v a="$start" -v b="$intro" 'BEGIN { exit !(b - a >= 4.9) }' ||
	fail "frames from $start, intro at $intro: not five seconds of splash before the intro"
await 'Music started: maj7.nm2 as CutsceneTune' 1 "the intro's tune did not start"
await 'Intro page 1' 1 "the intro's first page was never made"

# The first page read back from the window; Return, with the page showing and so after the lead-in,
# skips the intro.
wait "$watcher"
case $? in
0) ;;
2) fail "the second page came before a screenshot showed the first" ;;
*) fail "the program ended before the first page showed" ;;
esac
xdotool keydown Return sleep 0.1 keyup Return || fail "xdotool could not send Return"
[ -f "$home/splash.ppm" ] && convert "$home/splash.ppm" "$out"_1_splash.png
convert "$home/page.ppm" "$out"_2_page1.png
await 'Title screen opened' 1 "Return did not lead to the title"
await 'Tune stopped: CutsceneTune' 1 "the intro's tune did not stop"
stopped=$(stamp 'Tune stopped: CutsceneTune')
title=$(stamp 'Title screen opened')
[ "$(count 'Intro page 2')" = 0 ] || fail "the intro went on to its second page after Return"
awk -v a="$intro" -v s="$stopped" -v t="$title" 'BEGIN { exit !(s >= a && t >= s) }' ||
	fail "intro at $intro, tune stopped at $stopped, title at $title: not in that order"
[ "$(count 'Music started: maj7.nm2 as CutsceneTune')" = 1 ] || fail "the intro's tune started again"
settle "$home/title.ppm"
convert "$home/title.ppm" "$out"_3_title.png
kill "$pid"
wait "$pid" 2> /dev/null
exit 0
