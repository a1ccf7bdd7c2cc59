#!/usr/bin/env bash
# Shows that the build does not depend on the checkout's folder: clones a commit into folder A and
# builds it (the native build, configured as tools/test.sh and tools/run.sh configure it), then clones
# the same commit into folder B and builds it with the same compiler cache; prints the cache hits of
# B's build against its compiles (95 % or more expected; the configure step's compiler checks, made in
# scratch folders named anew each time, are not counted) and runs every test in B.
# The compiler cache is a folder of its own (a new one in the work folder unless --cache names one),
# so the check neither relies on nor evicts the developer's cache. Each phase prints its wall time
# and CPU time (user + sys). Fails when B's hits fall under 95 %, a build fails or a test fails.
# Usage: tools/check-cache-reuse.sh [-j JOBS] [--work DIR] [--cache DIR] [--keep]
#                                   [--targets "TARGET..." --labels REGEX] [COMMIT]
#   COMMIT defaults to HEAD of this checkout (commit your changes first); --keep leaves the clones;
#   --targets builds only those targets (default: everything) and --labels runs only the tests whose
#   labels match (default: every test), for a quicker check on a busy machine.
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
work=
cache=
keep=0
commit=HEAD
targets=()
labels=()
while [ "$#" -gt 0 ]; do
  case "$1" in
    -j) jobs=$2; shift 2 ;;
    -j*) jobs=${1#-j}; shift ;;
    --work) work=$2; shift 2 ;;
    --cache) cache=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --targets) read -r -a targets <<< "$2"; shift 2 ;;
    --labels) labels=(-L "$2"); shift 2 ;;
    -*) echo "check-cache-reuse.sh: unknown option '$1'" >&2; exit 2 ;;
    *) commit=$1; shift ;;
  esac
done
commit=$(git -C "$repo" rev-parse --verify "$commit^{commit}") || exit 2
command -v ccache > /dev/null || { echo "check-cache-reuse.sh: ccache is not installed (tools/deps.sh)" >&2; exit 2; }

if [ -z "$work" ]; then
  work=$(mktemp -d /tmp/tavrin-cache-reuse.XXXXXX) || exit 1
fi
mkdir -p "$work"
work=$(cd "$work" && pwd)
[ "$keep" = 1 ] || trap 'rm -rf "$work/A" "$work/B"; [ -n "$cache" ] || rm -rf "$work/ccache"' EXIT
export CCACHE_DIR=${cache:-$work/ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
mkdir -p "$CCACHE_DIR"

cpu_file=$work/times
cpu_now() { # sets cpu_total to the CPU time (user + sys) of this shell and every process it waited for
  times > "$cpu_file"
  cpu_total=$(tr ' ' '\n' < "$cpu_file" | awk -F'[ms]' '{ total += $1 * 60 + $2 } END { printf "%.0f", total }')
}
phase() { # phase NAME COMMAND...: runs the command, prints its wall and CPU time
  local name=$1 start=$SECONDS cpu status
  shift
  cpu_now
  cpu=$cpu_total
  "$@"
  status=$?
  cpu_now
  echo "---- $name: $((SECONDS - start)) s wall, $((cpu_total - cpu)) s CPU (exit $status)"
  return $status
}

clone() { # clone FOLDER: a fresh clone of the commit, its build folder configured as tools/test.sh does
  local dir=$work/$1
  rm -rf "$dir"
  git clone -q --no-checkout "$repo" "$dir" && git -C "$dir" checkout -q "$commit" || return 1
  (cd "$dir" && source tools/build-flags.sh && tavrin_configure_native) > "$work/$1.log" 2>&1 ||
    { tail -n 40 "$work/$1.log"; return 1; }
}

build() { # build FOLDER: the clone's build
  cmake --build "$work/$1/build" -j "$jobs" ${targets[@]:+--target "${targets[@]}"} >> "$work/$1.log" 2>&1 ||
    { tail -n 40 "$work/$1.log"; return 1; }
}

stat_of() { # stat_of KEY: one counter of ccache's statistics
  ccache --print-stats | awk -v key="$1" '$1 == key { print $2 }'
}

echo "commit $commit, targets: ${targets[*]:-all}, $jobs jobs, cache $CCACHE_DIR, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
phase "A: clone and configure in $work/A" clone A || exit 1
phase "A: build" build A || exit 1
# The statistics count B's build from here: the configure step's compiler checks build in scratch
# folders of their own, under names made anew each time, which no cache serves.
phase "B: clone and configure in $work/B" clone B || exit 1
ccache --zero-stats > /dev/null
phase "B: build" build B || exit 1
hits=$(($(stat_of direct_cache_hit) + $(stat_of preprocessed_cache_hit)))
misses=$(stat_of cache_miss)
compiles=$((hits + misses))
percent=$((compiles > 0 ? hits * 100 / compiles : 0))
echo "B's build compiles served by the cache: $hits of $compiles ($percent %)"
status=0
if [ "$percent" -lt 95 ]; then
  echo "FAILED: B's hits are under 95 % of its compiles"
  status=1
fi
phase "B: every test" env LIBGL_ALWAYS_SOFTWARE=1 bash "$repo/tools/own-display.sh" 1280x720x24 \
  ctest --test-dir "$work/B/build" --output-on-failure -j "$jobs" --timeout 300 "${labels[@]}" > "$work/B-tests.log" 2>&1 ||
  { grep -E "tests passed|FAILED|Failed|\*\*\*" "$work/B-tests.log" | tail -n 40; status=1; }
tail -n 3 "$work/B-tests.log"
echo "load at the end $(cut -d' ' -f1-3 /proc/loadavg)"
[ "$status" = 0 ] && echo "cache reuse check passed" || echo "cache reuse check FAILED"
exit $status
