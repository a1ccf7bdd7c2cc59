#pragma once

#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "procgen/DoorLink.h"
#include "procgen/GenBoard.h"
#include "procgen/PartialLayout.h"
#include "procgen/ProcGenDetails.h"
#include "procgen/ProcGenEditorHints.h"
#include "procgen/ProcGenStats.h"
#include "procgen/QuarterCells.h"
#include "procgen/ScrollRegion.h"

#include <cstdint>

class NDefFileNode;
class NMersenne;
class TavrinWorld;

// Level generation: free functions with no state of their own. A quarter cell is half a room in each
// direction (QuarterCells.h).
class TavrinProcGen
{
public:
	// ---- Quarter cells and layout bits ----

	// out = room × 2 + half on each axis.
	static void PackQCoords(const NPoint& room, const NPoint& half, NPoint& out);
	// half = cell mod 2 made non-negative (0 or 1), room = (cell − half) / 2: the inverse of PackQCoords
	// for every cell.
	static void UnpackQCoords(const NPoint& cell, NPoint& room, NPoint& half);
	// Floor division of value by a positive divisor (the generator always divides by 2: -1 gives -1,
	// -4 gives -2).
	static int32_t Div(int32_t value, int32_t divisor);
	// The implicit coin of the half of a room edge that quarter cell q touches on side dir: both rooms of
	// the edge answer alike, and bit 0 of rng's seed flips every answer. Draws nothing.
	static bool ImpSmp(const NPoint& q, EDirection dir, const NMersenne& rng);
	// The layout bits of quarter cell q of board: its stored bits plus the openings of its connections
	// (1 or 2 on a side edge, 16 or 32 on the top or bottom edge). Draws nothing.
	static uint32_t SampleLayout(const NPoint& q, const GenBoard& board, const NMersenne& rng,
	                             const NUtilVector<GenBoard>& boards);
	// The first board (in list order) that holds room; otherwise a shared dummy board whose intent is set
	// to RoomIntent_None on every such call.
	static const GenBoard& GetBoardAt(const NPoint& room, const NUtilVector<GenBoard>& boards);

	// ---- Scroll regions ----

	// Whether one of regions holds position; index then takes the first such region's position in the
	// list, and keeps its value otherwise.
	static bool GetScrollRegionIndex(const NUtilVector<ScrollRegion>& regions, NPoint position, int& index);
	// The same over the map's regions of the tile world (TavrinGameServices::GetWorld); false without a
	// world.
	static bool GetScrollRegionIndex(NPoint position, int& index);
	// As GetScrollRegionIndex over the map's regions; on success out takes a copy of the region, and is
	// untouched otherwise.
	static bool GetScrollRegion(NPoint position, ScrollRegion& out);

	// ---- Level layout ----

	// Lays out a map's boards from its plan and the door list "OpList_Doors.ndd" (read through the
	// definition manager): appends the path boards in laying order, then the branch rooms, then the door
	// rooms to boards, and the door links to doorLinks (neither is cleared first); writes the plan's start
	// room and the end room. world is not used.
	static void BuildLevelLayout(ProcGenDetails& details, NUtilVector<GenBoard>& boards,
	                             NUtilVector<DoorLink>& doorLinks, NMersenne& rng, TavrinWorld& world, NPoint& endRoom);
	// The same with the door list's root node given (its first "Doors" child holds the entries).
	static void BuildLevelLayout(ProcGenDetails& details, const NDefFileNode& doorList, NUtilVector<GenBoard>& boards,
	                             NUtilVector<DoorLink>& doorLinks, NMersenne& rng, NPoint& endRoom);
	// Appends a one-room branch room at room (intent 7, flags 2) joined to the path room one step against
	// direction, and gives every board holding that path room the connection toward it. False, with
	// nothing changed, when room is taken. Draws nothing.
	static bool TryCreatingBranchRoom(const NPoint& room, EDirection direction, NUtilVector<GenBoard>& boards,
	                                  NMersenne& rng);
	// The anchor room of door number door (from 0): rows of 25 anchors, 10 rooms apart, from (-120, 30).
	static NPoint DoorAnchor(int32_t door);
	// True when no board holds room (true for an empty list).
	static bool IsRoomAvailable(const NPoint& room, const NUtilVector<GenBoard>& boards);

	// ---- The stand-in generator and the prefab codes ----

	// Empties session and plans a new session of the selected campaign: one record per "Map" of the
	// campaign's list (TavrinGameServices::GetCampaignMaps), in list order, with the map's name, its
	// Metadata/BGMusic "Name" as main music and start room (0, 0). stats and hints are not read.
	static void ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints);
	// Generates the record's map into the tile world (TavrinGameServices::GetWorld) from the loaded map
	// file's prefabs: prefab cell (x, y) fills quarter cell (x, y), and every room made becomes a
	// one-room generated scroll region with the metadata and revive time of the map region holding its
	// top-left prefab cell (12 s without one). An unsatisfied hint whose prefab cell is placed becomes
	// satisfied and moves the record's start room to that cell's room. With stats, one map of window
	// counts and one of placed shapes is appended. Nothing happens without a world.
	static void ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints);
	// The 7-bit layout code of a prefab cell's nine flag bytes: byte 0 gives 64, 1 gives 2, 2 gives 4,
	// 3 gives 16, 5 gives 1, 7 gives 32, 8 gives 8 (a non-zero byte sets its bit).
	static uint32_t PrefabLayoutCode(const uint8_t flags[9]);
};
