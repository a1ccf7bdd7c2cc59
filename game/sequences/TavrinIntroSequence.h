#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "ui/NDefaultSplashCinematic.h"

class NDefFileNode;

// One page of the intro: a picture and its text, typed out, for Duration seconds.
struct IntroScene
{
	// The picture's file name ("Image"); empty without one.
	NString Image;
	// The localized text of the page's "Text" address, with "\n" turned into line breaks.
	NString Text;
	// Perceived length / 32 + 4.125: fade-in, typing, display, fade-out and darkness.
	float Duration = 0.0f;
};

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

	// The pages of root's first "Intro" block, one per "Scene" child in file order; none without the
	// block (a missing file reads as the empty root).
	static void ReadPages(const NDefFileNode& root, NUtilVector<IntroScene>& pages);
	// The seconds a page of this text lasts.
	static float PageDuration(const NString& text);

	NUtilVector<IntroScene> Pages;
};
