#!/usr/bin/env bash
# Compares the tests of two build folders of the same configuration (two checkouts' build/, or one
# checkout's folder before and after a change to how the tests are built or registered): every test
# by name with its labels, which decide the runs of tools/test.sh that take it (tools/test-selections.sh).
# Prints the tests only one folder holds and those whose labels differ; fails when there is any, or
# when a folder has test programs not built (CTest lists a program's cases only once it is built:
# build both folders' tests first). tools/list-tests.sh lists one checkout's runs as they stand.
# Usage: tools/compare-test-lists.sh BUILD_DIR_A BUILD_DIR_B
set -uo pipefail
if [ $# != 2 ]; then
  echo "usage: $0 BUILD_DIR_A BUILD_DIR_B" >&2
  exit 2
fi

listing() { # listing DIR: one "name<TAB>label;label" line per test, sorted
  ctest --test-dir "$1" --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    labels = []
    for prop in test.get("properties", []):
        if prop["name"] == "LABELS":
            labels = sorted(prop["value"])
    print(test["name"] + "\t" + ";".join(labels))
' | LC_ALL=C sort
}

status=0
a=$(listing "$1") && b=$(listing "$2") || exit 1
for dir in "$1" "$2"; do
  listed=$a
  [ "$dir" = "$2" ] && listed=$b
  if grep -q '_NOT_BUILT' <<< "$listed"; then
    echo "compare-test-lists: $dir has test programs not built; their cases are not compared" >&2
    status=1
  fi
done
changes=$(diff <(echo "$a") <(echo "$b") | awk -v a="$1" -v b="$2" '
  /^< / { print "only in " a " (or other labels): " substr($0, 3) }
  /^> / { print "only in " b " (or other labels): " substr($0, 3) }')
if [ -n "$changes" ]; then
  echo "$changes"
  status=1
fi
echo "compare-test-lists: $(grep -c . <<< "$a") tests in $1, $(grep -c . <<< "$b") in $2, $(grep -c . <<< "$changes") lines differ"
exit $status
