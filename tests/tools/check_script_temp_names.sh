#!/usr/bin/env bash
# The key checks' scripts keep their screenshots and failure pictures in a folder of each run's own
# (shots_folder in xdrive.sh): no script writes a fixed name into the shared temporary folder, where
# two runs on one machine would write over each other's pictures.
# Usage: check_script_temp_names.sh SOURCE_ROOT
set -u
found=$(grep -nE '(\$\{TMPDIR:-/tmp\}|\$TMPDIR|/tmp)/' "$1"/game/app/tests/scripts/*.sh "$1"/tests/replays/*.sh \
	"$1"/tests/replays/*/*.sh 2> /dev/null | grep -v 'mktemp' | grep -v ':[0-9]*: *#')
if [ -n "$found" ]; then
	echo "check_script_temp_names: fixed names in the shared temporary folder:" >&2
	echo "$found" >&2
	exit 1
fi
echo "check_script_temp_names: every picture goes to a folder of its run's own"
