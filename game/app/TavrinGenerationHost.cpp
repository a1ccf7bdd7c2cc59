/*
 * Answers level generation from the game it refers to, reading the campaign data and passing map
 * loads on without keeping state of its own.
 */
#include "app/TavrinGenerationHost.h"

#include "app/TavrinGame.h"
#include "components/NRNGComponent.h"
#include "core/NEntity.h"

const NUtilVector<NDefFileNode>* TavrinGenerationHost::GetCampaignMaps()
{
	return &Game.campaignMaps;
}

NString TavrinGenerationHost::GetCampaignPrefix()
{
	return Game.campaignPrefix;
}

bool TavrinGenerationHost::LoadMap(const NString& map)
{
	return Game.LoadMap(map);
}

NMersenne* TavrinGenerationHost::GetGenerationStream()
{
	static const NHashedString stream("nondet");
	// Looked up on each call, so a rebuilt proc-gen entity is picked up at once.
	NEntity* entity = Game.sessionEntities.GetProcGenEntity();
	NRNGComponent* streams = entity != nullptr ? entity->GetComponent<NRNGComponent>() : nullptr;
	return streams != nullptr ? streams->GetMersenneTwister(stream) : nullptr;
}
