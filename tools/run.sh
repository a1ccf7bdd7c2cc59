#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display; starting under a virtual X server"
  exec xvfb-run -a -s "-screen 0 1280x720x24" ./build/tavrin "$@"
fi
exec ./build/tavrin "$@"
