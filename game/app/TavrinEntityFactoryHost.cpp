/*
 * Forwards the entity factory's four hooks to static functions of the game: building, destroying
 * and hot-loading go to TavrinRooms, the save order to TavrinSaves, without touching Game.
 */
#include "app/TavrinEntityFactoryHost.h"

#include "app/TavrinGame.h"

void TavrinEntityFactoryHost::PostBuildEntity(NEntity* entity)
{
	TavrinRooms::GamePostBuildEntity(entity);
}

void TavrinEntityFactoryHost::PreDestroyEntity(NEntity* entity, bool bSaving)
{
	TavrinRooms::GamePreDestroyEntity(entity, bSaving);
}

void TavrinEntityFactoryHost::HotLoadEntityData(NEntity* entity, NSerialDataPackage& package)
{
	TavrinRooms::GameHotLoadEntityData(entity, package);
}

int TavrinEntityFactoryHost::CompareEntitiesForSaveOrder(NEntity* const* a, NEntity* const* b)
{
	return TavrinSaves::GameCompareEntitiesForSaveOrder(a, b);
}
