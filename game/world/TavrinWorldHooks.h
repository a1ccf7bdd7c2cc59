#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"

class NDefFileNode;
class TavrinWorld;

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
};
