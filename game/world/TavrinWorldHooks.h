#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"

#include <cstdint>

class NDefFileNode;
class NVec2;
class TavrinWorld;
class WorldComponent;

// What the tile world needs of the game above it: the game installs these when it is made and
// clears them when it goes. A null hook answers false or an empty text and does nothing. Main thread
// only.
struct TavrinWorldHooks
{
	// Whether the game's world entity holds an event lock (its lock counter above 0).
	static bool (*IsEventLocked)();
	// Tells the dynamic world entity that the palette data it draws from is gone.
	static void (*OnPaletteDataCleared)();
	// The selected campaign's prefix (its ID followed by "_"), which names the instance definitions.
	static NString (*GetCampaignPrefix)();
	// The "Map" nodes of the selected campaign and its kernel, in order (null: none).
	static const NUtilVector<NDefFileNode>* (*GetCampaignMaps)();
	// The game's tile world, into which level generation writes (null: none).
	static TavrinWorld* (*GetWorld)();
	// The world entity's WorldComponent, which holds the current room (null: none).
	static WorldComponent* (*GetWorldComponent)();
	// The framework's running game clock, in seconds (null: 0).
	static float (*GetGameTime)();
	// A destructible block went: drop its loot ("Soft" for type 10, "Hard" for 11) and leave a sparkle
	// at centre, a position in the current room's pixels.
	static void (*OnBlockDestroyed)(const NVec2& centre, uint8_t type);
	// Rebuilds the background tile layer of the world entities over the current rectangle.
	static void (*RebuildBackgroundLayer)();
};
