#pragma once

// The four session entities of a run (session, proc-gen, world loot, session events), kept in the
// game's persistent-entity map, and the fixed-time seed the session entity carries.
#include "core/NHandle.h"

#include <cstdint>

class NEntity;
class TavrinGame;

class TavrinSessionEntities
{
public:
	explicit TavrinSessionEntities(TavrinGame& game) : Game(game) {}

	// The entity kept under the name in the persistent-entity map, or null.
	NEntity* GetSessionEntity();
	NEntity* GetProcGenEntity();
	NEntity* GetWorldLootEntity();
	NEntity* GetSessionEventEntity();
	// Destroy the old entity (saving it), build a new one from its definition file, keep it under the
	// name (even null) and return it.
	NEntity* BuildSessionEntity();
	NEntity* BuildProcGenEntity();
	NEntity* BuildWorldLootEntity();
	NEntity* BuildSessionEventEntity();
	// Destroy the entity kept under the name (saving it) and forget the name.
	void DestroySessionEntity();
	void DestroyProcGenEntity();
	void DestroyWorldLootEntity();
	void DestroySessionEventEntity();
	// The session event entity's handle, or none.
	NHandle GetAchievementsOwnerHandle();
	// Rerolls the session entity's seed; without one the request waits (seedRerollPending) for the
	// next campaign selection.
	void RerollFixedTimeSeed(bool step);
	// The session entity's seed, or 0.
	uint32_t GetFixedTimeSeed();
	// A reroll asked for while no session entity existed, and its argument.
	bool seedRerollPending = false;
	bool seedRerollArgument = false;

private:
	TavrinGame& Game;
};
