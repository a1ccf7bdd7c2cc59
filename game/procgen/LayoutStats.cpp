/*
 * Turns the counts gathered over many generations into text reports, one per layout size, for the
 * available and for the selected layouts. Aggregate gathers the counts of equal layouts from the
 * per-generation maps, SortAndSplit orders them by total and divides them by size, and WriteFile
 * prints each group through WriteLayoutEntry. RunLayoutStats drives the whole run, from calling
 * the generator to the closing message box.
 */
#include "procgen/LayoutStats.h"

#include <cmath>
#include <limits>

#include "core/NMessageBox.h"

namespace
{

const char* const DashLine = "--------------------------------\n";

// The four lines of one cell, each six characters.
void CellLines(uint32_t cell, char lines[4][7])
{
	// An open side (0x04 above, 0x08 below) takes precedence over a '^' side (0x10, 0x20), and
	// with neither bit the side is solid. For cell 0x06 the top and the right are open: "#    #",
	// then twice "#" with five spaces, then "######". The size 7 passed below is six characters
	// and the terminator.
	const char* top = (cell & 0x04) ? "    " : (cell & 0x10) ? "^^^^" : "####";
	const char* bottom = (cell & 0x08) ? "    " : (cell & 0x20) ? "^^^^" : "####";
	const char left = (cell & 0x01) ? ' ' : '#';
	const char right = (cell & 0x02) ? ' ' : '#';
	std::snprintf(lines[0], 7, "#%s#", top);
	std::snprintf(lines[1], 7, "%c    %c", left, right);
	std::snprintf(lines[2], 7, "%c%s%c", left, (cell & 0x40) ? " /\\ " : "    ", right);
	std::snprintf(lines[3], 7, "#%s#", bottom);
}

void DrawLayout(FILE* file, const PartialLayout& layout)
{
	// Cells are indexed by column, then row, and row 0 is drawn on top. The two cells of a row
	// have to be printed line by line side by side, which is why both are rendered into buffers
	// first; right is filled and read only for width 2.
	const int rows = layout.height == 2 ? 2 : 1;
	for (int y = 0; y < rows; ++y)
	{
		char left[4][7];
		char right[4][7];
		CellLines(layout.cells[0][y], left);
		if (layout.width == 2)
			CellLines(layout.cells[1][y], right);
		for (int line = 0; line < 4; ++line)
		{
			if (layout.width == 2)
				std::fprintf(file, "%s%s\n", left[line], right[line]);
			else
				std::fprintf(file, "%s\n", left[line]);
		}
	}
}

// Per layout, its counts in generation order, in key order of the layouts.
void Aggregate(const NUtilVector<NUtilMap<int, PartialLayout>>& maps,
               NUtilMap<SortableCountedLayout, PartialLayout>& out)
{
	for (uint32_t i = 0; i < maps.Count; ++i)
		for (NUtilMapIter<int, PartialLayout> it(maps.Data[i]); it.IsValid(); it.next())
		{
			// The first layout met keeps its size.
			const bool known = out.exists(it.GetKey());
			// Must follow the exists() test, since indexing creates the entry. A layout missing
			// from a generation adds no count, so the length of Counts is the number of
			// generations it occurred in.
			SortableCountedLayout& entry = out[it.GetKey()];
			if (!known)
				entry.Layout = it.GetKey();
			entry.Counts.push(it.GetValue());
		}
}

// The sorted entries of one kind, split by size: 2x2, 2x1, 1x2, 1x1.
void SortAndSplit(NUtilMap<SortableCountedLayout, PartialLayout>& aggregate,
                  NUtilVector<SortableCountedLayout> bySize[4])
{
	NUtilVector<SortableCountedLayout> all;
	for (NUtilMapIter<SortableCountedLayout, PartialLayout> it(aggregate); it.IsValid(); it.next())
		all.push(it.GetValue());
	if (all.Count >= 2)
		all.sort(&SortableCountedLayout::Compare, nullptr, false);
	for (uint32_t i = 0; i < all.Count; ++i)
	{
		const PartialLayout& layout = all.Data[i].Layout;
		// The slot numbers must match the order of Sizes in WriteLayoutStats. A layout of any
		// other size stays at -1 and appears in no file.
		int slot = -1;
		if (layout.width == 2 && layout.height == 2)
			slot = 0;
		else if (layout.width == 2 && layout.height == 1)
			slot = 1;
		else if (layout.width == 1 && layout.height == 2)
			slot = 2;
		else if (layout.width == 1 && layout.height == 1)
			slot = 3;
		if (slot >= 0)
			bySize[slot].push(all.Data[i]);
	}
}

bool WriteFile(const NString& path, const char* header, const NUtilVector<SortableCountedLayout>& entries)
{
	// Opened in binary mode so that line ends stay "\n" on every platform. A group without entries
	// still gets a file with its header.
	FILE* file = std::fopen(path.getString(), "wb");
	if (file == nullptr)
		return false;
	std::fputs(DashLine, file);
	std::fputs(header, file);
	std::fputs(DashLine, file);
	for (uint32_t i = 0; i < entries.Count; ++i)
		WriteLayoutEntry(file, i + 1, entries.Data[i]);
	std::fclose(file);
	return true;
}

} // namespace

double SortableCountedLayout::Percentage() const
{
	// The 100.0 makes the division a floating-point one: 250 occurrences in 10000 generations give
	// 2.5.
	return Counts.Count * 100.0 / LayoutStatsGenerations;
}

double SortableCountedLayout::Mean() const
{
	double sum = 0.0;
	for (uint32_t i = 0; i < Counts.Count; ++i)
		sum += Counts.Data[i];
	return Counts.Count > 0 ? sum / Counts.Count : std::numeric_limits<double>::quiet_NaN();
}

double SortableCountedLayout::Var() const
{
	const double mean = Mean();
	double sum = 0.0;
	for (uint32_t i = 0; i < Counts.Count; ++i)
		sum += (mean - Counts.Data[i]) * (mean - Counts.Data[i]);
	// Divides by the number of counts, not by one less: counts 1 and 3 have mean 2, squared
	// distances 1 and 1, and so variance 1.
	return Counts.Count > 0 ? sum / Counts.Count : std::numeric_limits<double>::quiet_NaN();
}

double SortableCountedLayout::StdDev() const
{
	return std::sqrt(Var());
}

double SortableCountedLayout::Total() const
{
	double sum = 0.0;
	for (uint32_t i = 0; i < Counts.Count; ++i)
		sum += Counts.Data[i];
	return sum;
}

int SortableCountedLayout::Compare(const SortableCountedLayout* a, const SortableCountedLayout* b, void*)
{
	if (a == nullptr || b == nullptr)
		return 0;
	const double ta = a->Total();
	const double tb = b->Total();
	// The larger total answers -1 and so comes first, which puts the most frequent layouts at the
	// head of each file. The total weighs counts, not generations: a layout met twice with 5 each
	// (10) precedes one met six times with 1 each (6).
	return ta > tb ? -1 : (ta < tb ? 1 : 0);
}

void WriteLayoutEntry(FILE* file, int number, const SortableCountedLayout& entry)
{
	std::fprintf(file, "\n\t%d. Occurrences: %d (%.2f%%) (Mean: %f, Var: %f, StdDev: %f)\n\n", number,
	             entry.Occurrences(), entry.Percentage(), entry.Mean(), entry.Var(), entry.StdDev());
	DrawLayout(file, entry.Layout);
}

int WriteLayoutStats(const ProcGenStats& stats, const NString& folder)
{
	NUtilMap<SortableCountedLayout, PartialLayout> available;
	NUtilMap<SortableCountedLayout, PartialLayout> selected;
	Aggregate(stats.layoutCounts, available);
	Aggregate(stats.boardLayoutCounts, selected);
	NUtilVector<SortableCountedLayout> availableBySize[4];
	NUtilVector<SortableCountedLayout> selectedBySize[4];
	SortAndSplit(available, availableBySize);
	SortAndSplit(selected, selectedBySize);

	static const char* const Sizes[4] = {"2x2", "2x1", "1x2", "1x1"};
	int written = 0;
	char name[96];
	char header[48];
	for (int kind = 0; kind < 2; ++kind)
		for (int size = 0; size < 4; ++size)
		{
			std::snprintf(name, sizeof(name),
			              kind == 0 ? "DELETEME_LAYOUT_STATS_%s.txt" : "DELETEME_SELECTED_LAYOUT_STATS_%s.txt",
			              Sizes[size]);
			std::snprintf(header, sizeof(header), kind == 0 ? "%s layouts available:\n" : "%s layouts selected:\n",
			              Sizes[size]);
			// Only files that could be opened are counted, so a full run answers 8.
			if (WriteFile(folder + name, header, kind == 0 ? availableBySize[size] : selectedBySize[size]))
				++written;
		}
	return written;
}

void RunLayoutStats(LayoutStatsGenerator generate, void* user, const NString& folder)
{
	ProcGenStats stats;
	// Without a generator the statistics stay empty, but the files with their headers are still
	// written and the box still appears.
	if (generate != nullptr)
		for (int i = 0; i < LayoutStatsGenerations; ++i)
			generate(stats, user);
	(void)WriteLayoutStats(stats, folder);
	NMessageBox::Show("Done profiling level generation", "Stats gathering", NMessageBoxStyle_Information);
}
