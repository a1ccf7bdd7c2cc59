#pragma once

// What the world's meshes and entities need of the game above them: the game installs these when it
// builds its assets. A null hook answers null or the time 0.
// The meshes' pixel frame is that of WorldComponent::CurrentRoom. Main thread only.
#include "core/NVector.h"

class NCamera;

struct WorldDrawHooks
{
	// The camera of the entity components and the current world meshes (the game's spriteCamera).
	static NCamera* (*SpriteCamera)();
	// The camera the outgoing world meshes draw with during a room transition (worldCamera).
	static NCamera* (*WorldCamera)();
	// The game time in seconds, advanced by each fixed game step.
	static float (*GameTime)();

	static NCamera* GetSpriteCamera() { return SpriteCamera != nullptr ? SpriteCamera() : nullptr; }
	static NCamera* GetWorldCamera() { return WorldCamera != nullptr ? WorldCamera() : nullptr; }
	static float GetGameTime() { return GameTime != nullptr ? GameTime() : 0.0f; }
};
