#pragma once

// The game's answers to level generation (GenerationHost): the selected campaign's maps and prefix,
// its map loads and the proc-gen entity's stream.
#include "procgen/GenerationHost.h"

class TavrinGame;

class TavrinGenerationHost : public GenerationHost
{
public:
	explicit TavrinGenerationHost(TavrinGame& game) : Game(game) {}

	const NUtilVector<NDefFileNode>* GetCampaignMaps() override;
	NString GetCampaignPrefix() override;
	bool LoadMap(const NString& map) override;
	// "nondet" of the proc-gen entity's random streams (null without the entity or its streams).
	NMersenne* GetGenerationStream() override;

private:
	TavrinGame& Game;
};
