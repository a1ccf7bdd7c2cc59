#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what the root .clang-format makes of it.
# Usage: tools/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  # Twice: a few layouts (lambdas in braced lists) settle only on the second pass.
  for pass in 1 2; do
    printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P "$(nproc)" clang-format -i
  done
  exit 0
fi
report=$(printf '%s\0' "${files[@]}" | xargs -0 -n 64 -P "$(nproc)" clang-format --dry-run 2>&1 || true)
bad=$(printf '%s\n' "$report" | grep -oE '^[^:]+\.(cpp|h):[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
  printf 'not formatted: %s\n' $bad
  echo "run: bash tools/check-format.sh --fix"
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format makes them"
