#pragma once

// What the tile world and its component ask of the game beyond what every area asks (GameHost): the
// map commit's steps (WorldComponent::CommitPending and PostLoad call them in order), the campaign's
// prefix, and the world's requests (a block destroyed, the background rebuilt, the palette data gone,
// the outgoing meshes of a transition gone). The game installs an adapter while it lives; a null
// Installed() means no game: nothing is committed or built. Main thread only.
#include <cstdint>

#include "base/HostSlot.h"
#include "core/NHandle.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"

class NMersenne;
struct ProcGenDetails;
struct ProcGenEditorHints;
struct ProcGenStats;

class WorldHost : public HostSlot<WorldHost>
{
public:
	virtual ~WorldHost() = default;

	// ---- The map commit's steps ----

	// Makes the campaign of that name current (its maps, swatches and prefix).
	virtual void SelectCampaign(const NString& campaign) = 0;
	// Loads the map of that name of the current campaign into the tile world; false when it failed.
	virtual bool LoadMap(const NString& map) = 0;
	// Plans a session of maps (the level generator's TavrinProcGen::ProcGenSession).
	virtual void ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats,
	                            ProcGenEditorHints* hints) = 0;
	// Generates one record's map into the tile world (the level generator's TavrinProcGen::ProcGenMap).
	virtual void ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints) = 0;
	// Whether the two steps above run the copy generator (the library's rooms as they are) in place of
	// the level generator.
	virtual bool UsesCopyGenerator() = 0;
	// The copy generator (true) or the level generator for the plans and maps from now on.
	virtual void UseCopyGenerator(bool copy) = 0;
	// Builds the room's entities (with earlyPass only those that may appear during a transition, the
	// others queued); false when there is no such room.
	virtual bool CompileRoom(NPoint room, bool earlyPass) = 0;
	// Builds the entities a room compilation queued (earlyPass: only the early ones).
	virtual void CreatePendingEntities(bool earlyPass) = 0;
	// The commit's last step: places the game's player at the checkpoint (when it resolves, else where
	// it is); false when there is no player to place, and the checkpoint waits for the next commit.
	virtual bool PlacePlayerAtCheckpoint(NHandle checkpoint) = 0;
	// The selected campaign's prefix (its ID followed by "_"), which names the instance definitions.
	virtual NString GetCampaignPrefix() = 0;
	// The level generator's random stream, whose position a save keeps; null when the game has none.
	virtual NMersenne* GetGenerationStream() = 0;

	// ---- The world's requests ----

	// A destructible block went: drop its loot ("Soft" for type 10, "Hard" for 11) and leave a sparkle
	// at centre, a position in the current room's pixels.
	virtual void OnBlockDestroyed(const NVec2& centre, uint8_t type) = 0;
	// Rebuilds the background tile layer of the world entities over the current rectangle.
	virtual void RebuildBackgroundLayer() = 0;
	// The palette data the dynamic world entity draws from is gone.
	virtual void OnPaletteDataCleared() = 0;
	// A room transition ended: the outgoing world meshes go.
	virtual void EndCycleMeshes() = 0;
};
