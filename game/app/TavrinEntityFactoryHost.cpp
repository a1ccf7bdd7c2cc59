#include "app/TavrinEntityFactoryHost.h"

#include "app/TavrinGame.h"

void TavrinEntityFactoryHost::PostBuildEntity(NEntity* entity)
{
	Game.GamePostBuildEntity(entity);
}

void TavrinEntityFactoryHost::PreDestroyEntity(NEntity* entity, bool bSaving)
{
	Game.GamePreDestroyEntity(entity, bSaving);
}

void TavrinEntityFactoryHost::HotLoadEntityData(NEntity* entity, NSerialDataPackage& package)
{
	Game.GameHotLoadEntityData(entity, package);
}

int TavrinEntityFactoryHost::CompareEntitiesForSaveOrder(NEntity* const* a, NEntity* const* b)
{
	return Game.GameCompareEntitiesForSaveOrder(a, b);
}
