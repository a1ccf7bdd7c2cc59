#!/usr/bin/env bash
# Every benchmark that docs/benchmarks.md lists with its figures is a program of the build: the test
# command builds them all (it runs none), so a benchmark the build leaves out shows here.
# Usage: check_benchmarks_built.sh SOURCE_ROOT BUILD_DIR
set -u
root=$1
build=$2
names=$(sed -nE 's/^\| `(tavrin_[a-z_]+)`.*/\1/p' "$root/docs/benchmarks.md" | sort -u)
[ -n "$names" ] || { echo "check_benchmarks_built: no benchmark found in docs/benchmarks.md" >&2; exit 1; }
missing=
for name in $names; do
	[ -x "$build/bench/$name" ] || [ -x "$build/$name" ] || missing="$missing $name"
done
if [ -n "$missing" ]; then
	echo "check_benchmarks_built: listed in docs/benchmarks.md but not built:$missing" >&2
	exit 1
fi
echo "check_benchmarks_built: all $(echo $names | wc -w) benchmarks of docs/benchmarks.md are built"
