#!/usr/bin/env bash
# Checks the engine's layer rules against the one list that declares them, the numbered list under
# "## Layers" in docs/architecture.md (lowest layer first; an entry marked "(planned" has no folder yet):
#   - every folder under src/ is a listed layer, every listed layer that is not planned has its
#     folder and no planned one has one;
#   - a file under src/<layer>/ includes headers of its own layer and the layers listed before it
#     only, and nothing of game/;
#   - a file under tests/<layer>/ includes its layer, the layers below and tests/support only;
#     tests/support (linked into every test) includes core and itself only;
#   - the game's tiers come from the numbered list under "## Game layers" (lowest first, each line
#     "N. `tier` — `folder`, `folder`: what it holds"): every folder of game/ is in one tier and every
#     listed folder exists; a file under game/<folder>/ (its tests too) includes headers of its own
#     folder and of the folders of the tiers before it only (engine headers at will): a tier's folders
#     never include each other (each folder that includes another is a tier of its own).
# Prints each break as "file:line: reason" and exits 1 when there is one.
# Usage: tools/check-layers.sh [ROOT]  (ROOT: the tree to check, by default this one)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
doc="$root/docs/architecture.md"
[ -f "$doc" ] || { echo "check-layers: no layer lists at $doc" >&2; exit 1; }

declare -A rank=() planned=()
layers=()
while IFS= read -r line; do
	name=$(sed -E 's/^[0-9]+\. `([a-z]+)`.*/\1/' <<< "$line")
	if [ -n "${rank[$name]+x}" ]; then
		echo "check-layers: docs/architecture.md lists the layer \"$name\" twice" >&2
		exit 1
	fi
	rank[$name]=${#layers[@]}
	layers+=("$name")
	case "$line" in *"(planned"*) planned[$name]=1 ;; esac
done < <(sed -n '/^## Layers/,/^## /p' "$doc" | grep -E '^[0-9]+\. `[a-z]+`')
[ "${#layers[@]}" != 0 ] || { echo "check-layers: no layer list under \"## Layers\" in $doc" >&2; exit 1; }

broken=0
report() { echo "$1" >&2; broken=1; }

for dir in "$root"/src/*/; do
	[ -d "$dir" ] || continue
	name=$(basename "$dir")
	[ -n "${rank[$name]+x}" ] || report "src/$name/: not in the layer list of docs/architecture.md"
done
for name in "${layers[@]}"; do
	if [ -n "${planned[$name]+x}" ]; then
		[ ! -d "$root/src/$name" ] || report "src/$name/: exists, but docs/architecture.md lists it as planned"
	else
		[ -d "$root/src/$name" ] || report "src/$name/: listed as a layer in docs/architecture.md, but there is no such folder"
	fi
done

# The game's folders, which no engine file or engine test may include.
games=""
for dir in "$root"/game/*/; do
	[ -d "$dir" ] && games+=" $(basename "$dir")"
done

# check_folder FOLDER TOP EXTRA: every "#include" of a file under FOLDER may name a layer up to rank
# TOP, or the folder EXTRA (empty: none); a folder of game/ is never allowed. One pass of awk over
# the include lines of the whole folder.
check_folder() {
	local folder=$1 top=$2 extra=$3
	[ -d "$root/$folder" ] || return 0
	(cd "$root" && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^/">]+/' "$folder" \
		--include='*.h' --include='*.hpp' --include='*.inl' --include='*.c' --include='*.cpp' || true) |
		awk -v top="$top" -v extra="$extra" -v layers="${layers[*]}" -v games="$games" '
			BEGIN {
				n = split(layers, name, " ")
				for (i = 1; i <= n; ++i) rank[name[i]] = i - 1
				split(games, g, " ")
				for (i in g) game[g[i]] = 1
			}
			{
				file = $0; sub(/:.*/, "", file)
				rest = substr($0, length(file) + 2)
				line = rest; sub(/:.*/, "", line)
				text = substr(rest, length(line) + 2)
				sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/, "", text)
				first = text; sub(/\/.*/, "", first)
				if (first in rank) {
					if (rank[first] > top) {
						print file ":" line ": includes " first "/, a layer above " name[top + 1] > "/dev/stderr"
						bad = 1
					}
				} else if (extra != "" && first == extra) {
				} else if (first in game) {
					print file ":" line ": includes " first "/ of the game" > "/dev/stderr"
					bad = 1
				}
			}
			END { exit bad }' || broken=1
}

for name in "${layers[@]}"; do
	check_folder "src/$name" "${rank[$name]}" ""
	check_folder "tests/$name" "${rank[$name]}" support
done
check_folder tests/support "${rank[core]:-0}" support

# The game's tiers, from the "## Game layers" list: one line "folder rank tier" per listed folder.
tierList=$(sed -n '/^## Game layers/,/^## /p' "$doc" | awk '
	/^[0-9]+\. `[a-z]+`/ {
		line = $0
		sub(/^[0-9]+\. `/, "", line)
		tier = line; sub(/`.*/, "", tier)
		folders = line; sub(/^[a-z]+` — /, "", folders)
		if (folders == line || index(folders, ":") == 0) {
			print "docs/architecture.md: the game layer \"" tier "\" names no folder (\"N. `tier` — `folder`, ...: ...\")" > "/dev/stderr"
			bad = 1
		}
		sub(/:.*/, "", folders)
		n = split(folders, f, /[`, ]+/)
		for (i = 1; i <= n; ++i)
			if (f[i] != "") {
				if (f[i] in seen) {
					print "docs/architecture.md: the game folder \"" f[i] "\" is in two game layers" > "/dev/stderr"
					bad = 1
				}
				seen[f[i]] = 1
				print f[i], rank + 0, tier
			}
		++rank
	}
	END { exit bad }') || broken=1
tierCount=$(sed -n '/^## Game layers/,/^## /p' "$doc" | grep -cE '^[0-9]+\. `[a-z]+`' || true)

declare -A tierOf=()
while read -r folder tierRank tier; do
	[ -n "$folder" ] && tierOf[$folder]=$tierRank
done <<< "$tierList"
for dir in "$root"/game/*/; do
	[ -d "$dir" ] || continue
	name=$(basename "$dir")
	[ -n "${tierOf[$name]+x}" ] || report "game/$name/: not in the game layers of docs/architecture.md"
done
for folder in "${!tierOf[@]}"; do
	[ -d "$root/game/$folder" ] || report "game/$folder/: listed in the game layers of docs/architecture.md, but there is no such folder"
done

# Every include of a game folder's header from game/ (tests too) names its own folder or a folder of a
# lower tier. A path whose first folder is also an engine layer ("app/") is the game's only when the
# game holds that file. One pass of awk over the include lines of game/.
if [ -d "$root/game" ]; then
	(cd "$root" && grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^/">]+/' game \
		--include='*.h' --include='*.hpp' --include='*.inl' --include='*.c' --include='*.cpp' || true) |
		awk -v root="$root" -v layers="${layers[*]}" -v tiers="$tierList" '
			BEGIN {
				n = split(layers, name, " ")
				for (i = 1; i <= n; ++i) engine[name[i]] = 1
				n = split(tiers, line, "\n")
				for (i = 1; i <= n; ++i) {
					split(line[i], part, " ")
					if (part[1] != "") { rank[part[1]] = part[2]; tierName[part[1]] = part[3] }
				}
			}
			{
				file = $0; sub(/:.*/, "", file)
				rest = substr($0, length(file) + 2)
				lineNo = rest; sub(/:.*/, "", lineNo)
				text = substr(rest, length(lineNo) + 2)
				sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/, "", text)
				sub(/[">].*/, "", text)
				first = text; sub(/\/.*/, "", first)
				own = file; sub(/^game\//, "", own); sub(/\/.*/, "", own)
				if (!(first in rank) || !(own in rank))
					next
				if (first in engine) {
					path = root "/game/" text
					if ((getline probe < path) < 0)
						next
					close(path)
				}
				if (rank[first] + 0 > rank[own] + 0) {
					print file ":" lineNo ": includes " first "/ of the game layer " tierName[first] ", above " tierName[own] > "/dev/stderr"
					bad = 1
				} else if (first != own && rank[first] == rank[own]) {
					print file ":" lineNo ": includes " first "/ of its own game layer " tierName[own] \
						", whose folders do not include each other (list " first " as a layer of its own)" > "/dev/stderr"
					bad = 1
				}
			}
			END { exit bad }' || broken=1
fi

if [ "$broken" != 0 ]; then
	echo "check-layers: the layer rules are broken (the orders are the \"## Layers\" and \"## Game layers\" lists of docs/architecture.md)" >&2
	exit 1
fi
echo "check-layers: ${#layers[@]} layers and $tierCount game layers, every include keeps to the order"
