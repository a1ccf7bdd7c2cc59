#pragma once

#include "ui/NDefaultSplashCinematic.h"

// The game's intro, after the maker-logo splash. Its start ends the intro for the game (OnStart: the
// picture's groups, the cameras home); then it shows the black frame of "Intro.ndd"'s length before
// the chain moves on to the title screen or a quick start.
class TavrinIntroSequence : public NDefaultSplashCinematic
{
public:
	static constexpr const char* Name = "Tavrin Intro Sequence";
	// Seconds the intro lasts.
	static constexpr float DurationSeconds = 1.0f;

	explicit TavrinIntroSequence(bool skippable);
	~TavrinIntroSequence() override = default;

	// The base's, then OnStart.
	void Init() override;

	// Installed by the game: its end-of-intro step.
	static void (*OnStart)();
};
