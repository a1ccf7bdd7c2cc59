#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "player/EdgeTransition.h"
#include "player/PlayerRoomContext.h"
#include "procgen/DoorLink.h"
#include "procgen/ProcGenDetails.h"
#include "procgen/TavrinProcGen.h"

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

// How much work a commit does, and how the room's entities are built.
struct LoadFlags
{
	// Build only the entities that may appear during a room transition; queue the others.
	bool bEarlyBuild = false;
	// Reload the room even when nothing changed.
	bool bForceReload = false;
	// After a generation, move to the generated map's start room.
	bool bRoomChange = false;
	// Plan a new session and restart at its first map (forces a generation).
	bool bNewSession = false;
	// Generate the current map again (and reload an unchanged location).
	bool bRegenerate = false;
	// Generate until the prefab at (HintX, HintY) of the map file is placed, at most 10 times.
	bool bUseHints = false;
	int32_t HintX = 0;
	int32_t HintY = 0;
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

	// Both locations default and the destruction records emptied; the room-change flag stays.
	void Clear();
	// Moves to NextLoc: reloads and generates as much as the change and flags ask for, then compiles
	// the room. True when a room was compiled. reason names the requester and is not read.
	bool CommitPending(const NString& reason, LoadFlags flags);
	// After the world entity's data was applied: commits NextLoc without planning a session, consuming
	// the room-change flag, and places the player at a saved checkpoint. A restored room the map does
	// not hold (a damaged save) is reported and replaced by the map's start room before it is compiled.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// Adds (CurLoc.Map, room, tile) to the destruction records.
	void RecordDestructionForCurrentMap(int roomX, int roomY, int tileX, int tileY);
	// Empties every recorded tile of CurLoc.Map in the world, in ascending key order.
	void ApplyDestructionRecordsForCurrentMap();
	// When the world does not hold CurLoc.Room: a "Dev Error: " line, and both locations move to the
	// start room of the current map's details.
	void KeepRoomOnMap();

	// Reads NextLoc and the flag from "EZNode" (a missing key keeps its member) and merges "DestRec".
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
	// NextLoc and the flag into "EZNode", the destruction records into "DestRec" (only when any).
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The game's creation-table row: "World".
	static const NComponentTableRow CreationRow;

	WorldLocation CurLoc;
	WorldLocation NextLoc;
	bool bAddRoomChangeFlagToNextCommit = false;
	// Map name, room x, room y, tile x, tile y: destroyed (always true).
	NUtilMap<NUtilMap<NUtilMap<NUtilMap<NUtilMap<bool, int>, int>, int>, int>, NHashedString> DestRec;

private:
	// Generates the session's current map: with hints, up to 10 planned sessions and generations.
	void Generate(const LoadFlags& flags, bool planWithHints);
	// One generation of the session's current record; false (with a "Dev Error: " line) when the
	// session holds no record.
	bool GenerateOnce(ProcGenEditorHints* hints, bool roomChange);
};
