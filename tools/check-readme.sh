#!/usr/bin/env bash
# Checks that the README's layout (the bullets under "## Layout") matches the tree: every folder it
# names exists, and every top-level folder and every folder of game/ is named. Engine layers under
# src/ are checked against the layer list by tools/check-layers.sh.
# Usage: tools/check-readme.sh [ROOT]  (ROOT: the tree to check, by default this one)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
readme="$root/README.md"
[ -f "$readme" ] || { echo "check-readme: no README at $readme" >&2; exit 1; }

# The folders named in the layout: backquoted paths ending in "/", without placeholders. A folder
# counts as named when a named path (or one with a placeholder, like `src/<layer>/`) starts with it.
layout=$(sed -n '/^## Layout/,/^## /p' "$readme" | grep -E '^- ' || true)
mapfile -t listed < <(grep -oE '`[^`<>*]+/`' <<< "$layout" | tr -d '`' | sort -u)
[ "${#listed[@]}" != 0 ] || { echo "check-readme: no folders listed under \"## Layout\" in $readme" >&2; exit 1; }

# The tree's folders: what git tracks when the tree is a checkout (build folders and other local
# files are not part of it), else what is on disk.
if git -C "$root" rev-parse --show-toplevel > /dev/null 2>&1 &&
	[ "$(cd "$root" && pwd -P)" = "$(cd "$(git -C "$root" rev-parse --show-toplevel)" && pwd -P)" ]; then
	mapfile -t tree < <(git -C "$root" ls-files | grep / | sed -E 's#^([^/]+)/.*#\1/#; t; d' | sort -u
		git -C "$root" ls-files game | grep -E '^game/[^/]+/' | sed -E 's#^(game/[^/]+/).*#\1#' | sort -u)
else
	mapfile -t tree < <(cd "$root" && find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' ! -name 'build*' -printf '%P/\n'
		[ -d game ] && find game -mindepth 1 -maxdepth 1 -type d -printf 'game/%P/\n')
fi

broken=0
for folder in "${listed[@]}"; do
	[ -d "$root/$folder" ] || { echo "$folder: listed in the README's layout, but there is no such folder" >&2; broken=1; }
done
for folder in "${tree[@]}"; do
	case "$folder" in .*) continue ;; esac
	grep -qF "\`$folder" <<< "$layout" ||
		{ echo "$folder: a folder the README's layout does not list" >&2; broken=1; }
done
if [ "$broken" != 0 ]; then
	echo "check-readme: the README's layout and the tree differ" >&2
	exit 1
fi
echo "check-readme: the README's layout matches the tree (${#listed[@]} folders)"
