#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
# Usage: tools/deps.sh [--i386] [--fuzz]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev googletest
  libsdl2-dev libglew-dev libvorbis-dev libgl1-mesa-dri mesa-utils
  xvfb xauth xdotool clang-format sox imagemagick python3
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

echo "deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
