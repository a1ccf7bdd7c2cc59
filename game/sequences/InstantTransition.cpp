#include "sequences/InstantTransition.h"

#include "world/TavrinGameServices.h"
#include "world/WorldComponent.h"

InstantTransition::InstantTransition(NHashedString map, NPoint room, NHashedString entrance)
    : TargetMap(map), TargetRoom(room), TargetEntrance(entrance)
{
	defaultName = NHashedString("Instant Transition", false);
	defaultPriority = 0;
}

bool InstantTransition::Update(float, float)
{
	if (isFinished)
		return false;
	isFinished = true;
	TavrinGameServices* game = TavrinGameServices::Get();
	if (game == nullptr)
		return false;
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bForceReload = true;
	game->PrimaryRoomLoad(NString(TargetMap.getString()), TargetRoom, TargetEntrance, flags);
	game->CreatePendingEntities(false);
	game->EndCycleMeshes();
	game->SetPlayerVisible(game->GetPlayer(), true);
	return false;
}
