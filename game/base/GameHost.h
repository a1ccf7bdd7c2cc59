#pragma once

// What every area of the game asks of the game object above it: the world and its component, the
// player, game time, the dynamic entities, the start list, the music voice, where a data file is
// found and the text of the string tables. Each area asks the rest through its own host (WorldHost,
// GenerationHost, ObjectsHost, PlayerHost, StagingHost, FrontEndHost). The game installs an adapter
// while it lives; a null Installed() means no game (no world, no player, time 0, nothing found, empty
// texts). Main thread only.
#include <cstdint>

#include "base/HostSlot.h"
#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"

class NCamera;
class NEntity;
class TavrinWorld;
class WorldComponent;

class GameHost : public HostSlot<GameHost>
{
public:
	virtual ~GameHost() = default;

	// The game's tile world (null: none).
	virtual TavrinWorld* GetWorld() = 0;
	// The world entity's WorldComponent, which holds the current room (null: none).
	virtual WorldComponent* GetWorldComponent() = 0;
	// The one player entity (null: none).
	virtual NEntity* GetPlayer() = 0;
	// The running game clock in seconds, advanced by each fixed game step.
	virtual float GetGameTime() = 0;
	// The product of the game's time-dilation factors (1 without any; 0 while game time stands still).
	virtual float GetTimeDilation() = 0;
	// The camera of the entity components and the current world meshes (null: none).
	virtual NCamera* GetSpriteCamera() = 0;
	// The camera the outgoing world meshes draw with during a room transition (null: none).
	virtual NCamera* GetWorldCamera() = 0;

	// The game's dynamic entities, searched for a named entry (null: none).
	virtual const NUtilVector<NEntity*>* GetDynamicEntities() = 0;
	// An entity built for the current room joins the dynamic entities (cleared with them).
	virtual void AddDynamicEntity(NEntity* entity) = 0;
	// Destroys every dynamic entity.
	virtual void ClearDynamicEntities() = 0;
	// The list every start point enters while it lives (null: none kept).
	virtual NUtilVector<NHandle>* GetStartList() = 0;

	// Plays the ".nm2" file (of the packs) on the game's multi-synth voice under name with usage (1
	// background music, 2 sound effects); a name other than the null name whose tune plays already
	// refuses it. Nothing without the voice or without a file name.
	virtual void PlayTune(const NString& file, NHashedString name, int32_t usage) = 0;
	// Stops every tune of that name on the voice.
	virtual void StopSynthTune(NHashedString name) = 0;

	// The first of name, the kernel's and the campaign's prefixed name that a stream source holds; empty
	// when none does.
	virtual NString ResolveSource(const NString& name) = 0;
	// The text of key in section of the string table named by the kernel's prefix and file, else by
	// the campaign's prefix and file, else the miss text "[Unable to resolve string file.section.key.]".
	virtual NString ResolveLocSource(const char* file, NHashedString section, NHashedString key) = 0;
};
