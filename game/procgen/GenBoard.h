#pragma once

#include "base/DoorLink.h"
#include "base/ProcGenDetails.h"
#include "base/ScrollRegion.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "procgen/BoardConnection.h"
#include "procgen/FlowDigraphNode.h"
#include "procgen/RoomIntent.h"

#include <cstdint>

class NMersenne;

// Bits of GenBoard::flags.
enum GenBoardFlag : uint32_t
{
	GenBoardFlag_DoorRoom = 1,   // reached through a DoorLink from its parent board
	GenBoardFlag_BranchRoom = 2, // attached to the path through its one connection
};

// One rectangle of rooms of a generated level; it becomes one scroll region. A plain value: copies are
// deep.
struct GenBoard
{
	// Room coordinates, half-open: room (x, y) belongs to the board when x0 <= x < x1 and y0 <= y < y1.
	int32_t x0 = 0;
	int32_t y0 = 0;
	int32_t x1 = 0;
	int32_t y1 = 0;
	// The places where this board meets a neighbouring board.
	NUtilVector<BoardConnection> connections;
	// Layout bits (QuarterCells.h) by quarter-cell x, then y; a missing entry reads as 0. The openings
	// toward other boards are not stored: TavrinProcGen::SampleLayout adds them.
	NUtilMap<NUtilMap<unsigned int, int>, int> cells;
	RoomIntent intent = RoomIntent_Ordinary;
	// Progress band 0, 1 or 2 (set by the level layout), copied into the board's region.
	int32_t phase = 0;
	// GenBoardFlag bits; 0 for boards of the path.
	uint32_t flags = 0;

	// Whether room (x, y) lies inside the rectangle.
	bool Contains(int32_t x, int32_t y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
	// The stored bits of quarter cell (qx, qy), 0 when absent; adds nothing to cells.
	uint32_t GetCell(int32_t qx, int32_t qy) const;

	// The level region of the board: its rectangle, intent as kind and phase, seed = one Extract of rng
	// (the only draw), and for intents 8 to 14 a "BGMusic" child whose "Name" is the plan's challenge
	// music (13) or shop music (the others).
	ScrollRegion ToScrollRegion(NMersenne* rng, ProcGenDetails& plan) const;

	// Rebuilds cells from nothing: fill, entrances, floors and climb links, door marks of doorLinks,
	// then walls and dead ends. boards is the map's whole board list (this board may be one of its
	// elements; only other boards' rectangles and intents are read from it). Draws from rng.
	void BuildFlowLayout(const NUtilVector<DoorLink>& doorLinks, NMersenne& rng, const NUtilVector<GenBoard>& boards);
	// Closes at most one redundant horizontal link of the walking graph; true when it closed one.
	bool InsertWalls(NMersenne* rng, const NUtilVector<GenBoard>& boards);
	// Cuts dead-end passages of the movement graph back by a random length. Always false.
	bool TruncateDeadEnds(NMersenne* rng, const NUtilVector<GenBoard>& boards);
	// Appends to nodes every node reachable from node (null adds nothing), depth first, each once.
	static void GetAllConnectedNodes(NUtilVector<FlowDigraphNode*>& nodes, FlowDigraphNode* node);
	// Accepts every layout: true without reading anything.
	bool ValidateFlowLayout(const NUtilVector<GenBoard>& boards) const;
};
