#!/usr/bin/env bash
# tools/test.sh's sanitizer step fails on every sanitizer report of its tests, also when the test that
# stopped on it passes at its second run. tools/test.sh itself runs on a scratch tree whose project is a
# planted one: in its sanitizer build it registers one test of the step's leak run (a leak-checked
# label), one of its rest run (a label of neither the leak run nor the key checks) and one passing key
# check; the planted test of the run a case names runs small programs compiled here with
# AddressSanitizer and with UndefinedBehaviorSanitizer as the case says, the other passes. The steps
# the planted tree has nothing for (format, layers, the other builds, fuzzing) are stubbed or fail
# harmlessly; only the sanitizer step's verdict is judged, and the disk check before the run asks for
# what the planted run writes, not the whole project's gigabytes.
# Usage: check_sanitizer_step.sh SOURCE_ROOT C_COMPILER
set -u
source=$1
compiler=$2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
	echo "FAIL: $*"
	failures=$((failures + 1))
}

# "freed" reads freed memory, "overflow" overflows a signed sum (its operands from the command line, so
# no compiler folds it), "leaked" drops the last pointer to a block, "kept" too but in a function a
# suppressions file names; without an argument each does neither.
cat > "$work/fault.c" << 'C'
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
void* volatile held;
__attribute__((noinline)) void lose_block(void)
{
	held = malloc(32);
	held = 0;
}
__attribute__((noinline)) void kept_to_the_end(void)
{
	held = malloc(32);
	held = 0;
}
int main(int argc, char** argv)
{
	char* block = malloc(16);
	strcpy(block, "fine");
	free(block);
	if (argc > 1 && strcmp(argv[1], "freed") == 0)
		return block[1] == 'i' ? 0 : 1;
	if (argc > 1 && strcmp(argv[1], "leaked") == 0)
		lose_block();
	if (argc > 1 && strcmp(argv[1], "kept") == 0)
		kept_to_the_end();
	int big = INT_MAX - 1;
	if (argc > 1 && strcmp(argv[1], "overflow") == 0)
		big += 1;
	printf("%d\n", big + 1);
	return 0;
}
C
# Both runtimes linked into the program, as the sanitizer build links its programs: each sanitizer then
# writes its reports where its own options say.
"$compiler" -g -fsanitize=address,undefined -fno-sanitize-recover=all -static-libasan -static-libubsan \
	-o "$work/fault" "$work/fault.c" ||
	{ echo "the test program did not compile"; exit 1; }
# As the tests whose libraries keep a buffer to the process's end pass over that library's leaks.
echo "leak:kept_to_the_end" > "$work/kept.supp"

tree=$work/tree
mkdir -p "$tree/tools"
for tool in test.sh build-flags.sh test-selections.sh sanitizer-reports.sh own-display.sh; do
	cp "$source/tools/$tool" "$tree/tools/" || exit 1
done
# The disk check before the run asks for what the run writes: the project's figures are gigabytes of
# builds and compiler cache, the planted run's three build folders hold a configure and a test log each
# and it compiles nothing. Checked below against what the runs wrote.
planted_needed=(build:2 build-i386:2 build-asan:2)
planted_line="disk_needed=(${planted_needed[*]})"
planted_total=0
for entry in "${planted_needed[@]}"; do planted_total=$((planted_total + ${entry#*:})); done
sed -i -e "s/^disk_needed=(.*)\$/$planted_line/" -e 's/^cache_needed=.*/cache_needed=0/' "$tree/tools/test.sh"
grep -qx "$planted_line" "$tree/tools/test.sh" && grep -qx cache_needed=0 "$tree/tools/test.sh" ||
	{ echo "tools/test.sh no longer names its disk figures as disk_needed=(DIR:MB ...) and cache_needed=MB"; exit 1; }
# The steps that check or install what the planted tree does not hold.
for tool in deps.sh check-format.sh check-layers.sh check-readme.sh fuzz.sh compare-builds.sh; do
	echo 'exit 0' > "$tree/tools/$tool"
done
# The planted test of the case's run ("leak" or "rest", the case file's first line) runs the case's
# script: its second line at the test's first run, its third at any later. The other passes.
cat > "$work/planted.sh" << SCRIPT
[ "\$1" = "\$(sed -n 1p "$work/case")" ] || exit 0
if mkdir "$work/ran" 2> /dev/null; then
	eval "\$(sed -n 2p "$work/case")"
else
	eval "\$(sed -n 3p "$work/case")"
fi
SCRIPT
cat > "$tree/CMakeLists.txt" << CMAKE
cmake_minimum_required(VERSION 3.25)
project(PlantedStep NONE)
option(TAVRIN_SANITIZE "" OFF)
if(TAVRIN_SANITIZE)
  enable_testing()
  add_test(NAME planted_leak_checked COMMAND sh $work/planted.sh leak)
  set_tests_properties(planted_leak_checked PROPERTIES LABELS core)
  add_test(NAME planted COMMAND sh $work/planted.sh rest)
  set_tests_properties(planted PROPERTIES LABELS gl)
  add_test(NAME planted_key_check COMMAND true)
  set_tests_properties(planted_key_check PROPERTIES LABELS "keycheck;sanitized")
endif()
CMAKE

# Each case: its name, the run whose planted test plays it, that test's first run and its later runs,
# the sanitizer step's verdict ("passed" or "FAILED"), and a text the run's output must hold ("-" for
# none). The leak run runs each test once.
ignored_freed="$work/fault freed > /dev/null 2>&1; exit 0"
ignored_leak="$work/fault leaked > /dev/null 2>&1; exit 0"
suppressed="LSAN_OPTIONS=suppressions=$work/kept.supp exec $work/fault kept"
cases=(
	"freed memory read at the first run, a pass at the second|rest|exec $work/fault freed|exec $work/fault|FAILED|heap-use-after-free"
	"a signed overflow at the first run, a pass at the second|rest|exec $work/fault overflow|exec $work/fault|FAILED|signed integer overflow"
	"a report in a process whose end the test ignores|rest|$ignored_freed|$ignored_freed|FAILED|heap-use-after-free"
	"a failure without a report at the first run, a pass at the second|rest|exit 1|exec $work/fault|passed|-"
	"a leak-checked test ignoring a report in a process of its own|leak|$ignored_freed|$ignored_freed|FAILED|heap-use-after-free"
	"a leak-checked test ignoring a leak in a process of its own|leak|$ignored_leak|$ignored_leak|FAILED|detected memory leaks"
	"a leak-checked test whose leak its suppressions file passes over|leak|$suppressed|$suppressed|passed|-"
)
n=0
for entry in "${cases[@]}"; do
	IFS='|' read -r name run first later want text <<< "$entry"
	n=$((n + 1))
	printf '%s\n%s\n%s\n' "$run" "$first" "$later" > "$work/case"
	rm -rf "$work/ran"
	bash "$tree/tools/test.sh" > "$work/out$n" 2>&1
	need=$(sed -n 's/^==== disk space: .*the run needs about \([0-9]*\) MB$/\1/p' "$work/out$n")
	[ -n "$need" ] && [ "$need" -le "$planted_total" ] ||
		fail "$name: the disk check asks for ${need:-an unknown number of} MB, not the planted run's $planted_total at most"
	verdict=$(sed -n 's/^==== sanitizer build and every test: \([A-Za-z]*\).*/\1/p' "$work/out$n")
	if [ "$verdict" != "$want" ]; then
		fail "$name: the sanitizer step ${verdict:-gave no verdict}, not $want:"
		cat "$work/out$n"
		continue
	fi
	[ "$text" = - ] || grep -q "$text" "$work/out$n" || fail "$name: the run's output does not show the report: $(cat "$work/out$n")"
	[ -d "$work/ran" ] || fail "$name: the planted test did not run: $(cat "$work/out$n")"
	# The reports stay for a reader; a run without one keeps none.
	kept=$(find "$tree/build-asan/Testing/test-run-reports" -type f 2> /dev/null | wc -l)
	if [ "$want" = FAILED ]; then
		[ "$kept" -ge 1 ] || fail "$name: no report kept under build-asan/Testing/test-run-reports"
	else
		[ "$kept" = 0 ] || fail "$name: $kept report file(s) kept without a report"
	fi
done

# The planted figures hold what the runs wrote, so the check above asks for no less than is used.
for entry in "${planted_needed[@]}"; do
	used=$(du -sm "$tree/${entry%%:*}" | cut -f1)
	[ "$used" -le "${entry#*:}" ] || fail "the planted ${entry%%:*} holds $used MB, more than its ${entry#*:} MB"
done

[ "$failures" = 0 ] && echo "sanitizer step: every report of its tests fails it, at a second run's pass too" || exit 1
