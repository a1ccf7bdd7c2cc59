#pragma once

#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "procgen/ProcGenDetails.h"

#include <cstdint>

// The shape of a placed prefab region, at most 2 × 2 quarter cells: its size and the layout code of
// each cell, column-major (cell (x, y) at x * 2 + y; cells outside the size hold 0). As a map key it
// orders by Code(), unsigned; width and height take no part.
struct PartialLayout
{
	int32_t width = 0;
	int32_t height = 0;
	uint32_t cells[4] = {};

	// cells[0] | cells[1] << 8 | cells[2] << 16 | cells[3] << 24.
	uint32_t Code() const;
	bool operator<(const PartialLayout& other) const { return Code() < other.Code(); }
	bool operator==(const PartialLayout& other) const { return Code() == other.Code(); }
};

// Counters of the statistics run: per generated map, how often each layout was available and how often
// it was chosen. ProcGenMap appends to both lists together.
struct ProcGenStats
{
	NUtilVector<NUtilMap<int, PartialLayout>> availableLayouts;
	NUtilVector<NUtilMap<int, PartialLayout>> selectedLayouts;
};

// The editor's wish to see one prefab cell placed: its position in the map's prefab library, the
// attempts left (-1: no hint, 10 when set), whether it was placed and the room where its board begins.
struct ProcGenEditorHints
{
	int32_t prefabX = 0;
	int32_t prefabY = 0;
	int32_t triesLeft = -1;
	bool placed = false;
	int32_t boardX = 0;
	int32_t boardY = 0;
};

// Level generation: free functions with no state of their own. A quarter cell is half a room in each
// direction.
class TavrinProcGen
{
public:
	// out = room × 2 + half on each axis.
	static void PackQCoords(const NPoint& room, const NPoint& half, NPoint& out);
	// half = cell mod 2 made non-negative (0 or 1), room = (cell − half) / 2: the inverse of PackQCoords
	// for every cell.
	static void UnpackQCoords(const NPoint& cell, NPoint& room, NPoint& half);

	// Empties session and plans a new session of the selected campaign: one record per "Map" of the
	// campaign's list (TavrinGameServices::GetCampaignMaps), in list order, with the map's name, its
	// Metadata/BGMusic "Name" as tune and start room (0, 0). stats and hints are not read.
	static void ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints);
	// Generates the record's map into the tile world (TavrinGameServices::GetWorld) from the loaded map
	// file's prefabs: prefab cell (x, y) fills quarter cell (x, y), and every room made becomes a
	// one-room generated scroll region with the metadata and revive delay of the map region holding its
	// top-left prefab cell (12 s without one). An unsatisfied hint whose prefab cell is placed becomes
	// satisfied and moves the record's start room to that cell's room. With stats, one map of available
	// and one of chosen layouts is appended. Nothing happens without a world.
	static void ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints);
	// The 7-bit layout code of a prefab cell's nine flag bytes: byte 0 gives 64, 1 gives 2, 2 gives 4,
	// 3 gives 16, 5 gives 1, 7 gives 32, 8 gives 8 (a non-zero byte sets its bit).
	static uint32_t PrefabLayoutCode(const uint8_t flags[9]);
};
