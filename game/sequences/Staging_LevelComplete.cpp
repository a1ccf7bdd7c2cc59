#include "sequences/Staging_LevelComplete.h"

#include "world/TavrinGameServices.h"

Staging_LevelComplete::Staging_LevelComplete(NHashedString nextMap, bool final) : NextMap(nextMap), bFinal(final)
{
	defaultName = NHashedString("Level Complete Outro", false);
	defaultPriority = 0;
	updateMask = 2;
}

void Staging_LevelComplete::Init()
{
	timeLimit = Duration;
	NTimedSubroutine::Init();
}

void Staging_LevelComplete::Deinit(bool endedFromOutside)
{
	NTimedSubroutine::Deinit(endedFromOutside);
	if (endedFromOutside)
		return;
	if (TavrinGameServices* game = TavrinGameServices::Get())
		game->CompleteLevel(NextMap, bFinal);
}
