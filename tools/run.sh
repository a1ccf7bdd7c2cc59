#!/usr/bin/env bash
# Installs what is missing, builds the program and the packs it loads (the tests are built by
# tools/test.sh, in the same build folder with the same flags: tools/build-flags.sh), and starts it
# from the build folder. Without a display it runs under a virtual X server; Ctrl+C stops it either
# way (tools/launch.sh).
# Usage: tools/run.sh [PROGRAM ARGS...]
#        tools/run.sh --configure-only   (configures build/ and stops; the script tests use it)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/build-flags.sh
if [ "${1:-}" = --configure-only ]; then
  tavrin_configure_native
  exit
fi
bash tools/deps.sh
tavrin_configure_native
cmake --build build -j "$(nproc)" --target tavrin
exec bash tools/launch.sh ./build/tavrin "$@"
