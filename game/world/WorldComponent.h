#pragma once

#include "base/DoorLink.h"
#include "base/EdgeTransition.h"
#include "base/LoadFlags.h"
#include "base/PlayerRoomContext.h"
#include "base/ProcGenDetails.h"
#include "base/ProcGenEditorHints.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "world/TavrinWorld.h"

#include <cstdint>

// A place in the game world. Copied member-wise.
struct WorldLocation
{
	NHashedString Campaign = gNullStr;
	NHashedString Map = gNullStr;
	NPoint Room;
	// The checkpoint to arrive at after a loaded save; none (0) otherwise.
	NHandle Checkpoint;
};

// Where the player is and the one way of moving elsewhere: requesters write NextLoc and commit. Also
// keeps, per map, the tiles the player destroyed, replayed whenever that map is generated. Sits on the
// world entity ("World"); saved with it. Main thread only.
class WorldComponent : public NSerialComponent
{
	NRTTI_DECLARE(WorldComponent, NSerialComponent)

public:
	explicit WorldComponent(EEnforcement);
	~WorldComponent() override = default;

	// Both locations default, the destruction records emptied and the map's stream position and the
	// session's origin forgotten; the room-change flag stays.
	void Clear();
	// Moves to NextLoc: reloads and generates as much as the change and flags ask for, then compiles
	// the room. True when a room was compiled. reason names the requester and is not read.
	bool CommitPending(const NString& reason, LoadFlags flags);
	// After the world entity's data was applied: commits NextLoc, consuming the room-change flag and the
	// saved session map index (the session's map it regenerates), and places the player at a saved
	// checkpoint. A save that carries its map's stream position and was loaded into a torn-down world
	// (the campaign selected anew) has its session planned again from the start of the saved seed, with
	// the generator and short levels the save names (a save without them: the process's), and its map
	// generated from that position, with the regions it had spawned marked spawned: the level saved
	// comes back. A save whose session was not planned from that seed says so in a "Dev Error: " line
	// and is planned from it all the same. Any other load generates without planning, from where the
	// stream stands. A restored room the map does not hold (a damaged save) is reported and replaced by
	// the map's start room before it is compiled.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// Adds (CurLoc.Map, room, tile) to the destruction records.
	void RecordDestructionForCurrentMap(int roomX, int roomY, int tileX, int tileY);
	// Empties every recorded tile of CurLoc.Map in the world, in ascending key order.
	void ApplyDestructionRecordsForCurrentMap();
	// When the world does not hold CurLoc.Room: a "Dev Error: " line, and both locations move to the
	// start room of the current map's details.
	void KeepRoomOnMap();

	// Reads NextLoc, the flag, the session map index, the map's stream position and how that map came to
	// be from "EZNode" (a missing key keeps its member; a save without the index leaves the session's
	// index as it is, one without the whole position, or with a damaged one (a key missing or not a whole
	// number of its range; reported), loads without planning a session), merges "DestRec" and adds each
	// "SpawnedRegion" rectangle of four whole sides to the regions PostLoad marks spawned (a damaged one
	// is reported).
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "World".
	NHashedString GetSerialDataTag() override;

	// The room being played: the current location's room of the game's world component
	// (GameHost::GetWorldComponent); (0, 0) when there is none. Every user of the current room
	// asks here.
	static NPoint CurrentRoom();
	// What the tile world, the door helper and the player's room change ask of the live world (the
	// game's world component and tile world); each answers false or null without them.
	// Whether the world entity holds an event lock (its EventLockComponent's counter above 0).
	static bool IsEventLocked();
	// The current map and room.
	static bool CurrentMapAndRoom(NString& map, NPoint& room);
	// The door links of the world's map.
	static const NUtilVector<DoorLink>* WorldDoorLinks();
	// The current room as the player's room change sees it: its cell, its bounds and the event lock.
	static bool GetPlayerRoom(PlayerRoomContext& out);
	// Whether the world holds a room at cell; when it does, out is the room's record of edge (0 top,
	// 1 bottom, 2 left, 3 right).
	static bool GetRoomEdge(NPoint cell, int edge, EdgeTransition& out);
	// NextLoc, the flag, the tile world's session map index and the map's stream position and how that
	// map came to be (when a generation captured one) into "EZNode", the destruction records into
	// "DestRec" (only when any), and one "SpawnedRegion" child per generated region whose opportunities
	// were spawned.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The game's creation-table row: "World".
	static const NComponentTableRow CreationRow;

	WorldLocation CurLoc;
	WorldLocation NextLoc;
	bool bAddRoomChangeFlagToNextCommit = false;
	// The session map index a loaded save held, until PostLoad makes it the tile world's (from 0 to the
	// session's map count; any other is reported and left out).
	bool bHasSavedSessionMapIndex = false;
	int32_t SavedSessionMapIndex = 0;
	// Where the level generator's stream stood when the current map's generation began (seed,
	// regenerations, index), captured by every generation: the place a reload generates the map from.
	struct StreamPosition
	{
		uint32_t Seed = 0;
		int32_t Regenerations = 0;
		int32_t Index = 0;
	};
	bool bHasMapStream = false;
	StreamPosition MapStream;
	// Captured with MapStream: how that map came to be, which a reload needs whatever its own process
	// chose. The copy generator or the level generator; the record's short level; and whether its
	// session was planned by this component at the start of the stream seeded MapStream.Seed, with the
	// same generator and without hints (only then does planning again from that seed give it back).
	bool bMapCopyGenerator = false;
	bool bMapShortLevel = false;
	bool bMapSessionFromSeed = false;
	// Set by a loaded save whose position was whole and sound, until PostLoad has used it.
	bool bHasSavedMapStream = false;
	// The three above as a loaded save held them (each missing from older saves), until PostLoad has used
	// them with its position.
	struct SavedMaking
	{
		bool bHasCopyGenerator = false;
		bool bCopyGenerator = false;
		bool bHasShortLevel = false;
		bool bShortLevel = false;
		bool bHasSessionFromSeed = false;
		bool bSessionFromSeed = false;
	};
	SavedMaking SavedMapMaking;
	// Where the session held was planned by this component's commit or reload (unknown after Clear, or
	// when the session was planned elsewhere): at the start of a stream (no draw before it) of that seed,
	// without hints, with the copy generator or the level generator.
	struct SessionOrigin
	{
		bool bAtSeedStart = false;
		uint32_t Seed = 0;
		bool bCopyGenerator = false;
	};
	SessionOrigin PlannedSession;
	// The rectangles of the regions a loaded save had spawned, until PostLoad marks them in the map it
	// generates.
	NUtilVector<RECT> SavedSpawnedRegions;
	// Map name, room x, room y, tile x, tile y: destroyed (always true).
	NUtilMap<NUtilMap<NUtilMap<NUtilMap<NUtilMap<bool, int>, int>, int>, int>, NHashedString> DestRec;

private:
	// Plans the session into the tile world's list through the host, noting where it was planned from.
	void PlanSession(ProcGenEditorHints* hints);
	// A reload's planning of the saved session: the saved generator chosen, the stream started again at
	// the saved seed, the session planned and the saved short level given to its records.
	void PlanSavedSession(const SavedMaking& saved);
	// Generates the session's current map: with hints, up to 10 planned sessions and generations of that map.
	void Generate(const LoadFlags& flags, bool planWithHints);
	// One generation of the session's current record; false (with a "Dev Error: " line) when the
	// session holds no record.
	bool GenerateOnce(ProcGenEditorHints* hints, bool roomChange);
	// Makes the saved session map index the tile world's (when the save held one and the session has
	// that map).
	void RestoreSessionMapIndex();
	// Marks spawned each generated region of the world with one of those rectangles.
	void MarkRegionsSpawned(const NUtilVector<RECT>& spawned);
};
