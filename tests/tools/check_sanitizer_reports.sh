#!/usr/bin/env bash
# tools/sanitizer-reports.sh, the sanitizer build's key checks' wrapper, with real sanitizer reports: a
# small program compiled here with AddressSanitizer reads freed memory, or leaks, or does neither, and
# one compiled with UndefinedBehaviorSanitizer overflows a signed sum, going on after the report or
# halted by it, or does not; each is run the way a key check runs the game (in the background, its
# output thrown away, the script's own status whatever it is). A report of any process fails the run
# and is printed and kept; a run without one keeps the command's status and leaves nothing behind;
# the sanitizer options the caller set still hold. Then a program built as the sanitizer build builds the
# game (cmake/TavrinTargets.cmake's functions, tools/build-flags.sh's flags: the faults in a shared
# library, both sanitizers in one program) overflows a signed sum, converts a float out of an integer's
# range, or reads freed memory, run as the sanitizer step runs a key check: each report is kept too.
# Usage: check_sanitizer_reports.sh SOURCE_ROOT C_COMPILER CXX_COMPILER
set -u
source=$1
compiler=$2
cxx_compiler=$3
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
# judge NAME STATUS WANT TEXT FOLDER OUTPUT: a wrapper's run ended with WANT and, but for TEXT "-", printed
# a report holding TEXT and kept it under FOLDER; without one it left nothing there.
judge() {
	local name=$1 got=$2 want=$3 text=$4 folder=$5 out=$6 kept
	[ "$got" = "$want" ] || fail "$name: ended with $got, not $want: $(cat "$out")"
	kept=$(find "$folder" -type f 2> /dev/null | wc -l)
	if [ "$text" = - ]; then
		[ "$kept" = 0 ] || fail "$name: $kept report file(s) left without a report"
		[ -z "$(ls -A "$folder" 2> /dev/null)" ] || fail "$name: the run's folder was left: $(ls -A "$folder")"
	else
		grep -q "$text" "$out" || fail "$name: the output does not show the report: $(cat "$out")"
		[ "$kept" -ge 1 ] || fail "$name: the report was not kept under the folder"
	fi
}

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
	judge "$name" $? "$want" "$text" "$folder" "$work/out$n"
done

# Two runs into one folder keep both runs' reports apart: a check that fails and passes at its second
# run leaves the first run's report for the step to find.
for run in 1 2; do
	ASAN_OPTIONS=abort_on_error=1 bash "$source/tools/sanitizer-reports.sh" "$work/twice" \
		sh -c "$work/fault freed > /dev/null 2>&1; exit 0" > /dev/null 2>&1
done
[ "$(find "$work/twice" -type f | wc -l)" = 2 ] || fail "two runs into one folder kept $(find "$work/twice" -type f | wc -l) report(s), not 2"

# -- the program as the sanitizer build builds the game --
mkdir -p "$work/game"
cat > "$work/game/CMakeLists.txt" << CMAKE
cmake_minimum_required(VERSION 3.25)
project(PlantedFaults LANGUAGES C CXX)
option(TAVRIN_SANITIZE "" OFF)
list(APPEND CMAKE_MODULE_PATH "$source/cmake")
include(TavrinTargets)
tavrin_fast_linker()
tavrin_library(planted_faults SOURCES Faults.cpp)
tavrin_program(planted SOURCES Main.cpp LIBS planted_faults)
CMAKE
# Each fault's operands come from the command line, so no compiler folds it.
cat > "$work/game/Faults.cpp" << 'CPP'
#include <cstdlib>
#include <cstring>
int Fault(const char* kind, const char* operand)
{
	if (std::strcmp(kind, "overflow") == 0)
		return std::atoi(operand) + 2147483647; /* the signed overflow, for an operand above 0 */
	if (std::strcmp(kind, "conversion") == 0)
		return static_cast<int>(std::atof(operand)); /* out of range above 2^31 */
	char* block = static_cast<char*>(std::malloc(16));
	char* volatile kept = block; /* the compiler's own warning would not let the read below build */
	std::strncpy(block, operand, 15);
	std::free(block);
	return std::strcmp(kind, "freed") == 0 ? kept[0] : 0; /* the read after the free, for "freed" */
}
CPP
cat > "$work/game/Main.cpp" << 'CPP'
#include <cstdio>
int Fault(const char* kind, const char* operand);
int main(int argc, char** argv)
{
	std::printf("%d\n", argc > 2 ? Fault(argv[1], argv[2]) : 0);
	return 0;
}
CPP
(cd "$work/game" && source "$source/tools/build-flags.sh" &&
	tavrin_configure build "$tavrin_sanitize_flags" -DTAVRIN_SANITIZE=ON -DCMAKE_C_COMPILER="$compiler" \
		-DCMAKE_CXX_COMPILER="$cxx_compiler" && cmake --build build > build/build.log 2>&1) ||
	{ echo "the program of planted faults did not build: $(cat "$work/game/build/build.log" 2> /dev/null)"; exit 1; }
planted=$work/game/build/planted

# Each case: its name, the program's arguments, the status the wrapper must end with, and a text its output
# must hold ("-" for none). The options are the sanitizer step's; the program's output is thrown away.
game_cases=(
	"the game build: a signed overflow in a library|overflow 1|1|signed integer overflow"
	"the game build: a float converted out of an integer's range|conversion 3e9|1|outside the range of representable values"
	"the game build: freed memory read in a library|freed fine|1|heap-use-after-free"
	"the game build: a sum within the range|overflow 0|0|-"
	"the game build: a float within the range|conversion 3e8|0|-"
	"the game build: memory freed and not read|unread fine|0|-"
)
for entry in "${game_cases[@]}"; do
	IFS='|' read -r name arguments want text <<< "$entry"
	n=$((n + 1))
	folder="$work/reports$n"
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
		bash "$source/tools/sanitizer-reports.sh" "$folder" sh -c "$planted $arguments > /dev/null 2>&1; exit 0" \
		> "$work/out$n" 2>&1
	judge "$name" $? "$want" "$text" "$folder" "$work/out$n"
done

# A check whose first run the report stopped and whose second run passes leaves the first run's report for
# the step to find.
for arguments in "overflow 1" "overflow 0"; do
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
		bash "$source/tools/sanitizer-reports.sh" "$work/again" sh -c "$planted $arguments > /dev/null 2>&1" > /dev/null 2>&1
done
[ "$(find "$work/again" -type f | wc -l)" = 1 ] ||
	fail "a report at a check's first run of two left $(find "$work/again" -type f | wc -l) report(s), not 1"

[ "$failures" = 0 ] && echo "sanitizer-reports: every report fails the run and is kept; the options given hold" || exit 1
