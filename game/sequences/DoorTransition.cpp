#include "sequences/DoorTransition.h"

#include "core/NEntity.h"
#include "presentation/NRenderableComponent.h"
#include "world/TavrinGameServices.h"
#include "world/WorldComponent.h"

DoorTransition::DoorTransition(NHashedString map, NPoint room, NHashedString entry)
    : TargetMap(map), TargetRoom(room), TargetEntry(entry)
{
}

void DoorTransition::Init()
{
	// Set before the manager asks NeedsRecord, so the transition is kept as a running subroutine.
	timeLimit = Duration;
	NTimedSubroutine::Init();
}

void DoorTransition::Deinit(bool endedFromOutside)
{
	NTimedSubroutine::Deinit(endedFromOutside);
	TavrinGameServices* game = TavrinGameServices::Get();
	if (game == nullptr)
		return;
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bForceReload = true;
	game->PrimaryRoomLoad(NString(TargetMap.getString()), TargetRoom, TargetEntry, flags);
	game->EndCycleMeshes();
	game->CreatePendingEntities(false);
	if (NRenderableComponent* renderables = Resolve<NRenderableComponent>(game->GetPlayer()))
		renderables->SetVisibility(true);
}
