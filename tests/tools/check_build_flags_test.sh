#!/usr/bin/env bash
# tools/run.sh and tools/test.sh configure build/ alike: on a scratch copy of the tree, the first
# command's configure step, then the second's, then the first's again leave build/CMakeCache.txt the
# same, with the compile flags of tools/build-flags.sh; so after either command the other builds only
# what it adds.
# Usage: check_build_flags_test.sh SOURCE_ROOT
set -u
source=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
	echo "FAIL: $*"
	failures=$((failures + 1))
}

# The tree without its build folders or history.
mkdir -p "$work/tree"
for entry in "$source"/* "$source"/.clang-format; do
	case "$(basename "$entry")" in build*) continue ;; esac
	[ -e "$entry" ] && cp -a "$entry" "$work/tree/"
done
cd "$work/tree" || exit 1

configure() { # configure SCRIPT: the script's configure step; keeps a copy of the cache as it left it
	bash "tools/$1" --configure-only > "$work/$1.out" 2>&1 || { cat "$work/$1.out"; fail "$1 --configure-only failed"; }
	cp build/CMakeCache.txt "$work/cache.$1.$2"
}

configure run.sh 1
configure test.sh 2
configure run.sh 3
diff "$work/cache.run.sh.1" "$work/cache.test.sh.2" > "$work/diff12" || { cat "$work/diff12"; fail "tools/test.sh changed the cache tools/run.sh left"; }
diff "$work/cache.test.sh.2" "$work/cache.run.sh.3" > "$work/diff23" || { cat "$work/diff23"; fail "tools/run.sh changed the cache tools/test.sh left"; }

# The flags are the ones chosen in tools/build-flags.sh, for both languages.
source tools/build-flags.sh
for language in C CXX; do
	line=$(grep "^CMAKE_${language}_FLAGS_RELWITHDEBINFO:" build/CMakeCache.txt)
	[ "${line#*=}" = "$tavrin_release_flags" ] || fail "$language flags: '$line', expected '$tavrin_release_flags'"
done
grep -q "^CMAKE_BUILD_TYPE:.*=RelWithDebInfo$" build/CMakeCache.txt || fail "the build type is not RelWithDebInfo"
grep -q "^CMAKE_GENERATOR:INTERNAL=Ninja$" build/CMakeCache.txt || fail "the generator is not Ninja"

[ "$failures" = 0 ] && echo "run.sh and test.sh configure build/ alike" || exit 1
