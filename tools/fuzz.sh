#!/usr/bin/env bash
# Runs the libFuzzer targets of tests/fuzz.
#   tools/fuzz.sh TARGET...|all SECONDS
#                                     fuzzes each target for SECONDS, one target per core at a time
#                                     (FUZZ_JOBS at a time when set; it also caps the build's jobs);
#                                     a crash, time-out (10 s per input) or out-of-memory (2 GB) is
#                                     kept as tests/fuzz/regressions/<target>/<kind>-<hash>, which
#                                     the regression run replays from then on.
#   tools/fuzz.sh --replay BUILD_DIR   the regression run: every target built in BUILD_DIR (without
#                                     the fuzzing engine, e.g. the sanitizer build) runs once over its
#                                     seed corpus and its saved reproducers; any report fails it.
# The libFuzzer build lives in build-fuzz/ (clang); the seed corpus comes from build/, which cooks the
# content. Corpora grown by fuzzing stay in build-fuzz/corpus/<target>/ for the next run.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
regressions=$root/tests/fuzz/regressions

usage() {
  echo "usage: tools/fuzz.sh TARGET...|all SECONDS | tools/fuzz.sh --replay BUILD_DIR" >&2
  exit 2
}

replay() { # replay BUILD_DIR
  local dir=$1 failed=() target
  [ -d "$dir/fuzz" ] || { echo "fuzz.sh: no fuzz targets in $dir/fuzz" >&2; return 1; }
  mkdir -p "$dir/fuzz-logs"
  for exe in "$dir"/fuzz/fuzz_*; do
    target=$(basename "$exe")
    # One input may take a second or two under the sanitizers; a hang stops at the time limit.
    if ! timeout 120 "$exe" "$dir/fuzz-corpus/$target" "$regressions/$target" > "$dir/fuzz-logs/$target.log" 2>&1; then
      cat "$dir/fuzz-logs/$target.log"
      failed+=("$target")
    else
      tail -n 1 "$dir/fuzz-logs/$target.log"
    fi
  done
  if [ "${#failed[@]}" != 0 ]; then
    echo "fuzz regression failed: ${failed[*]}"
    return 1
  fi
}

if [ "${1:-}" = --replay ]; then
  [ $# = 2 ] || usage
  replay "$2"
  exit
fi
[ $# -ge 2 ] || usage
seconds=${*: -1}
names=("${@:1:$#-1}")

bash tools/deps.sh --fuzz || exit 1
jobs=${FUZZ_JOBS:-$(nproc)} # FUZZ_JOBS: fewer at a time on a shared machine
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null &&
  cmake --build build -j "$jobs" --target tavrin_fuzz_corpus || exit 1
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null &&
  cmake --build build-fuzz -j "$jobs" --target tavrin_fuzz_targets || exit 1

targets=()
if [ "${names[*]}" = all ]; then
  for exe in build-fuzz/fuzz/fuzz_*; do targets+=("$(basename "$exe")"); done
else
  for name in "${names[@]}"; do
    [ -x "build-fuzz/fuzz/$name" ] || { echo "fuzz.sh: no target '$name'" >&2; exit 2; }
    targets+=("$name")
  done
fi

run_one() { # run_one TARGET: prints "target runs findings"
  local target=$1 work=build-fuzz/corpus/$1 log=build-fuzz/logs/$1.log
  mkdir -p "$work" "$regressions/$target" build-fuzz/logs
  local before
  before=$(ls "$regressions/$target" | wc -l)
  # A quarantine of 32 MB (the default is 256) still holds many inputs' worth of freed blocks, so a use
  # after free within an input or the next few is reported; with the default every new block came from
  # memory long unused and the whole-path targets ran at less than half the speed.
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=32 \
    "build-fuzz/fuzz/$target" "$work" "build/fuzz-corpus/$target" "$regressions/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -fork=1 -ignore_crashes=1 \
    -ignore_timeouts=1 -ignore_ooms=1 -artifact_prefix="$regressions/$target/" > "$log" 2>&1
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{s += $2} END {print s + 0}')
  [ "$runs" = 0 ] && runs=$(grep -o '#[0-9]*' "$log" | tail -n 1 | tr -d '#')
  echo "$target ${runs:-0} $(($(ls "$regressions/$target" | wc -l) - before))"
  rmdir "$regressions/$target" 2> /dev/null || true
}

echo "fuzzing ${#targets[@]} target(s) for $seconds s each, $jobs at a time"
printf '%-22s %12s %s\n' target runs "new reproducers"
running=0
for target in "${targets[@]}"; do
  run_one "$target" | awk '{printf "%-22s %12s %s\n", $1, $2, $3}' &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
echo "logs in build-fuzz/logs/; new reproducers (if any) under tests/fuzz/regressions/"
