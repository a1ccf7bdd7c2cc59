#!/bin/sh
# Runs the core demo twice with XDG_DATA_HOME in a temporary folder and checks its Log.txt.
# Usage: check_log.sh [emulator] demo
set -u
home=$(mktemp -d) || exit 1
trap 'rm -rf "$home"' EXIT
log="$home/Drellwick Games/Vorn Core/Logs/Log.txt"

fail() { echo "check_log: $*" >&2; exit 1; }

XDG_DATA_HOME="$home" "$@" > "$home/stdout.txt" || fail "demo failed"
XDG_DATA_HOME="$home" "$@" > "$home/stdout.txt" || fail "demo failed on the second run"
[ -f "$log" ] || fail "no log at $log"

# The second run's first write truncated the file: the opening line appears once.
[ "$(grep -c '#### Core demo' "$log")" = 1 ] || fail "log not truncated by the run's first write"
# Every line ends in CR LF and starts with the stamp.
[ "$(grep -c "$(printf '\r')\$" "$log")" = "$(wc -l < "$log")" ] || fail "a line without CRLF"
grep -qv '^[0-9][0-9][0-9][0-9][0-9]\.[0-9][0-9][0-9][0-9]: ' "$log" && fail "a line without the stamp"
for text in 'Creating tickable 0x' 'Destroying tickable 0x' 'mid-post-tick!' 'child: calculate dt 0.0000 group 1' \
	'worker: running as Demo Thread [' 'resolves to the rebuilt entity' 'entity key 1: ' \
	'stored handle 1 resolves to nothing' 'fixed: calculate dt 0.0167 group 2' 'fixed: calculate dt 0.0333 group 4' \
	'tagged threads now: 1, this one is Main Thread ['; do
	grep -qF "$text" "$log" || fail "missing: $text"
done
# The second frame's group-1 tick: priority order (child -5 first, spawner 1 last), and every
# calculate pass before any commit pass.
order=$(awk '/: frame 1/ { f = 1 } /: fixed:/ { f = 0 }
	f && / group 1/ { sub(/^[^ ]* /, ""); pass = ($2 == "commit") ? "m" : "c"; sub(/:.*/, ""); printf "%s%s ", $0, pass }' "$log")
case "$order" in
"childc "*"spawnerc childm "*"spawnerm ") ;;
*) fail "group 1 not ticked in priority order with calculate before commit: $order" ;;
esac
# Standard output carries the same lines.
cmp -s "$log" "$home/stdout.txt" || fail "standard output differs from the log"
exit 0
