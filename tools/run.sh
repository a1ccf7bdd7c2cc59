#!/usr/bin/env bash
# Installs what is missing, builds the program and the packs it loads (the tests are built by
# tools/test.sh), and starts it from the build folder. Without a display it runs under a virtual
# X server; Ctrl+C stops it either way (tools/launch.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target tavrin
exec bash tools/launch.sh ./build/tavrin "$@"
