/*
 * Keeps the run's pending moves in a hand-grown array: an add scans for the same pair first, grows
 * a full array, then writes behind the last entry.
 */
#include "PendingFileMove.h"

void GrowPendingFileMoves(PendingFileMoveList& list)
{
	const int32_t capacity = list.Capacity == 0 ? 1 : list.Capacity * 2;
	PendingFileMove* moves = new PendingFileMove[capacity];
	for (int32_t i = 0; i < list.Count; ++i)
		moves[i] = list.Moves[i];
	// Freed only now, since the loop above still reads from it.
	delete[] list.Moves;
	list.Moves = moves;
	list.Capacity = capacity;
}

void AddPendingFileMove(PendingFileMoveList& list, const NString& destination, const NString& downloaded)
{
	for (int32_t i = 0; i < list.Count; ++i)
		if (list.Moves[i].Destination == destination && list.Moves[i].Downloaded == downloaded)
			return;
	if (list.Count == list.Capacity)
		GrowPendingFileMoves(list);
	list.Moves[list.Count].Destination = destination;
	list.Moves[list.Count].Downloaded = downloaded;
	++list.Count;
}
