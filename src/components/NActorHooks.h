#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"

class NEntity;

// What the actor components need of the game object, which lives in the layer above: the base game
// installs these while its engine hooks are in place. A null hook does nothing and answers null.
// Main thread only.
struct NActorHooks
{
	// The game's checkpoint hook, run once per hint of a checkpoint component with the component's
	// own handle and the handle of the entity that reached it.
	static void (*GameDoCheckpoint)(NHandle checkpoint, NHandle other, const NString& hint);
	// The entity stored under name in the game's map of named entities, or null. Never adds an entry.
	static NEntity* (*FindNamedEntity)(const NHashedString& name);
	// The game's fixed-time seed, which the "time" random streams start from; 0 without a game.
	static uint32_t (*GetFixedTimeSeed)();
	// The name under which the game loads a definition file; null: the name itself.
	static NString (*ResolveSource)(const NString& source);
};
