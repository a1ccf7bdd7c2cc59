#!/usr/bin/env bash
# Compares what two builds of the same tree wrote: every pack the content pipeline made must be
# the same byte for byte, whatever the width of the machine that cooked it.
# Usage: tools/compare-builds.sh BUILD_A BUILD_B
set -euo pipefail
a=$1 b=$2
compared=0
for pack in "$a"/*.npk; do
  [ -e "$pack" ] || continue
  name=$(basename "$pack")
  if [ ! -f "$b/$name" ]; then
    echo "compare-builds: $name is in $a but not in $b" >&2
    exit 1
  fi
  cmp "$pack" "$b/$name"
  compared=$((compared + 1))
done
echo "compare-builds: $compared packs identical"
