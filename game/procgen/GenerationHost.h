#pragma once

// What level generation asks of the game beyond what every area asks (GameHost): the selected
// campaign's maps and prefix, the loading of a map into the tile world and the generation stream. The
// game installs an adapter while it lives (mapgen and the benchmarks a headless one); a null
// Installed() means no game (no maps, no stream, nothing loaded). Main thread only.
#include "base/HostSlot.h"
#include "core/NString.h"
#include "core/NUtilVector.h"

class NDefFileNode;
class NMersenne;

class GenerationHost : public HostSlot<GenerationHost>
{
public:
	virtual ~GenerationHost() = default;

	// The "Map" nodes of the selected campaign and its kernel, in order (null: none).
	virtual const NUtilVector<NDefFileNode>* GetCampaignMaps() = 0;
	// The selected campaign's prefix (its ID followed by "_").
	virtual NString GetCampaignPrefix() = 0;
	// Loads the map of that name of the current campaign into the tile world; false when it failed.
	virtual bool LoadMap(const NString& map) = 0;
	// The level generator's stream (null: none).
	virtual NMersenne* GetGenerationStream() = 0;
};
