/*
 * Does its real work in Deinit: the zero time limit ends the subroutine at once, and the room
 * change then happens whatever ended it.
 */
#include "sequences/InstantTransition.h"

#include "sequences/StagingHost.h"
#include "world/WorldComponent.h"

InstantTransition::InstantTransition(NHashedString map, NPoint room, NHashedString entry)
    : TargetMap(map), TargetRoom(room), TargetEntry(entry)
{
}

void InstantTransition::Init()
{
	// Set before the manager asks NeedsRecord: a limit of 0 makes it a one-shot.
	timeLimit = 0.0f;
	NTimedSubroutine::Init();
}

bool InstantTransition::Update(float time, float dt)
{
	return NTimedSubroutine::Update(time, dt);
}

void InstantTransition::Deinit(bool endedFromOutside)
{
	NTimedSubroutine::Deinit(endedFromOutside);
	StagingHost* game = StagingHost::Installed();
	if (game == nullptr)
		return;
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bForceReload = true;
	// The load goes first because its early build leaves entities pending, which the next call
	// creates.
	game->PrimaryRoomLoad(NString(TargetMap.getString()), TargetRoom, TargetEntry, flags);
	game->CreatePendingEntities(false);
	game->EndCycleMeshes();
}
