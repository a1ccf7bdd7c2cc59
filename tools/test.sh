#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   0. the source format and the layer rules (the layer lists and folder lists of the README and
#      docs/architecture.md against the tree, and their links);
#   1. the native build, every test, under a virtual X server (GL, input and audio included), and the
#      patcher's Windows programs; then their wine tests, a step of their own;
#   2. the 32-bit x86 build, headless tests but the heavy sweeps, run through qemu's user-mode emulation;
#   3. the AddressSanitizer + UndefinedBehaviorSanitizer build of the whole tree, every test but the
#      key checks (the program driven by keys, which step 1 runs), then a selection of the key checks
#      with the instrumented program, any sanitizer report failing the step (at a test's second run too);
#   4. a check that both builds write the same bytes for the same content.
# Before anything it checks that the disk holds what the whole run writes, and stops, saying so, if not.
# Each step prints its wall time and its CPU time (user + sys of everything it ran); the run fails when
# any step fails, after all have run. build/ is configured as tools/run.sh configures it
# (tools/build-flags.sh), so the two commands share one build.
# Usage: tools/test.sh
#        tools/test.sh --configure-only   (configures build/ and stops; the script tests use it)
set -uo pipefail
cd "$(dirname "$0")/.."
source tools/build-flags.sh
source tools/test-selections.sh
if [ "${1:-}" = --configure-only ]; then
  tavrin_configure_native
  exit
fi

# What a whole run writes, in MB, as measured: each build folder from empty with its tests' output (the
# native one with the wine prefix), and the compiler cache's growth for the three builds. A folder that
# exists already needs only what it lacks of its figure.
disk_needed=(build:2400 build-i386:400 build-asan:1000)
cache_needed=1000
disk_check() { # fails, saying so plainly, when the disk holds less than the run needs
  local entry dir size have need=$cache_needed free
  for entry in "${disk_needed[@]}"; do
    dir=${entry%%:*}
    size=${entry#*:}
    have=0
    [ -d "$dir" ] && have=$(du -sm "$dir" | cut -f1)
    [ "$have" -lt "$size" ] && need=$((need + size - have))
  done
  free=$(df -m --output=avail . | tail -n 1 | tr -d ' ')
  if [ "$free" -lt "$need" ]; then
    echo "==== not enough disk space: the run needs about $need MB in $(pwd) (its build folders and the" \
      "compiler cache), and only $free MB are free. Free some space (other checkouts' build folders" \
      "are the likeliest) and start again."
    return 1
  fi
  echo "==== disk space: $free MB free, the run needs about $need MB"
}
disk_check || exit 1

bash tools/deps.sh --i386 || exit 1

jobs=$(nproc)
failed=()
started=$SECONDS

# The builds compile through ccache when it is installed (CMakeLists.txt), in its default cache
# folder, shared by the three build folders: a repeated run compiles only what changed, and a clone of
# the same commit in another folder is served the same objects (tools/check-cache-reuse.sh).

cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT
cpu_now() { # sets cpu_total to the CPU time (user + sys) of this shell and of every process it has waited for, in s
  times > "$cpu_file" # in this shell, not a subshell: a subshell's count starts at its fork
  cpu_total=$(tr ' ' '\n' < "$cpu_file" | awk -F'[ms]' '{ total += $1 * 60 + $2 } END { printf "%.0f", total }')
}

cost_line() { # cost_line WALL_START CPU_START: sets cost to "W s wall, C s CPU"
  cpu_now
  cost="$((SECONDS - $1)) s wall, $((cpu_total - $2)) s CPU"
}

step() { # step NAME COMMAND...
  local name=$1
  shift
  local start=$SECONDS cpu
  cpu_now
  cpu=$cpu_total
  echo "==== $name"
  if "$@"; then
    cost_line "$start" "$cpu"
    echo "==== $name: passed in $cost"
  else
    cost_line "$start" "$cpu"
    echo "==== $name: FAILED after $cost"
    # A full disk fails a build or a test with a message far from its cause: say what is left.
    echo "==== free space in $(pwd): $(df -h --output=avail . | tail -n 1 | tr -d ' ')"
    failed+=("$name")
  fi
}

test_logs=()
ctest_logged() { # ctest_logged LOG COMMAND...: runs a ctest command line, printed and kept in LOG for the summary
  local log=$1
  shift
  test_logs+=("$log")
  mkdir -p "$(dirname "$log")"
  "$@" 2>&1 | tee "$log"
}

test_summary() { # names every test that failed, and every test that passed only on its second run
  local log
  for log in "${test_logs[@]}"; do
    [ -f "$log" ] || continue
    awk -v file="$log" '
      function name_of(line) { sub(/.*Test +#[0-9]+: /, "", line); split(line, words, " "); return words[1] }
      /^The following tests FAILED:/ { listing = 1; next }
      listing && /^\t/ { sub(/^\t */, ""); print "  failed: " $0 " (" file ")"; next }
      { listing = 0 }
      / Test +#[0-9]+: .*\*\*\*/ { missed[name_of($0)] = 1 }
      / Test +#[0-9]+: .* Passed/ { n = name_of($0); if (n in missed) print "  passed at its second run: " n " (" file ")" }
    ' "$log"
  done
}

part() { # part NAME COMMAND...: one part of a step, its cost printed as well
  local name=$1
  shift
  local start=$SECONDS cpu status
  cpu_now
  cpu=$cpu_total
  "$@"
  status=$?
  cost_line "$start" "$cpu"
  echo "---- $name: $cost"
  return $status
}

native() {
  tavrin_configure_native && part "native build" cmake --build build -j "$jobs" || return 1
  # Mesa's software renderer behind Xvfb gives every GL test a real window and context; audio
  # tests pick SDL's disk or dummy driver themselves.
  # A test that fails runs once more: the key checks follow the program through its window and its
  # log, and a loaded machine can starve them past their waits. Only a failure that shows twice fails
  # the step; one that passed at its second run is named in the summary at the end all the same.
  part "native tests" ctest_logged build/Testing/test-run.log env LIBGL_ALWAYS_SOFTWARE=1 \
    bash tools/own-display.sh 1280x720x24 \
    ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300 --repeat until-pass:2 "${tavrin_native_selection[@]}"
}

wine_tests() { # the patcher's x86-64 Windows program under wine64, built by the native step
  # Without mingw-w64, wine64 or python3 the build leaves the wine tests out with only a note: a step
  # with no test to run fails.
  ctest_logged build/Testing/wine-run.log ctest --test-dir build --output-on-failure --timeout 300 --no-tests=error \
    "${tavrin_wine_selection[@]}"
}

i386() {
  tavrin_configure build-i386 "$tavrin_release_flags" -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux-gnu.cmake \
    -DTAVRIN_HEADLESS_ONLY=ON && part "32-bit build" cmake --build build-i386 -j "$jobs" || return 1
  part "32-bit tests" ctest_logged build-i386/Testing/test-run.log ctest --test-dir build-i386 --output-on-failure -j "$jobs" --timeout 600 "${tavrin_i386_selection[@]}"
}

sanitize() {
  # The benchmarks are built (and so checked) by the native step; nothing here runs them.
  tavrin_configure build-asan "$tavrin_sanitize_flags" -DTAVRIN_SANITIZE=ON -DTAVRIN_HEADLESS_ONLY=OFF \
    -DTAVRIN_BUILD_BENCH=OFF && part "sanitizer build" cmake --build build-asan -j "$jobs" || return 1
  part "sanitizer tests" sanitize_tests
  local tests=$?
  part "sanitizer key checks" sanitize_key_checks || return 1
  return $tests
}

sanitize_tests() {
  local sanitizers=UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Leaks are checked where only our code allocates; the GL driver, the X libraries and SDL's
  # audio keep allocations of their own to the end of the process, so those tests run without.
  # The instrumented program runs its key checks several times slower than the native one: as in
  # the native step, a window test that fails runs once more. That second run must not hide a report
  # that stopped the first, nor may any test hide one of a process whose end it does not look at: both
  # runs go under tools/sanitizer-reports.sh, as each key check does, so every report of their
  # processes is kept in build-asan/Testing/test-run-reports and fails the step, whatever CTest made of
  # the test. The folder is named from the root: each test runs in a folder of its own.
  # The leak run lists no matched suppressions: a leak a test's suppressions file passes over is no
  # report, but its listing would be written to the reports folder as one.
  local reports=$PWD/build-asan/Testing/test-run-reports
  rm -rf "$reports"
  ctest_logged build-asan/Testing/leak-run.log env $sanitizers \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:print_suppressions=0 bash tools/sanitizer-reports.sh "$reports" \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 "${tavrin_asan_leak_selection[@]}" &&
    ctest_logged build-asan/Testing/test-run.log env $sanitizers ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
      LIBGL_ALWAYS_SOFTWARE=1 bash tools/sanitizer-reports.sh "$reports" bash tools/own-display.sh 1280x720x24 \
      ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 --repeat until-pass:2 \
      "${tavrin_asan_rest_selection[@]}"
}

sanitize_key_checks() {
  # The program as a player plays it: the attract demos ended by keys, a death and the level again, the
  # first region fought, a whole run. Each check runs under tools/sanitizer-reports.sh, which keeps every
  # report of the check's processes under build-asan/Testing/sanitizer-reports: as in the other runs a
  # check that fails runs once more, but a report fails the step even when the second run passes.
  local reports=build-asan/Testing/sanitizer-reports found
  rm -rf "$reports"
  ctest_logged build-asan/Testing/keycheck-run.log env UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --no-tests=error --repeat until-pass:2 \
    "${tavrin_asan_key_selection[@]}"
  local status=$?
  found=$(find "$reports" -type f 2> /dev/null)
  if [ -n "$found" ]; then
    echo "==== the sanitizers reported during the key checks (the reports are kept):"
    echo "$found"
    return 1
  fi
  return $status
}

fuzz_regression() { # every fuzz target, built without the fuzzing engine in the sanitizer build, over its seeds and reproducers
  cmake --build build-asan -j "$jobs" --target tavrin_fuzz_targets tavrin_fuzz_corpus || return 1
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    bash tools/fuzz.sh --replay build-asan
}

step "source format" bash tools/check-format.sh
step "layer rules, README and docs" bash -c 'bash tools/check-layers.sh && bash tools/check-readme.sh'
step "native build and tests" native
step "Windows patcher under wine64" wine_tests
step "32-bit build and headless tests" i386
step "sanitizer build and every test" sanitize
step "fuzz regression" fuzz_regression
step "32-bit and native builds write the same bytes" bash tools/compare-builds.sh build build-i386

cost_line "$started" 0
echo "==== all steps took $cost"
test_summary
if [ "${#failed[@]}" != 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all steps passed"
