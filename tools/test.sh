#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   0. the source format and the layer rules (the README's layer list and layout against the tree);
#   1. the native build, every test, under a virtual X server (GL, input and audio included);
#   2. the 32-bit x86 build, headless tests, run through qemu's user-mode emulation;
#   3. the AddressSanitizer + UndefinedBehaviorSanitizer build of the whole tree, every test;
#   4. a check that both builds write the same bytes for the same content.
# Each step prints its time; the run fails when any step fails, after all have run.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh --i386 || exit 1

jobs=$(nproc)
failed=()
started=$SECONDS

# The builds compile through ccache when it is installed (CMakeLists.txt), in its default cache
# folder, shared by the three build folders: a repeated run compiles only what changed. (No base
# folder is set: rewriting paths to relative ones would change __FILE__, which tests use to find
# their fixtures.)

step() { # step NAME COMMAND...
  local name=$1; shift
  local start=$SECONDS
  echo "==== $name"
  if "$@"; then
    echo "==== $name: passed in $((SECONDS - start)) s"
  else
    echo "==== $name: FAILED after $((SECONDS - start)) s"
    failed+=("$name")
  fi
}

# The builds keep RelWithDebInfo's optimisation with line tables only for debug information (-g1):
# enough for a sanitizer's report or a backtrace to name files and lines, at a fifth less compile time
# than full debug information. The sanitizer build compiles at -O1, the level its checks are made
# for: the same reports, in about two thirds of the compile time of -O2.
release_flags="-O2 -g1 -DNDEBUG"
sanitize_flags="-O1 -g1 -DNDEBUG"

configure() { # configure DIR FLAGS [CMAKE ARGS...]; a later run only checks the cache and builds nothing new
  local dir=$1 flags=$2; shift 2
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_WERROR=ON \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" "$@" \
    > "$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; return 1; }
}

native() {
  configure build "$release_flags" && cmake --build build -j "$jobs" || return 1
  # Mesa's software renderer behind Xvfb gives every GL test a real window and context; audio
  # tests pick SDL's disk or dummy driver themselves.
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    ctest --test-dir build --output-on-failure -j "$jobs" --timeout 300
}

i386() {
  configure build-i386 "$release_flags" -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux-gnu.cmake -DTAVRIN_HEADLESS_ONLY=ON &&
    cmake --build build-i386 -j "$jobs" || return 1
  ctest --test-dir build-i386 --output-on-failure -j "$jobs" --timeout 600
}

sanitize() {
  # The benchmarks are built (and so checked) by the native step; nothing here runs them.
  configure build-asan "$sanitize_flags" -DTAVRIN_SANITIZE=ON -DTAVRIN_HEADLESS_ONLY=OFF -DTAVRIN_BUILD_BENCH=OFF &&
    cmake --build build-asan -j "$jobs" || return 1
  local sanitizers=UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # Leaks are checked where only our code allocates; the GL driver, the X libraries and SDL's
  # audio keep allocations of their own to the end of the process, so those tests run without.
  env $sanitizers ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -L "core|data|net|tools|components|entity" &&
    env $sanitizers ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 LIBGL_ALWAYS_SOFTWARE=1 \
      xvfb-run -a -s "-screen 0 1280x720x24" \
      ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 -LE "core|data|net|tools|components|entity"
}

fuzz_regression() { # every fuzz target, built without the fuzzing engine in the sanitizer build, over its seeds and reproducers
  cmake --build build-asan -j "$jobs" --target tavrin_fuzz_targets tavrin_fuzz_corpus || return 1
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    bash tools/fuzz.sh --replay build-asan
}

step "source format" bash tools/check-format.sh
step "layer rules and README layout" bash -c 'bash tools/check-layers.sh && bash tools/check-readme.sh'
step "native build and tests" native
step "32-bit build and headless tests" i386
step "sanitizer build and every test" sanitize
step "fuzz regression" fuzz_regression
step "32-bit and native builds write the same bytes" bash tools/compare-builds.sh build build-i386

echo "==== all steps took $((SECONDS - started)) s"
if [ "${#failed[@]}" != 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all steps passed"
