#pragma once

#include <cstdio>

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "procgen/ProcGenStats.h"

// A layout with its count in every generation where it occurred, in generation order.
struct SortableCountedLayout
{
	NUtilVector<int> Counts;
	PartialLayout Layout;

	// In how many generations the layout occurred.
	int Occurrences() const { return Counts.Count; }
	// Occurrences x 100 / 10000.
	double Percentage() const;
	// The sum of the counts over their number.
	double Mean() const;
	// The population variance of the counts (NaN for an empty list).
	double Var() const;
	double StdDev() const;
	// The sort key: the sum of the counts.
	double Total() const;
	// 0 when either is null; -1 when a's total is greater, 1 when smaller, 0 when equal.
	static int Compare(const SortableCountedLayout* a, const SortableCountedLayout* b, void*);
};

// The generation statistics run: asks the generator for a map this many times.
constexpr int LayoutStatsGenerations = 10000;

// Summarises the statistics per layout, sorts them by total and writes the eight files
// "DELETEME_LAYOUT_STATS_<size>.txt" and "DELETEME_SELECTED_LAYOUT_STATS_<size>.txt" into folder (ending
// in '/', or empty for the working folder); a file that cannot be created is skipped. Answers how many
// files were written.
int WriteLayoutStats(const ProcGenStats& stats, const NString& folder);
// Writes one entry's text and drawing (number counted from 1) to file.
void WriteLayoutEntry(FILE* file, int number, const SortableCountedLayout& entry);

// One generation: plans a session and generates its first map, recording into stats.
using LayoutStatsGenerator = void (*)(ProcGenStats& stats, void* user);
// Runs the generator LayoutStatsGenerations times, writes the files into folder and shows the box
// "Done profiling level generation".
void RunLayoutStats(LayoutStatsGenerator generate, void* user, const NString& folder);
