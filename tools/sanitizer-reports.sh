#!/usr/bin/env bash
# Runs a command with the sanitizers' reports written to files in a folder of this run's own, under the
# folder given, and fails when any report was written, whatever the command's own status. A key check
# sends the program's output to a scratch file it removes, and may take a program stopped by a report
# for one that ended as meant (or never look at a report that did not stop it): the files keep every
# report, whichever process of the check wrote it. Each report found is printed; the files stay for a
# reader, and tools/test.sh fails its step when the folder holds any, even after a check passed at its
# second run.
# Usage: tools/sanitizer-reports.sh FOLDER COMMAND [ARGS...]
set -uo pipefail
if [ "$#" -lt 2 ]; then
	echo "usage: tools/sanitizer-reports.sh FOLDER COMMAND [ARGS...]" >&2
	exit 2
fi
mkdir -p "$1" || exit 1
reports=$(mktemp -d "$1/run.XXXXXX") || exit 1
shift

# The options given keep theirs; the last setting of a name wins.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$reports/asan"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$reports/ubsan"
"$@"
status=$?

found=$(find "$reports" -type f | sort)
if [ -n "$found" ]; then
	while read -r report; do
		echo "sanitizer-reports: $report:" >&2
		cat "$report" >&2
	done <<< "$found"
	echo "sanitizer-reports: the sanitizers reported $(wc -l <<< "$found") time(s) during: $*" >&2
	exit 1
fi
rmdir "$reports" 2> /dev/null
exit "$status"
