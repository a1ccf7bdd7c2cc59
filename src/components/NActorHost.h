#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"

class NEntity;

// What the actor components ask of the game object, which lives in the layer above: the base game
// installs its host while its engine hooks are in place. Without a host each static call answers
// the default named beside it. Main thread only.
class NActorHost
{
public:
	virtual ~NActorHost() = default;

	// The game's checkpoint step, run once per hint of a checkpoint component with the component's
	// own handle and the handle of the entity that reached it.
	virtual void GameDoCheckpoint(NHandle checkpoint, NHandle other, const NString& hint) = 0;
	// The entity stored under name in the game's map of named entities, or null. Never adds an entry.
	virtual NEntity* FindNamedEntity(const NHashedString& name) = 0;
	// The game's fixed-time seed, which the "time" random streams start from.
	virtual uint32_t GetFixedTimeSeed() = 0;
	// The name under which the game loads a definition file.
	virtual NString ResolveSource(const NString& source) = 0;

	// The installed host (not owned), or null.
	static NActorHost* Installed();
	// Installs host (null removes it).
	static void Install(NActorHost* host);

	// The installed host's answers; without one: no checkpoint step, no entity, seed 0 and the
	// name itself.
	static void CallGameDoCheckpoint(NHandle checkpoint, NHandle other, const NString& hint);
	static NEntity* CallFindNamedEntity(const NHashedString& name);
	static uint32_t CallGetFixedTimeSeed();
	static NString CallResolveSource(const NString& source);
};
