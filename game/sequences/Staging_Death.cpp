#include "sequences/Staging_Death.h"

#include "world/TavrinGameServices.h"

Staging_Death::Staging_Death(NHandle dyingPlayer) : dyingPlayer(dyingPlayer)
{
	defaultName = NHashedString("Death and Dying", false);
	defaultPriority = 0;
	updateMask = 2;
}

void Staging_Death::Init()
{
	// Set before the manager asks NeedsRecord, so the card is kept as a running subroutine.
	timeLimit = Duration;
	NTimedSubroutine::Init();
}

void Staging_Death::Deinit(bool endedFromOutside)
{
	NTimedSubroutine::Deinit(endedFromOutside);
	// Finished from outside (the title opening, the program ending): the run ends elsewhere.
	if (endedFromOutside)
		return;
	if (TavrinGameServices* game = TavrinGameServices::Get())
		game->EndRunLost();
}
