#pragma once

#include "ui/NDefaultSplashCinematic.h"

// The maker's logo splash the base game queues: 4.5 s with input blocked, skippable by one press
// from its first moment. Today it draws nothing.
class NDrellwickIntroSplashShiny : public NDefaultSplashCinematic
{
public:
	NDrellwickIntroSplashShiny();
	~NDrellwickIntroSplashShiny() override;
};
