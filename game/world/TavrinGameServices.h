#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "player/EdgeTransition.h"

class NCamera;
class NDefFileNode;
class NEntity;
class NGameMenu;
class NMersenne;
struct NSerialDataSet;
class NSubroutine;
class TavrinWorld;
class WorldComponent;
struct LoadFlags;
struct ProcGenDetails;
struct ProcGenEditorHints;
struct ProcGenStats;

// What the game's folders ask of the game object above them: the map commit's steps, the world and the
// state of the session, and the requests they make of the game. The game (TavrinGame) implements it and
// installs itself in its constructor and removes itself in its destructor; a test derives a recording
// fake and does the same. Every caller treats a null Get as "no game": it asks nothing and answers as
// an empty game would (no world, no player, time 0, nothing held). Main thread only.
class TavrinGameServices
{
public:
	// The live implementation, or null.
	static TavrinGameServices* Get() { return Instance; }

	// ---- The map commit's steps (WorldComponent::CommitPending and PostLoad call them in order) ----

	// Destroys every dynamic entity.
	virtual void ClearDynamicEntities() = 0;
	// Makes the campaign of that name current (its maps, swatches and prefix).
	virtual void SelectCampaign(const NString& campaign) = 0;
	// Loads the map of that name of the current campaign into the tile world; false when it failed.
	virtual bool LoadMap(const NString& map) = 0;
	// Plans a session of maps (the level generator's TavrinProcGen::ProcGenSession).
	virtual void ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats,
	                            ProcGenEditorHints* hints) = 0;
	// Generates one record's map into the tile world (the level generator's TavrinProcGen::ProcGenMap).
	virtual void ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints) = 0;
	// Builds the room's entities (with earlyPass only those that may appear during a transition, the
	// others queued); false when there is no such room.
	virtual bool CompileRoom(NPoint room, bool earlyPass) = 0;
	// Moves to map and room through the commit, then places the player at entry (null: the first start).
	virtual void PrimaryRoomLoad(const NString& map, NPoint room, NHashedString entry, LoadFlags flags) = 0;
	// Builds the entities a room compilation queued (earlyPass: only the early ones).
	virtual void CreatePendingEntities(bool earlyPass) = 0;

	// ---- The world and the session ----

	// The game's tile world (null: none).
	virtual TavrinWorld* GetWorld() = 0;
	// The world entity's WorldComponent, which holds the current room (null: none).
	virtual WorldComponent* GetWorldComponent() = 0;
	// The selected campaign's prefix (its ID followed by "_"), which names the instance definitions.
	virtual NString GetCampaignPrefix() = 0;
	// The "Map" nodes of the selected campaign and its kernel, in order (null: none).
	virtual const NUtilVector<NDefFileNode>* GetCampaignMaps() = 0;
	// The running game clock in seconds, advanced by each fixed game step.
	virtual float GetGameTime() = 0;
	// The product of the game's time-dilation factors (1 without any; 0 while game time stands still).
	virtual float GetTimeDilation() = 0;
	// The camera of the entity components and the current world meshes.
	virtual NCamera* GetSpriteCamera() = 0;
	// The camera the outgoing world meshes draw with during a room transition.
	virtual NCamera* GetWorldCamera() = 0;
	// The one player entity (null: none).
	virtual NEntity* GetPlayer() = 0;
	// The game's dynamic entities, searched for a named entry (null: none).
	virtual const NUtilVector<NEntity*>* GetDynamicEntities() = 0;
	// The list every start point enters while it lives (null: none kept).
	virtual NUtilVector<NHandle>* GetStartList() = 0;

	// The game's proc-gen entity (null: none).
	virtual NEntity* GetProcGenEntity() { return nullptr; }
	// The level generator's stream: "nondet" of the proc-gen entity's random streams (null without the
	// entity or its streams).
	virtual NMersenne* GetGenerationStream();
	// The first of name, the kernel's and the campaign's prefixed name that a stream source holds; empty
	// when none does. This form asks name and the campaign's prefix only.
	virtual NString ResolveSource(const NString& name);

	// ---- Requests ----

	// An entity built for the current room joins the dynamic entities (cleared with them).
	virtual void AddDynamicEntity(NEntity* entity) { (void)entity; }

	// A destructible block went: drop its loot ("Soft" for type 10, "Hard" for 11) and leave a sparkle
	// at centre, a position in the current room's pixels.
	virtual void OnBlockDestroyed(const NVec2& centre, uint8_t type) = 0;
	// Rebuilds the background tile layer of the world entities over the current rectangle.
	virtual void RebuildBackgroundLayer() = 0;
	// The palette data the dynamic world entity draws from is gone.
	virtual void OnPaletteDataCleared() = 0;
	// A room transition ended: the outgoing world meshes go.
	virtual void EndCycleMeshes() = 0;

	// ---- The multi-synth voice (the room's music and the scripts' sounds) ----

	// Plays the ".nm2" file (of the packs) on the game's multi-synth voice under name with usage (1
	// background music, 2 sound effects); a name other than the null name whose tune plays already
	// refuses it. Nothing without the voice or without a file name.
	virtual void PlayTune(const NString& file, NHashedString name, int32_t usage) = 0;
	// Stops every tune of that name on the voice.
	virtual void StopSynthTune(NHashedString) {}
	// ---- End of the multi-synth voice ----

protected:
	TavrinGameServices() = default;
	virtual ~TavrinGameServices();
	TavrinGameServices(const TavrinGameServices&) = delete;
	TavrinGameServices& operator=(const TavrinGameServices&) = delete;

	// Makes this the implementation Get answers (the last one installed wins).
	void InstallServices() { Instance = this; }
	// Get answers null again, unless another implementation was installed since.
	void RemoveServices();

private:
	static TavrinGameServices* Instance;
};
