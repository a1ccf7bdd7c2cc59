#!/usr/bin/env bash
# Lists the tests each test run of tools/test.sh takes, with the same label selections
# (tools/test-selections.sh): one "run<TAB>test" line each, sorted, for the build folders that exist.
# Run it before and after a change to the tests' registration or labels and compare the two listings
# (diff), so no test leaves a run unnoticed. The cases of a GoogleTest program are listed only once the
# program is built (CTest asks the program for them; the 32-bit build's through the emulator): a
# program not built shows as "<target>_NOT_BUILT" and without its labels, and the listing says so.
# Usage: tools/list-tests.sh [> listing.txt]
set -uo pipefail
cd "$(dirname "$0")/.."
source tools/test-selections.sh

status=0
list() { # list RUN DIR SELECTION...
  local run=$1 dir=$2
  shift 2
  if [ ! -f "$dir/CTestTestfile.cmake" ]; then
    echo "list-tests: $dir is not configured; $run left out" >&2
    return
  fi
  local names
  names=$(ctest --test-dir "$dir" -N "$@" | sed -n 's/^ *Test *#[0-9]*: //p') || status=1
  if grep -q '_NOT_BUILT$' <<< "$names"; then
    echo "list-tests: $dir has test programs not built; $run's listing is incomplete" >&2
    status=1
  fi
  [ -n "$names" ] && sed "s/^/$run\t/" <<< "$names"
}

listing=$(
  list native build "${tavrin_native_selection[@]}"
  list wine build "${tavrin_wine_selection[@]}"
  list i386 build-i386 "${tavrin_i386_selection[@]}"
  list sanitizer-leaks build-asan "${tavrin_asan_leak_selection[@]}"
  list sanitizer-rest build-asan "${tavrin_asan_rest_selection[@]}"
  list sanitizer-keys build-asan "${tavrin_asan_key_selection[@]}"
  exit $status
)
status=$?
[ -n "$listing" ] && LC_ALL=C sort <<< "$listing"
exit $status
