#!/usr/bin/env bash
# Checks the README and the documents under docs/ against the tree:
#   - the README's table of folders (the rows under "## Where things are" whose first cell is a
#     backquoted folder) names folders that exist, and every top-level folder;
#   - the layout of docs/architecture.md (the bullets under "## Layout") names folders that exist, and
#     every top-level folder and every folder of game/;
#   - the README's two layer lines ("Engine layers, lowest first: ..." and "Game layers, lowest
#     first: ...") name the layers of the numbered lists in docs/architecture.md, in their order
#     (tools/check-layers.sh checks the includes against those lists);
#   - every relative link and picture of the README and of docs/*.md leads to a file or folder that
#     exists.
# Usage: tools/check-readme.sh [ROOT]  (ROOT: the tree to check, by default this one)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
readme="$root/README.md"
doc="$root/docs/architecture.md"
[ -f "$readme" ] || { echo "check-readme: no README at $readme" >&2; exit 1; }
[ -f "$doc" ] || { echo "check-readme: no architecture document at $doc" >&2; exit 1; }

# The tree's folders, top-level and of game/: what git tracks when the tree is a checkout (build
# folders and other local files are not part of it), else what is on disk.
if git -C "$root" rev-parse --show-toplevel > /dev/null 2>&1 &&
	[ "$(cd "$root" && pwd -P)" = "$(cd "$(git -C "$root" rev-parse --show-toplevel)" && pwd -P)" ]; then
	mapfile -t top < <(git -C "$root" ls-files | grep / | sed -E 's#^([^/]+)/.*#\1/#; t; d' | sort -u)
	mapfile -t games < <(git -C "$root" ls-files game | grep -E '^game/[^/]+/' | sed -E 's#^(game/[^/]+/).*#\1#' | sort -u)
else
	mapfile -t top < <(cd "$root" && find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' ! -name 'build*' -printf '%P/\n' | sort)
	mapfile -t games < <(cd "$root" && [ -d game ] && find game -mindepth 1 -maxdepth 1 -type d -printf 'game/%P/\n' | sort)
fi

broken=0
report() { echo "$1" >&2; broken=1; }

# check_list WHERE TEXT FOLDER...: every folder TEXT names (backquoted paths ending in "/", without
# placeholders) exists, and each FOLDER given is named (a named path, or one with a placeholder like
# `src/<layer>/`, starting with it counts).
check_list() {
	local where=$1 text=$2 folder
	shift 2
	local -a listed
	mapfile -t listed < <(grep -oE '`[^`<>*]+/`' <<< "$text" | tr -d '`' | sort -u)
	[ "${#listed[@]}" != 0 ] || { report "check-readme: $where lists no folder"; return; }
	for folder in "${listed[@]}"; do
		[ -d "$root/$folder" ] || report "$folder: listed in $where, but there is no such folder"
	done
	for folder in "$@"; do
		case "$folder" in .*) continue ;; esac
		grep -qF "\`$folder" <<< "$text" || report "$folder: a folder $where does not list"
	done
}

table=$(sed -n '/^## Where things are/,/^## /p' "$readme" | grep -E '^\| `[^`]+/` \|' || true)
check_list "the README's table of folders" "$table" "${top[@]}"
layout=$(sed -n '/^## Layout/,/^## /p' "$doc" | grep -E '^- ' || true)
check_list "the layout of docs/architecture.md" "$layout" "${top[@]}" "${games[@]}"

# The README's short layer lines against the numbered lists.
names_of_list() { sed -n "/^## $1\$/,/^## /p" "$doc" | sed -nE 's/^[0-9]+\. `([a-z]+)`.*/\1/p' | tr '\n' ' '; }
names_of_line() { tr '\n' ' ' < "$readme" | grep -oE "$1, lowest first: [^.]*\." | head -n 1 |
	grep -oE '`[a-z]+`' | tr -d '`' | tr '\n' ' ' || true; }
for pair in "Engine layers:Layers" "Game layers:Game layers"; do
	line=${pair%%:*}
	list=${pair#*:}
	want=$(names_of_list "$list")
	have=$(names_of_line "$line")
	[ -n "$have" ] || { report "README: no line \"$line, lowest first: ...\""; continue; }
	[ "$have" = "$want" ] ||
		report "README: \"$line\" names ${have% }, but the \"## $list\" list of docs/architecture.md is ${want% }"
done

# Every relative link and picture target, outside code blocks, exists beside the document.
for file in "$readme" "$root"/docs/*.md; do
	[ -f "$file" ] || continue
	dir=$(dirname "$file")
	name=${file#"$root"/}
	while IFS= read -r target; do
		case "$target" in '' | '#'* | http://* | https://* | mailto:*) continue ;; esac
		path=${target%%#*}
		[ -e "$dir/$path" ] || report "$name: the link \"$target\" leads nowhere"
	done < <(awk '/^```/ { code = !code; next } !code' "$file" | grep -oE '\]\([^) ]+\)' | sed -E 's/^\]\((.*)\)$/\1/')
done

if [ "$broken" != 0 ]; then
	echo "check-readme: the README or docs/ and the tree differ" >&2
	exit 1
fi
echo "check-readme: the README's and docs/architecture.md's folders match the tree, the layer lines their lists, every link leads somewhere"
