#!/usr/bin/env bash
# tools/check-layers.sh and tools/check-readme.sh on a small tree of their own: the tree as made
# passes; each planted break (an upward include, an include of the game, a test reaching above its
# layer, a game folder reaching a later game layer, two folders of one game layer including each
# other, a folder the README or docs/architecture.md does not list or lists wrongly, a README layer
# line off its list, a link leading nowhere) fails with a line naming it.
# Usage: check_layers_test.sh SOURCE_ROOT
set -u
tools=$1/tools
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

# A tree with three layers (one planned), three game folders in three game layers (one sharing its
# name with a layer), a test folder per layer and support.
make_tree() {
	rm -rf "$work/tree"
	mkdir -p "$work/tree"/{src/core,src/data,game/app,game/world,game/player,game/world/tests,tests/core,tests/data,tests/support,tools}
	cd "$work/tree" || exit 1
	mkdir -p docs
	cat > README.md <<'README'
# Tree

See [the architecture](docs/architecture.md).

## Where things are

| folder | what |
| --- | --- |
| `src/` | the engine |
| `game/` | the game |
| `tools/` | scripts |
| `tests/` | tests |
| `docs/` | documents |

Engine layers, lowest first: `core`, `data`, `ui`. A layer includes the ones before it.

Game layers, lowest first: `world`, `player`, `app`.

## Next
README
	cat > docs/architecture.md <<'DOC'
# Architecture

Back to [the README](../README.md).

## Layout

- `src/<layer>/` — the engine.
- `game/app/` — the program.
- `game/world/` — the world.
- `game/player/` — the player.
- `tools/` — scripts.
- `tests/` — tests.
- `docs/` — documents.

## Layers

1. `core` — the base.
2. `data` — files.
3. `ui` — (planned, no folder yet) menus.

## Game layers

1. `world` — `world`: the world.
2. `player` — `player`: the player.
3. `app` — `app`: the game.

## Next
DOC
	printf '#include "core/A.h"\n#include <vector>\n#include <sys/types.h>\n' > src/core/A.cpp
	printf '#pragma once\n' > src/core/A.h
	printf '#include "core/A.h"\n#include "data/B.h"\n' > src/data/B.cpp
	printf '#include "core/A.h"\n#include "support/S.h"\n' > tests/core/T.cpp
	printf '#include "data/B.h"\n#include "support/S.h"\n#include "Local.h"\n' > tests/data/T.cpp
	printf '#include "core/A.h"\n' > tests/support/S.cpp
	printf '#include "data/B.h"\n#include "app/G.h"\n#include "world/W.h"\n' > game/app/G.cpp
	printf '#pragma once\n' > game/app/G.h
	printf '#pragma once\n#include "data/B.h"\n' > game/world/W.h
	printf '#pragma once\n#include "world/W.h"\n' > game/player/P.h
	printf '#include "world/W.h"\n#include "world/tests/F.h"\n' > game/world/tests/T.cpp
	printf '#pragma once\n' > game/world/tests/F.h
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
unlisted engine folder|src/audio/C.h|#pragma once|src/audio/: not in the layer list of docs/architecture.md
planned layer exists|src/ui/M.h|#pragma once|src/ui/: exists, but docs/architecture.md lists it as planned
unlisted top folder|patcher/P.cpp|int x;|patcher/: a folder the README's table of folders does not list
unlisted game folder|game/menus/M.cpp|int x;|game/menus/: not in the game layers of docs/architecture.md
game reaches a later game layer|game/world/W.h|#include "app/G.h"|game/world/W.h:3: includes app/ of the game layer app, above world
game reaches the next game layer|game/world/W.h|#include "player/P.h"|game/world/W.h:3: includes player/ of the game layer player, above world
game test reaches a later game layer|game/player/tests/T.cpp|#include "app/G.h"|game/player/tests/T.cpp:1: includes app/ of the game layer app, above player
world test reaches the next game layer|game/world/tests/T.cpp|#include "player/P.h"|game/world/tests/T.cpp:3: includes player/ of the game layer player, above world
game folder in no game layer|game/combat/C.h|#pragma once|game/combat/: not in the game layers of docs/architecture.md
CASES

# Folders the README names must exist, and a listed layer must have its folder.
make_tree
rm -rf "$work/tree/tools"
expect "listed folder missing" fail "tools/: listed in the README's table of folders, but there is no such folder"
make_tree
rm -rf "$work/tree/src/data" "$work/tree/tests/data"
expect "listed layer missing" fail "src/data/: listed as a layer in docs/architecture.md, but there is no such folder"
make_tree
sed -i 's/^2\. `data`/2. `core`/' "$work/tree/docs/architecture.md"
expect "layer listed twice" fail "lists the layer \"core\" twice"
# A game folder in a game layer but not in the layout.
make_tree
mkdir -p "$work/tree/game/menus"
sed -i 's/^3\. `app` — `app`/3. `app` — `app`, `menus`/' "$work/tree/docs/architecture.md"
expect "game folder not in the layout" fail "game/menus/: a folder the layout of docs/architecture.md does not list"
make_tree
sed -i 's/^3\. `app` — `app`/3. `app` — `app`, `ghost`/' "$work/tree/docs/architecture.md"
expect "listed game folder missing" fail "game/ghost/: listed in the game layers of docs/architecture.md, but there is no such folder"
# The README's short forms against the tree and the lists, and the documents' links.
make_tree
sed -i '/^| `docs\/` |/d' "$work/tree/README.md"
expect "top folder not in the README's table" fail "docs/: a folder the README's table of folders does not list"
make_tree
sed -i 's/`world`, `player`, `app`/`player`, `world`, `app`/' "$work/tree/README.md"
expect "README's game layers out of order" fail "README: \"Game layers\" names player world app, but the \"## Game layers\" list of docs/architecture.md is world player app"
# Two folders in one game layer: the player including the world is no longer in an order.
make_tree
sed -i '/^2\. `player`/d; s/^1\. `world` — `world`/1. `play` — `world`, `player`/; s/^3\. `app`/2. `app`/' "$work/tree/docs/architecture.md"
sed -i 's/`world`, `player`, `app`/`play`, `app`/' "$work/tree/README.md"
expect "two folders of one game layer include each other" fail "game/player/P.h:2: includes world/ of its own game layer play, whose folders do not include each other"
make_tree
sed -i 's/`core`, `data`, `ui`/`core`, `data`/' "$work/tree/README.md"
expect "README's engine layers short of one" fail "README: \"Engine layers\" names core data, but"
make_tree
sed -i 's|(docs/architecture.md)|(docs/layout.md)|' "$work/tree/README.md"
expect "README link leads nowhere" fail "README.md: the link \"docs/layout.md\" leads nowhere"
make_tree
sed -i 's|(../README.md)|(README.md)|' "$work/tree/docs/architecture.md"
expect "document link leads nowhere" fail "docs/architecture.md: the link \"README.md\" leads nowhere"

[ "$failures" = 0 ] || exit 1
echo "check_layers_test: every case behaved"
