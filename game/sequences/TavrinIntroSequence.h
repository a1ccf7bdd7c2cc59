#pragma once

#include "core/NUtilVector.h"
#include "sequences/IntroScene.h"
#include "ui/NDefaultSplashCinematic.h"

// The game's intro, after the maker-logo splash. Its pages come from "Intro.ndd"; it lasts a lead-in
// of 1.5 s plus its pages. Its start ends the intro for the game (the game's PostIntro: the picture's groups, the
// cameras home); the chain then moves on to the title screen or a quick start. Pages are timed only so
// far: the screen stays dark while they run.
class TavrinIntroSequence : public NDefaultSplashCinematic
{
public:
	static constexpr const char* Name = "Tavrin Intro Sequence";
	// The dark lead-in before the first page, in seconds.
	static constexpr float LeadInSeconds = 1.5f;

	// Reads the pages of "Intro.ndd"; the time limit is the lead-in plus their durations.
	explicit TavrinIntroSequence(bool skippable);
	~TavrinIntroSequence() override = default;

	// The base's, then the game's PostIntro (TavrinGameServices).
	void Init() override;

	NUtilVector<IntroScene> Pages;
};
