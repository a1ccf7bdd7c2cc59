#!/usr/bin/env bash
# tools/sanitizer-reports.sh, the sanitizer build's key checks' wrapper, with real sanitizer reports: a
# small program compiled here with AddressSanitizer reads freed memory, or leaks, or does neither, and
# one compiled with UndefinedBehaviorSanitizer overflows a signed sum, going on after the report or
# halted by it, or does not; each is run the way a key check runs the game (in the background, its
# output thrown away, the script's own status whatever it is). A report of any process fails the run
# and is printed and kept; a run without one keeps the command's status and leaves nothing behind;
# the sanitizer options the caller set still hold.
# Usage: check_sanitizer_reports.sh SOURCE_ROOT C_COMPILER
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

cat > "$work/fault.c" << 'C'
#include <stdlib.h>
#include <string.h>
int main(int argc, char** argv)
{
	char* block = malloc(16);
	strcpy(block, "fine");
	if (argc > 1 && strcmp(argv[1], "freed") == 0)
	{
		free(block);
		return block[1] == 'i' ? 0 : 1; /* the read after the free */
	}
	if (argc > 1 && strcmp(argv[1], "leak") == 0)
		return block[0] == 'f' ? 0 : 1; /* the block is never freed */
	free(block);
	return 0;
}
C
"$compiler" -g -fsanitize=address -fno-omit-frame-pointer -o "$work/fault" "$work/fault.c" ||
	{ echo "the test program did not compile"; exit 1; }

# With "overflow" the sum passes INT_MAX; the operands come from the command line, so no compiler folds it.
cat > "$work/undefined.c" << 'C'
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
int main(int argc, char** argv)
{
	int big = INT_MAX;
	if (argc < 2 || strcmp(argv[1], "overflow") != 0)
		big -= 1;
	const int sum = big + 1; /* the signed overflow, for "overflow" */
	printf("%d\n", sum);
	return 0;
}
C
# The report goes on by default; with -fno-sanitize-recover (as the sanitizer build compiles) it ends the
# program.
"$compiler" -g -fsanitize=undefined -o "$work/undefined" "$work/undefined.c" &&
	"$compiler" -g -fsanitize=undefined -fno-sanitize-recover=all -o "$work/undefined-halts" "$work/undefined.c" ||
	{ echo "the undefined-behaviour test programs did not compile"; exit 1; }

# Each case: its name, the ASAN_OPTIONS the caller sets, the command's script, the status the wrapper
# must end with, and a text its output must hold ("-" for none). The scripts end the way a check ends:
# the program's output goes to a file nobody reads, and the script's status is its own.
cases=(
	"freed memory read in the background|abort_on_error=1|$work/fault freed > /dev/null 2>&1 & wait; exit 0|1|heap-use-after-free"
	"freed memory read, the command failing too|abort_on_error=1|$work/fault freed > /dev/null 2>&1; exit 3|1|heap-use-after-free"
	"a leak with leak detection on|detect_leaks=1|$work/fault leak > /dev/null 2>&1; exit 0|1|detected memory leaks"
	"a leak with leak detection off|detect_leaks=0|$work/fault leak > /dev/null 2>&1; exit 0|0|-"
	"a clean program|detect_leaks=1|$work/fault > /dev/null 2>&1; exit 0|0|-"
	"a clean program, the command failing|detect_leaks=1|$work/fault; exit 3|3|-"
	"no options set||$work/fault freed > /dev/null 2>&1; exit 0|1|heap-use-after-free"
)
# The same for UndefinedBehaviorSanitizer, the options being UBSAN_OPTIONS. Its reports go to a file of
# their own ("ubsan.<pid>"); the program that goes on ends with status 0, so only the kept report tells.
ubsan_cases=(
	"signed overflow, the program going on|print_stacktrace=1|$work/undefined overflow > /dev/null 2>&1 & wait; exit 0|1|signed integer overflow"
	"signed overflow, the program halted|print_stacktrace=1:halt_on_error=1|$work/undefined-halts overflow > /dev/null 2>&1; exit 0|1|signed integer overflow"
	"signed overflow, the command failing too|halt_on_error=1|$work/undefined-halts overflow > /dev/null 2>&1; exit 3|1|signed integer overflow"
	"signed overflow, no options set||$work/undefined overflow > /dev/null 2>&1; exit 0|1|signed integer overflow"
	"no overflow|print_stacktrace=1:halt_on_error=1|$work/undefined-halts > /dev/null 2>&1; exit 0|0|-"
	"no overflow, the command failing|print_stacktrace=1|$work/undefined; exit 3|3|-"
)
n=0
for entry in "${cases[@]}" "${ubsan_cases[@]}"; do
	IFS='|' read -r name options script want text <<< "$entry"
	n=$((n + 1))
	folder="$work/reports$n"
	variable=ASAN_OPTIONS
	[ "$n" -le "${#cases[@]}" ] || variable=UBSAN_OPTIONS
	if [ -n "$options" ]; then
		env "$variable=$options" bash "$source/tools/sanitizer-reports.sh" "$folder" sh -c "$script" > "$work/out$n" 2>&1
	else
		env -u "$variable" bash "$source/tools/sanitizer-reports.sh" "$folder" sh -c "$script" > "$work/out$n" 2>&1
	fi
	got=$?
	[ "$got" = "$want" ] || fail "$name: ended with $got, not $want: $(cat "$work/out$n")"
	kept=$(find "$folder" -type f 2> /dev/null | wc -l)
	if [ "$text" = - ]; then
		[ "$kept" = 0 ] || fail "$name: $kept report file(s) left without a report"
		[ -z "$(ls -A "$folder" 2> /dev/null)" ] || fail "$name: the run's folder was left: $(ls -A "$folder")"
	else
		grep -q "$text" "$work/out$n" || fail "$name: the output does not show the report: $(cat "$work/out$n")"
		[ "$kept" -ge 1 ] || fail "$name: the report was not kept under the folder"
	fi
done

# Two runs into one folder keep both runs' reports apart: a check that fails and passes at its second
# run leaves the first run's report for the step to find.
for run in 1 2; do
	ASAN_OPTIONS=abort_on_error=1 bash "$source/tools/sanitizer-reports.sh" "$work/twice" \
		sh -c "$work/fault freed > /dev/null 2>&1; exit 0" > /dev/null 2>&1
done
[ "$(find "$work/twice" -type f | wc -l)" = 2 ] || fail "two runs into one folder kept $(find "$work/twice" -type f | wc -l) report(s), not 2"

[ "$failures" = 0 ] && echo "sanitizer-reports: every report fails the run and is kept; the options given hold" || exit 1
