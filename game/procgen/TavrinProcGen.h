#pragma once

#include "base/DoorLink.h"
#include "base/ProcGenDetails.h"
#include "base/ProcGenEditorHints.h"
#include "base/QuarterCells.h"
#include "base/ScrollRegion.h"
#include "core/NHashedString.h"
#include "core/NMersenne.h"
#include "core/NUtilMap.h"
#include "core/NUtilSet.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "procgen/GenBoard.h"
#include "procgen/PartialLayout.h"
#include "procgen/ProcGenStats.h"
#include "world/TavrinTile.h"

#include <cstdint>

class NDefFileNode;
class NMat4;
class NPerlin2D;
class TavrinWorld;
struct OpStruct;
struct TavrinPrefab;
struct TavrinRoom;

// Level generation. The static functions keep no state; a generator object runs the pipeline
// (ProcGenSession, ProcGenMap, BuildBoard) and keeps what a run leaves for its caller (the attempts per
// board, the last missing layout code) and its fallback stream, so generators in one process never see
// each other's runs. A quarter cell is half a room in each direction (QuarterCells.h).
class TavrinProcGen
{
public:
	// ---- Quarter cells and layout bits ----

	// The quarter cells' packing is PackQCoords and UnpackQCoords (QuarterCells.h).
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
	// The first board (in list order) that holds room; otherwise a shared, unchanging empty board of
	// intent RoomIntent_None.
	static const GenBoard& GetBoardAt(const NPoint& room, const NUtilVector<GenBoard>& boards);

	// ---- Scroll regions ----

	// Whether one of regions holds position; index then takes the first such region's position in the
	// list, and keeps its value otherwise.
	static bool GetScrollRegionIndex(const NUtilVector<ScrollRegion>& regions, NPoint position, int& index);
	// The same over the map's regions of the tile world (GameHost::GetWorld); false without a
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

	// ---- Session planning and the per-map pipeline ----

	// Empties details and plans a new session: "City" then "Wilderness", each loaded in turn through the
	// game (the world is left holding the second), with palette pairs from "OpList_Palettes.ndd", tunes
	// from "OpList_Music.ndd" (a tune serves one map only), narrators, a boss and a miniboss from the
	// maps' set pieces (none repeats). Every draw is one GetRand on the generation stream. hints: only its
	// prefab position is read (its region counts even when marked Ignore). stats is not read. A session
	// that no level could be made from (a library missing a layout code the flow layout asks for, no boss
	// and miniboss choice without repeats) is refused: details stays empty and the world's
	// GenerationRefusal says why (emptied otherwise).
	void ProcGenSession(NUtilVector<ProcGenDetails>& details, ProcGenStats* stats, ProcGenEditorHints* hints);
	// Generates plan's map into the tile world, whose map file was just loaded: the level layout, the side
	// boards' intents, every board's flow layout and prefabs (retried until it validates and takes its
	// population, at most 10 times; then kept without opportunities), its level region with palette
	// slots and opportunities, the door links, the end room's exit, the tile passes and the dressing. The
	// option lists are bounded by what the level holds (OpportunityComponent::BoundOpsList). Logs the
	// stream's seed. A library missing a layout code the flow layout asks for, or a board whose quarter
	// cells no prefab fills in its attempts, stops the map: the world's GenerationRefusal says why (it is
	// emptied at the start) and the map is left unfinished.
	void ProcGenMap(ProcGenDetails& plan, ProcGenStats* stats, ProcGenEditorHints* hints);
	// The option lists of the pipeline, in this order: treasure, enemies, rewards, shops, inns, the first
	// and the second faction's outposts.
	static constexpr int OpListCount = 7;
	// Reads the seven option lists ("OpList_Treasure.ndd" ... "OpList_Outposts_Seeker.ndd") into lists
	// (emptied first) and bounds each by what a level of boards built from the world's library can hold
	// (OpportunityComponent::BoundOpsList); an empty list is named in a "Dev Error: " line.
	static void LoadOpLists(const ProcGenDetails& plan, const NUtilVector<GenBoard>& boards,
	                        NUtilVector<OpStruct> (&lists)[OpListCount]);
	// Populates region (made from board) by its kind from lists (the narrator, miniboss and boss figures
	// from plan): true when it took its population or its kind has none; false when the opportunities
	// found no spawn point, listName then naming the list (or figure) that failed.
	static bool PopulateRegion(ScrollRegion& region, const GenBoard& board, const NUtilVector<GenBoard>& boards,
	                           const ProcGenDetails& plan, const NUtilVector<OpStruct> (&lists)[OpListCount],
	                           NMersenne& rng, const char*& listName);
	// The attempts each board of this generator's last ProcGenMap took, in board order (developer
	// statistics).
	const NUtilVector<int32_t>& LastBoardAttempts() const { return BoardAttempts; }
	// The index of the subpalette named name (letter case aside) in "XP_Subpalettes.ndd": the first match
	// above position 0; 0 for a match at 0 or none.
	static int FindPaletteIndexByName(const NString& name);
	// The generation stream: "nondet" of the proc-gen entity's random streams (GenerationHost::
	// GetGenerationStream); without one a "Dev Error: " line and this generator's own stream, seeded 0.
	NMersenne& GenerationStream();

	// ---- The copy generator (TavrinProcGen_Copy.cpp) and the prefab codes ----

	// Empties session and plans one record per "Map" of the campaign's list (GenerationHost::
	// GetCampaignMaps), in list order, with the map's name, its Metadata/BGMusic "Name" as main music and
	// start room (0, 0). stats and hints are not read.
	static void CopySession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints);
	// Lays the loaded map's prefab library out as it is: prefab cell (x, y) fills quarter cell (x, y); one
	// level region per map region (its rectangle in rooms, with its metadata and revive time), then one
	// per room none of them holds. An unsatisfied hint whose prefab cell is placed becomes satisfied and
	// moves the record's start room to that cell's room. With stats, one map of window counts and one of
	// placed shapes is appended. Nothing happens without a world.
	static void CopyMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints);
	// The 7-bit layout code of a prefab cell's nine flag bytes: byte 0 gives 64, 1 gives 2, 2 gives 4,
	// 3 gives 16, 5 gives 1, 7 gives 32, 8 gives 8 (a non-zero byte sets its bit).
	static uint32_t PrefabLayoutCode(const uint8_t flags[9]);

	// ---- Prefab rooms (TavrinProcGen_Prefabs.cpp) ----

	// Whether the flow layout gives a quarter cell this layout code (49 of the 128).
	static bool IsAskedLayoutCode(uint32_t code);
	// The codes the flow layout asks for that no prefab cell of world's library outside every map region
	// carries, ascending.
	static NUtilVector<uint32_t> MissingLayoutCodes(const TavrinWorld& world);
	// When world's library misses codes the flow layout asks for: one "Dev Error: " line naming the map
	// and the codes, world's GenerationRefusal set to the message and true. False (nothing said) when the
	// library has them all.
	static bool RefuseIncompleteLibrary(const NHashedString& mapName, TavrinWorld& world);
	// The prefab index: every prefab position of the world's prefab map, in key order, filed under the
	// layout code of its flag bytes.
	static void BuildPrefabIndex(NUtilMap<NUtilVector<NPoint>, unsigned int>& prefabIndex);
	// Fills every quarter cell of board with a prefab cell of its layout code (whole regions at once),
	// rewriting the board's rooms from nothing; appends each cell placed to prefabs (the library's own
	// prefab, valid until the library is read again: a 13 KB copy per cell was most of an attempt's cost).
	// Counts the placed shapes into layoutChoices only with stats; sets and releases the hint's placed,
	// boardX and boardY. Draws one GetRand per filled cell and one per candidate tried. When a cell has no
	// candidate left the attempt stops: the code goes to LastMissingCode and ValidateBoard fails it.
	void BuildBoard(const GenBoard& board, ProcGenDetails& plan, NMersenne* rng, const NUtilVector<GenBoard>& boards,
	                ProcGenStats* stats, ProcGenEditorHints* hints,
	                const NUtilMap<NUtilVector<NPoint>, unsigned int>& prefabIndex,
	                NUtilMap<int, PartialLayout>& layoutChoices, NUtilVector<const TavrinPrefab*>& prefabs);
	// Whether metadata lets candidate (a prefab position) fill quarter cell target of board: role tags by
	// intent, Ignore (only the hint's region), FrontSideOnly, BackSideOnly, TopRowOnly, BottomRowOnly and
	// BranchOnly with its Side. plan and stats are not read; draws nothing.
	static bool MetadataPassed(const GenBoard& board, ProcGenDetails& plan, ProcGenStats* stats,
	                           ProcGenEditorHints* hints, const NUtilVector<GenBoard>& boards, NMersenne* rng,
	                           const NPoint& target, const NPoint& candidate, const NDefFileNode& metadata);
	// The metadata of the first map region holding cell, else the engine's dummy node.
	static const NDefFileNode& GetPrefabMetadata(NPoint cell);
	// Every other cell of every map region holding cell, region by region, row by row.
	static NUtilVector<NPoint> GetSiblings(NPoint cell);
	// Whether the placed cells carry the spawn points board's intent needs, a walled-in cell's (layout
	// code 0) not counted; false after an attempt that found a cell without candidates (this generator's
	// last BuildBoard).
	bool ValidateBoard(const GenBoard& board, const NUtilVector<const TavrinPrefab*>& prefabs) const;
	// The layout code of this generator's last attempt that stopped for want of a candidate, or -1 (reset
	// by BuildBoard): the pipeline names it in its "Dev Error: " line.
	int32_t LastMissingCode() const { return LastMissing; }

	// ---- Tile passes (TavrinProcGen_Passes.cpp) ----

	// Settles every 2 × 2 block of quantum tiles of the boards' rooms into custom tile 3 (solid) or 2
	// (open) of palette 7, each copying a decided neighbour chosen by rng, highest priority first.
	static void ResolveQuantumTiles(const NUtilVector<GenBoard>& boards, NMersenne& rng);
	// Makes each board's edge blocks agree with the rooms beside the board: openings in rows 4-9 and
	// 16-21 opened, the rest of the side closed; the top edge in its corner blocks only.
	static void RepairBoardSeams(const NUtilVector<GenBoard>& boards);
	// Carries each side opening of a board (its layout's bit 1 or 2) two tiles inward where the inner
	// column would block it. One GetRand(1, 0) per opening.
	static void AlignPassages(const NUtilVector<GenBoard>& boards, NMersenne& rng);
	// Where a player arrives before seeing what lies there no kill surface lies: a player walks 80 pixels
	// a second, and crossing into another region the view scrolls for half a second (256 pixels at 2 ms
	// each). The 12 columns next to a room's side edges, the floor of a door's quarter cell and the 4
	// columns (a door's width) beside a ladder's top stay free. Beyond those, from where a player first
	// moves after arriving (6 pixels, its half width, inside a region's side edge once the scroll is
	// over; the floor under a region's top edge it drops onto; a door; a ladder's top or foot), a walk at
	// full pace along the floor it stands on, over one-column gaps, down drops and stopped by walls,
	// meets no kill surface for 1.2 s: 96 pixels, so the front of its box (6 pixels ahead of its
	// middle) reaches the 13th column past the one it starts in and no further.
	static constexpr int32_t KillFreeEdgeColumns = 12;
	static constexpr int32_t KillFreeLandingColumns = 4;
	static constexpr int32_t KillFreeWalkColumns = 13;
	// Closes every run of kill tiles (Deadly, VKill, HKill) along a row of the boards' rooms that reaches
	// into those places with the tiles under it (a sunk spike strip becomes the floor it was let into).
	// Reads the rooms' door proxies' definitions; draws nothing.
	static void ClearUnseenKillSurfaces(const NUtilVector<GenBoard>& boards);

	// ---- Tile dressing (TavrinProcGen_Dressing.cpp) ----

	// Replaces the background and wall placeholders of every board's rooms by the biome's tiles (plan's
	// mapName: "Catacombs", "City", "Wilderness"; others get boss edges only), board by board, with noise
	// seeded from rng's seed. Draws for canopies and open-topped Wilderness walls.
	static void DressBoards(const ProcGenDetails& plan, const NUtilVector<GenBoard>& boards, NMersenne& rng);
	// Types 1 to 6 and 9 to 14.
	static bool IsOccluder(TavrinTileType type);
	// Plans the Wilderness canopies of board from the board-relative positions of its background
	// placeholders in empty cells: "FarCanopy", then "NearCanopy" inside it. Nothing in other biomes.
	static void PlanAutoBG(const GenBoard& board, NMersenne* rng, const NUtilSet<NPoint>& points,
	                       NUtilMap<NUtilSet<NPoint>, NHashedString>& groups);
	// Dresses the background placeholder at (layer, col, row) of room (roomX, roomY) of board.
	static void HandleAutoBG(const NDefFileNode& autoNode, const GenBoard& board, int roomX, int roomY, int layer,
	                         int col, int row, TavrinTile& tile, TavrinRoom& room, bool leftFlag, bool rightFlag,
	                         NPerlin2D& noise, NMat4& matrix, int wallWidth, NMersenne* rng,
	                         const NUtilMap<NUtilSet<NPoint>, NHashedString>& groups);
	// Dresses the wall placeholder at (layer, col, row) of room (roomX, roomY) of board; in the Wilderness
	// it may also put an end piece beside it. One GetRand(4, 2) per Wilderness wall open to the top.
	static void HandleAutoWall(const NDefFileNode& autoNode, const GenBoard& board, int roomX, int roomY, int layer,
	                           int col, int row, TavrinTile& tile, TavrinRoom& room, bool leftFlag, bool rightFlag,
	                           NMersenne* rng);
	// The depth shaping of one canopy run after its random shrink (depths of its even columns, left to
	// right): slope limit, peak trim, end rule.
	static void ShapeCanopyRun(NUtilVector<int32_t>& depths);

private:
	// The attempts of each board of the last ProcGenMap.
	NUtilVector<int32_t> BoardAttempts;
	// The layout code of the cell that the last BuildBoard could not fill, or -1: the one fact an attempt
	// hands on to ValidateBoard and to the pipeline's message.
	int32_t LastMissing = -1;
	// Drawn from when the game has no generation stream.
	NMersenne FallbackStream;
};
