#pragma once

#include <cstdint>

#include "core/NString.h"

// A downloaded file waiting to be put in place of its destination.
struct PendingFileMove
{
	NString Destination;
	NString Downloaded;
};

// The run's list of pending moves: a contiguous array whose capacity starts at 0, becomes 1 at the
// first add and doubles whenever an add finds it full. Entries are never removed during the run.
struct PendingFileMoveList
{
	int32_t Count = 0;
	int32_t Capacity = 0;
	PendingFileMove* Moves = nullptr;

	PendingFileMoveList() = default;
	~PendingFileMoveList() { delete[] Moves; }
	PendingFileMoveList(const PendingFileMoveList&) = delete;
	PendingFileMoveList& operator=(const PendingFileMoveList&) = delete;
};

// Appends the pair unless an entry with the same destination and the same downloaded file (exact,
// case-sensitive) is listed already. The caller holds the console mutex.
void AddPendingFileMove(PendingFileMoveList& list, const NString& destination, const NString& downloaded);
// Makes room for one more entry: capacity 1 when empty, else twice the old; entries are copied over.
void GrowPendingFileMoves(PendingFileMoveList& list);
