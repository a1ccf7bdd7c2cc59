#pragma once

// The game's answers to the entity factory (NEntityFactoryHost): the room frame of placed entities,
// the dynamic entity records and the save order.
#include "components/NEntityFactoryHost.h"

class TavrinGame;

class TavrinEntityFactoryHost : public NEntityFactoryHost
{
public:
	explicit TavrinEntityFactoryHost(TavrinGame& game) : Game(game) {}

	// The game's GamePostBuildEntity.
	void PostBuildEntity(NEntity* entity) override;
	// The game's GamePreDestroyEntity.
	void PreDestroyEntity(NEntity* entity, bool bSaving) override;
	// The game's GameHotLoadEntityData.
	void HotLoadEntityData(NEntity* entity, NSerialDataPackage& package) override;
	// The game's GameCompareEntitiesForSaveOrder.
	int CompareEntitiesForSaveOrder(NEntity* const* a, NEntity* const* b) override;

private:
	TavrinGame& Game;
};
