#pragma once

#include "ui/NDefaultSplashCinematic.h"

// The maker-logo splash that opens the program: five seconds of a black screen under the name
// "Intro Splash Cinematic", skippable like every start-up cinematic.
class DrellwickIntroSplash_LaserGrid : public NDefaultSplashCinematic
{
public:
	static constexpr float DurationSeconds = 5.0f;

	DrellwickIntroSplash_LaserGrid() { timeLimit = DurationSeconds; }
	~DrellwickIntroSplash_LaserGrid() override = default;
};
