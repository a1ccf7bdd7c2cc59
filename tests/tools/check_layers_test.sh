#!/usr/bin/env bash
# tools/check-layers.sh and tools/check-readme.sh on a small tree of their own: the tree as made
# passes; each planted break (an upward include, an include of the game, a test reaching above its
# layer, a folder the README does not list or lists wrongly) fails with a line naming it.
# Usage: check_layers_test.sh SOURCE_ROOT
set -u
tools=$1/tools
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

# A tree with three layers (one planned), a game folder, a test folder per layer and support.
make_tree() {
	rm -rf "$work/tree"
	mkdir -p "$work/tree"/{src/core,src/data,game/app,tests/core,tests/data,tests/support,tools}
	cd "$work/tree" || exit 1
	cat > README.md <<'README'
# Tree

## Layout

- `src/<layer>/` — the engine.
- `game/app/` — the program.
- `tools/` — scripts.
- `tests/` — tests.

## Layers

1. `core` — the base.
2. `data` — files.
3. `ui` — (planned, no folder yet) menus.

## Next
README
	printf '#include "core/A.h"\n#include <vector>\n#include <sys/types.h>\n' > src/core/A.cpp
	printf '#pragma once\n' > src/core/A.h
	printf '#include "core/A.h"\n#include "data/B.h"\n' > src/data/B.cpp
	printf '#include "core/A.h"\n#include "support/S.h"\n' > tests/core/T.cpp
	printf '#include "data/B.h"\n#include "support/S.h"\n#include "Local.h"\n' > tests/data/T.cpp
	printf '#include "core/A.h"\n' > tests/support/S.cpp
	printf '#include "data/B.h"\n#include "app/G.h"\n' > game/app/G.cpp
	cd - > /dev/null || exit 1
}

# expect NAME pass|fail [TEXT]: runs both checks on the tree; a failure must print TEXT.
expect() {
	local name=$1 want=$2 text=${3:-} out code
	out=$({ bash "$tools/check-layers.sh" "$work/tree" && bash "$tools/check-readme.sh" "$work/tree"; } 2>&1)
	code=$?
	if [ "$want" = pass ] && [ "$code" != 0 ]; then
		echo "FAIL $name: the checks failed on a sound tree:"; echo "$out"; failures=$((failures + 1))
	elif [ "$want" = fail ] && { [ "$code" = 0 ] || ! grep -qF -- "$text" <<< "$out"; }; then
		echo "FAIL $name: expected a failure naming \"$text\", got ($code):"; echo "$out"; failures=$((failures + 1))
	fi
}

make_tree
expect "sound tree" pass

# name | file to write | its line | text the failure must name
while IFS='|' read -r name file line text; do
	make_tree
	mkdir -p "$work/tree/$(dirname "$file")"
	printf '%s\n' "$line" >> "$work/tree/$file"
	expect "$name" fail "$text"
done <<'CASES'
core includes data|src/core/A.h|#include "data/B.h"|src/core/A.h:2: includes data/, a layer above core
core includes data by angle|src/core/A.cpp|#  include <data/B.h>|src/core/A.cpp:4: includes data/, a layer above core
engine includes the game|src/data/B.cpp|#include "app/G.h"|src/data/B.cpp:3: includes app/ of the game
a planned layer is above every listed one|src/data/B.cpp|#include "ui/M.h"|includes ui/, a layer above data
test reaches above its layer|tests/core/T.cpp|#include "data/B.h"|tests/core/T.cpp:3: includes data/, a layer above core
support reaches above core|tests/support/S.cpp|#include "data/B.h"|tests/support/S.cpp:2: includes data/
unlisted engine folder|src/audio/C.h|#pragma once|src/audio/: not in the README's layer list
planned layer exists|src/ui/M.h|#pragma once|src/ui/: exists, but the README lists it as planned
unlisted top folder|patcher/P.cpp|int x;|patcher/: a folder the README's layout does not list
unlisted game folder|game/menus/M.cpp|int x;|game/menus/: a folder the README's layout does not list
CASES

# Folders the README names must exist, and a listed layer must have its folder.
make_tree
rm -rf "$work/tree/tools"
expect "listed folder missing" fail "tools/: listed in the README's layout, but there is no such folder"
make_tree
rm -rf "$work/tree/src/data" "$work/tree/tests/data"
expect "listed layer missing" fail "src/data/: listed as a layer in the README, but there is no such folder"
make_tree
sed -i 's/^2\. `data`/2. `core`/' "$work/tree/README.md"
expect "layer listed twice" fail "lists the layer \"core\" twice"

[ "$failures" = 0 ] || exit 1
echo "check_layers_test: every case behaved"
