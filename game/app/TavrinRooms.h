#pragma once

// The game's rooms: the entity factory's hooks that move placed entities between their quarter cell's
// frame and the current room's, room compilation and the game's side of the map commit.
#include "base/LoadFlags.h"
#include "core/NHandle.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "world/DynEntRecComponent.h"
#include "world/TavrinTile.h"
#include "world/WorldEntity.h"

#include <cstdint>

class NEntity;
class NSerialDataPackage;
class TavrinGame;
class TavrinWorld;

class TavrinRooms
{
public:
	explicit TavrinRooms(TavrinGame& game) : Game(game) {}

	// A placed entity (spatial and GUID, no WorldComponent) moves from its quarter cell's frame into
	// the current room's.
	static void GamePostBuildEntity(NEntity* entity);
	// Records an eligible entity for the current room (DynEntRecComponent) and moves it back into its
	// cell's frame; an entity deleted for good is left alone.
	static void GamePreDestroyEntity(NEntity* entity, bool saveOnly);
	static void GameHotLoadEntityData(NEntity* entity, NSerialDataPackage& package);
	// Whether the definitions may be built during a room transition.
	static bool CanEarlyBuildEntity(NUtilVector<NHashedString> const& defs);
	// GUIDs from 0x80010000 up to 0xFFFFFFFF.
	static bool IsEligibleForDynEntRec(unsigned int guid);
	// The quarter cell (128 x 104) of a position, counted from the compiled view's top-left corner.
	NPoint PositionToQCell(NVec3 const& position);
	// The offset from the GUID's quarter cell to the current room (zero without a cell).
	NVec3 RoomOffsetOf(uint32_t guid);

	// "<prefix>EntInst_%08x.ndd", cut to 255 bytes.
	static NString InstanceDefinitionName(NString const& prefix, int32_t instanceID);
	// Finds the room's scroll region (colour, music, water, view), builds meshes and collision over
	// the view, gathers the view's placed and recorded entities and builds them. Always true.
	bool CompileRoom(NPoint room, bool earlyPass);
	// Builds the pending entities (only the early ones in an early pass) and, in a full pass, spawns
	// the view region's opportunities once.
	void CreatePendingEntities(bool earlyPass);
	// Commits the map and room, then places the player at the named entry.
	void PrimaryRoomLoad(NString const& mapName, NPoint room, NHashedString entryName, LoadFlags flags);
	void ConstructWorldMeshes(TavrinWorld const& world, RECT rect, NUtilVector<TileLayer> const& layers);
	void RebuildBackgroundLayer();
	void BeginCycleMeshes();
	void EndCycleMeshes();
	// Installs and removes the entity factory's game hooks.
	void InstallRoomHooks();
	void RemoveRoomHooks();

	// The order of two start points for the player's room placement (negative: a first): 0 when either
	// handle or its DebugStartComponent does not resolve; else b's priority minus a's; on equal priority
	// -1 when a lies left of b, else 1 (so equal x answers 1 both ways), 0 when either has no spatial.
	static int SortDebugStartHandles(NHandle const* a, NHandle const* b, void* context);
	// The list the start points enter (GetStartList), sorted by SortDebugStartHandles (SortStarts).
	NUtilVector<NHandle> debugStarts;

	// Entity GUID to the packed quarter cell it belongs to; emptied by SelectCampaign, filled by room
	// compilation.
	NUtilMap<NPoint, unsigned int> guidQCells;
	// The entities the compiled view holds that are still to be built.
	NUtilVector<EntityInstance> pendingInstances;
	NUtilVector<DynEntRecord> pendingDynEntRecords;

private:
	TavrinGame& Game;
};
