#!/bin/sh
# Runs the program with XDG_DATA_HOME in a temporary folder and SDL's dummy audio driver. With a
# "Config.ini" that turns logging on, 60 frames must end with exit code 0, a log naming the start-up
# steps in order, and the settings, bindings, console memory and save folders written. Without a
# "Config.ini" one is written with logging off, and the log stops where the file is read. The command
# line answers --help and -h, refuses what it does not know, and its QuickStart enters the map and room
# it names without the title ("useprefab": the room of the named map's generated level where the prefab
# named landed), or ends with exit code 2 and says why when the campaign, map or room does not exist. A
# run that ends before any run began leaves the default save byte for byte; without a sound device the
# game runs silent and says so once on standard output, logging off or not. Without any display the
# start ends with exit code 1.
# Usage: check_run.sh program lockfile
set -u
program=$1
# The lock file the input tests of the same build take turns with.
lock=$2
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
base="$home/Drellwick Games/Varnholt Selvane"
log="$base/Logs/Log.txt"

fail() { echo "check_run: $*" >&2; [ -f "$log" ] && cat "$log" >&2; exit 1; }
run() { XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy timeout 60 "$program" "$@"; }

# The command line.
for option in --help -h; do
	run $option > "$home/help.txt" 2>&1 || fail "$option exited with $?"
	grep -q '^usage: tavrin' "$home/help.txt" || fail "$option printed no usage"
done
for args in "--bogus" "--frames" "--frames 0" "--frames -3" "--frames 12x" "--frames 30 extra" "QuickStart" \
	"QuickStart XP_Test.xdd TestMap 0" "QuickStart a b 0 0 QuickStart a b 0 0"; do
	# shellcheck disable=SC2086
	run $args > "$home/out.txt" 2>&1
	code=$?
	[ "$code" = 2 ] || fail "\"$args\" exited with $code, not 2"
	grep -q '^usage: tavrin' "$home/out.txt" || fail "\"$args\" printed no usage"
done
[ -e "$base" ] && fail "a refused command line started the program"

# The runs show a window, so they wait their turn with the tests that send keys to a focused window.
exec 9> "$lock"
flock 9

# A first run without settings: "Config.ini" is written with logging off, and the log ends where the
# file was read.
run --frames 10 > "$home/stdout.txt" 2>&1
code=$?
[ "$code" = 0 ] || { cat "$home/stdout.txt" >&2; fail "a first run exited with $code"; }
grep -q '^DoLogging *[:=] *false' "$base/Config/Config.ini" || fail "the new Config.ini does not turn logging off"
# Log lines end in CR LF.
[ "$(tail -n 1 "$log" | tr -d '\r' | sed 's/^[0-9.]*: //')" = "Loading config vars from file..." ] ||
	fail "the log of a run without Config.ini goes on after the file was read"

# A run with logging on and the warning boxes off.
rm -rf "$base"
mkdir -p "$base/Config"
printf 'DoLogging: true\nShowInitWarnings: false\n' > "$base/Config/Config.ini"
run --frames 60 > "$home/stdout.txt" 2>&1
code=$?
[ "$code" = 0 ] || { cat "$home/stdout.txt" >&2; fail "--frames 60 exited with $code"; }
[ -f "$log" ] || fail "no log at $log"
# The start-up steps, in this order (each name a line of its own).
tr -d '\r' < "$log" > "$home/log.txt"
previous=0
for text in 'preinit$' 'Initializing localization\.\.\. \(CRITICAL\)$' 'Initializing localization\.\.\. \(NON-CRITICAL\)$' \
	'init$' 'initSubSystems$' 'postinit$' '#### Initialization took'; do
	line=$(grep -n -m 1 -E "^[0-9.]+: $text" "$home/log.txt" | cut -d: -f1)
	[ -n "$line" ] || fail "log misses: $text"
	[ "$line" -gt "$previous" ] || fail "\"$text\" is logged out of order"
	previous=$line
done
grep -q 'Dev Error' "$log" && fail "the run logged an error"
# The game names itself and its build in the log's version line.
grep -q -E '^[0-9.]+: Varnholt Selvane \(0\.01\.1100\) ' "$home/log.txt" || fail "the log does not name the game and its version"
# The game's sections are in the saved settings.
for section in CRT NTSC Lighting Reverb; do
	grep -q "^\[$section\]" "$base/Config/Config.ini" || fail "the saved Config.ini has no [$section]"
done
for file in Config/Config.ini Config/ControlBindings.bnd Config/ConsoleMemory.txt; do
	[ -f "$base/$file" ] || fail "missing after the run: $file"
done
for folder in Saves/etc Saves/slot1 Saves/slot2 Saves/slot3; do
	[ -d "$base/$folder" ] || fail "missing after the run: $folder"
done
grep -q '^DoLogging *[:=] *true' "$base/Config/Config.ini" || fail "the saved Config.ini lost DoLogging"

# The quick start from the command line: the campaign's file name has a space, so it stays one word.
run --frames 120 QuickStart "XP_Tavrin Prefabs.xdd" City 0 0 > "$home/stdout.txt" 2>&1
code=$?
[ "$code" = 0 ] || { cat "$home/stdout.txt" >&2; fail "a quick start exited with $code"; }
grep -q -E '^[0-9.]+: Quick start: map City, room \(0, 0\)' "$log" || fail "the quick start did not enter City's room (0, 0)"
grep -q 'Title screen opened' "$log" && fail "the quick start showed the title"
# The quick start enters the map and room it names, in whichever map of the campaign.
for place in "City 1 0" "City 2 0" "Wilderness 0 0"; do
	set -- $place
	run --frames 60 QuickStart "XP_Tavrin Prefabs.xdd" "$1" "$2" "$3" > "$home/stdout.txt" 2>&1
	code=$?
	[ "$code" = 0 ] || { cat "$home/stdout.txt" >&2; fail "a quick start to $place exited with $code"; }
	grep -q -E "^[0-9.]+: Quick start: map $1, room \($2, $3\)" "$log" ||
		fail "the quick start to $place entered $(grep 'Quick start:' "$log")"
done
# "useprefab" generates the named map and starts where the prefab named landed: the City's boss piece
# and the Wilderness's miniboss piece (their top-left cells at prefab (0, 32) and (2, 32), set pieces
# below the library) hold the plan's boss and miniboss, so the first try places them. The Wilderness is
# the session's second map: its hinted generation is the last one logged.
for place in "City 0 32" "Wilderness 2 32"; do
	set -- $place
	run --frames 60 QuickStart "XP_Tavrin Prefabs.xdd" "$1" "$2" "$3" useprefab > "$home/stdout.txt" 2>&1
	code=$?
	[ "$code" = 0 ] || { cat "$home/stdout.txt" >&2; fail "a quick start to $place with useprefab exited with $code"; }
	grep -q -E '^[0-9.]+: #### Generation seed is 0x[0-9a-f]{8}\.' "$log" || fail "the generated $1 logged no seed"
	placed=$(tr -d '\r' < "$log" |
		sed -n "s/^[0-9.]*: Editor hint: prefab ($2, $3) placed in room (\([-0-9]*\), \([-0-9]*\)), try \([0-9]*\)\$/\1 \2 \3/p" |
		tail -n 1)
	[ -n "$placed" ] || fail "the hinted prefab of $place was not placed"
	set -- $1 $placed
	[ "$4" -le 10 ] || fail "the hint of $place took $4 tries"
	grep -q -E "^[0-9.]+: Quick start: map $1, room \($2, $3\)" "$log" ||
		fail "the quick start to $place with useprefab did not begin in $1's room ($2, $3): $(grep 'Quick start:' "$log")"
done
# A campaign, map or room that does not exist: a clear message, exit code 2, no run; with useprefab too.
for bad in "XP_Nothing.xdd|City 0 0|the campaign \"XP_Nothing.xdd\" has no maps" \
	"XP_Tavrin Prefabs.xdd|Nowhere 0 0|the campaign \"XP_Tavrin Prefabs.xdd\" has no map \"Nowhere\"" \
	"XP_Tavrin Prefabs.xdd|Nowhere 0 32 useprefab|the campaign \"XP_Tavrin Prefabs.xdd\" has no map \"Nowhere\"" \
	"XP_Tavrin Prefabs.xdd|City 7 1|the map \"City\" has no room (7, 1)"; do
	campaign=${bad%%|*}
	said=${bad#*|}
	words=${said%%|*}
	said=${said#*|}
	# shellcheck disable=SC2086
	run --frames 60 QuickStart "$campaign" $words > "$home/stdout.txt" 2>&1
	code=$?
	[ "$code" = 2 ] || { cat "$home/stdout.txt" >&2; fail "a quick start to $campaign $words exited with $code, not 2"; }
	grep -qF "tavrin: QuickStart: $said" "$home/stdout.txt" ||
		{ cat "$home/stdout.txt" >&2; fail "no clear message for $campaign $words"; }
	grep -q 'Quick start: map' "$log" && fail "a quick start to $campaign $words started a run"
done

# A run that ends with no run in progress (here in the splash or the intro, by its frame count)
# writes no run: the default save the quick start above left keeps every byte.
save="$base/Saves/etc/defaultsave/packages.nsd"
run --frames 120 QuickStart "XP_Tavrin Prefabs.xdd" City 0 0 > "$home/stdout.txt" 2>&1 || fail "a quick start for the save exited with $?"
[ -s "$save" ] || fail "the quick start's run left no default save"
printf 'kept' >> "$save"
cp "$save" "$home/prepared.nsd"
run --frames 300 > "$home/stdout.txt" 2>&1
code=$?
[ "$code" = 0 ] || { cat "$home/stdout.txt" >&2; fail "--frames 300 exited with $code"; }
grep -q 'No run in progress: no save is written' "$log" || fail "the short run did not end with no run in progress"
grep -q 'Run abandoned' "$log" && fail "the short run wrote a run"
cmp -s "$save" "$home/prepared.nsd" || fail "--frames 300 changed the default save"

# No display at all: the window cannot be made; the run ends with 1 and says why.
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy \
	timeout 60 "$program" --frames 1 > "$home/nodisplay.txt" 2>&1
code=$?
[ "$code" = 1 ] || { cat "$home/nodisplay.txt" >&2; fail "a start without a display exited with $code, not 1"; }
grep -q 'Dev Error: The window could not be made' "$log" || fail "no reason logged for the failed start"

# Without a sound device (the disk driver cannot write its file) and with a new "Config.ini", whose
# logging is off, the game runs its frames and ends with 0; standard output says once why it is silent.
rm -rf "$base"
XDG_DATA_HOME="$home" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$home/no/such/folder/audio.raw" timeout 60 \
	"$program" --frames 60 > "$home/nosound.txt" 2>&1
code=$?
[ "$code" = 0 ] || { cat "$home/nosound.txt" >&2; fail "a run without a sound device exited with $code"; }
grep -q '^DoLogging *[:=] *false' "$base/Config/Config.ini" || fail "the new Config.ini does not turn logging off"
[ "$(grep -c 'Dev Error: No sound: ' "$home/nosound.txt")" = 1 ] ||
	{ cat "$home/nosound.txt" >&2; fail "standard output does not say once that there is no sound"; }
grep -q 'No sound' "$log" && fail "with logging off the log file got the line"
exit 0
