#!/bin/sh
# A run begun from the save screen and ended by Alt+F4, with the leak check on: the program as shipped
# (a fresh per-user folder, SDL's dummy audio driver, keys sent with xdotool) from the title's prompt,
# Play and the first slot into the level's first room, then Alt+F4, which must end it with 0. In the
# sanitizer build the leak check runs as the program exits: whatever it built and never released (the
# save screen's character preview among it) is reported, which ends the program with an error and,
# under tools/sanitizer-reports.sh, fails the check whatever its status. The native build plays the
# same run without the check.
# What the program's libraries keep to the end is not the program's: the suppressions file given
# names them (the D-Bus library's buffer). The GL driver the window loads is unloaded again when the
# window closes, before the leak check, and what it keeps (reachable from its own data while it is
# loaded) would then read as leaked with no library to name: the program starts with the driver
# already loaded, which keeps it to the end.
# Every wait is on the program's log, never a fixed time.
# Usage: check_exitleaks.sh program lockfile suppressions
set -u
program=$1
lock=$2
suppressions=$3

fail() {
	echo "check_exitleaks: $*" >&2
	[ -f "$log" ] && tail -n 40 "$log" >&2
	[ -f "$home/stdout.txt" ] && tail -n 60 "$home/stdout.txt" >&2
	[ -n "${pid:-}" ] && kill "$pid" 2> /dev/null
	exit 1
}

. "$(dirname "$0")/xdrive.sh"
fresh_home

# The software renderer's driver (the tests' GL runs under LIBGL_ALWAYS_SOFTWARE) beside the program's
# own SDL library: the folder of the program's architecture.
libraries=$(ldd "$program" 2> /dev/null | sed -n 's/^.*libSDL2[^ ]* => \(.*\)\/libSDL2[^ ]* .*$/\1/p' | head -n 1)
driver=
for candidate in "$libraries/dri/swrast_dri.so" "/usr${libraries#/usr}/dri/swrast_dri.so"; do
	if [ -n "$libraries" ] && [ -f "$candidate" ]; then
		driver=$candidate
		break
	fi
done
[ -n "$driver" ] || echo "check_exitleaks: no swrast_dri.so beside the program's SDL library; the driver loads as it will"

exec 9> "$lock"
flock 9

# The options given keep theirs; the last setting of a name wins. Without print_suppressions=0 an exit
# whose only leaks are suppressed would still write a report: the list of suppressions it used.
run_to_first_room env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1" \
	LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions:print_suppressions=0" \
	${driver:+LD_PRELOAD=$driver} "$program"
alt_f4
code=$?
[ "$code" = 0 ] || fail "Alt+F4 after a run begun from the save screen ended the program with $code"
echo "check_exitleaks: a run begun from the save screen ended by Alt+F4 with 0"
exit 0
