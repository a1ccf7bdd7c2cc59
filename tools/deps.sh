#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
# Usage: tools/deps.sh [--i386] [--fuzz]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev googletest libbenchmark-dev
  libsdl2-dev libglew-dev libvorbis-dev libgl1-mesa-dri mesa-utils
  xvfb xauth xdotool x11-utils clang-format ccache sox imagemagick python3 lld
  # The patcher's Windows programs (mingw-w64, win32 thread model) and the wine64 its tests run them in.
  g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 wine wine64
)

want_i386=0
want_fuzz=0
for arg in "$@"; do
  case "$arg" in
    --i386) want_i386=1 ;;
    --fuzz) want_fuzz=1 ;;
    *) echo "deps.sh: unknown option '$arg'" >&2; exit 2 ;;
  esac
done

if [ "$want_i386" = 1 ]; then
  packages+=(g++-multilib qemu-user libsdl2-dev:i386 libglew-dev:i386 libvorbis-dev:i386 libgtest-dev:i386)
fi

# The libFuzzer build (tools/fuzz.sh): clang and its fuzzer and sanitizer runtimes.
if [ "$want_fuzz" = 1 ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing+=("$p") ;;
  esac
done

[ "${#missing[@]}" = 0 ] && exit 0

if [ "$(id -u)" != 0 ]; then
  echo "deps.sh: missing packages (${missing[*]}) and not root; install them first" >&2
  exit 1
fi

if [ "$want_i386" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi

# Another package operation (a boot-time update on a fresh machine) may hold the package manager's
# lock: apt-get waits for it, up to this long, and says so while it waits.
lock_wait=${TAVRIN_APT_LOCK_TIMEOUT:-900}
# apt-get ARGS...: tries at once; when another package operation holds the package manager's lock,
# says so and waits for it.
apt_get() {
  local out
  if out=$(apt-get -o DPkg::Lock::Timeout=0 "$@" 2>&1); then
    return 0
  fi
  if ! grep -q 'Could not get lock' <<< "$out"; then
    echo "$out" >&2
    return 1
  fi
  local holder
  holder=$(grep -o 'held by process [0-9]* *([^)]*)' <<< "$out" | head -n 1 || true)
  echo "deps.sh: another package operation holds the package manager's lock${holder:+ ($holder)}; waiting for it, up to $lock_wait s" >&2
  apt-get -o "DPkg::Lock::Timeout=$lock_wait" "$@"
}
echo "deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
