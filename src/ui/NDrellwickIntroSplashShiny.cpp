#include "ui/NDrellwickIntroSplashShiny.h"

NDrellwickIntroSplashShiny::NDrellwickIntroSplashShiny()
{
	timeLimit = 4.5f;
	blocksInput = true;
	skipDelay = 0.0f;
	skipConfirmTime = 0.0f;
	defaultPriority = 0;
	updateMask = 2;
}

NDrellwickIntroSplashShiny::~NDrellwickIntroSplashShiny() = default;
