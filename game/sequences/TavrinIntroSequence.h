#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NUtilVector.h"
#include "sequences/IntroScene.h"
#include "ui/NDefaultSplashCinematic.h"

class NEntity;

// The game's story intro after the maker-logo splash, named "Tavrin Intro Sequence", updated per
// rendered frame, blocking input: a dark lead-in of 1.5 s, then the pages of "Intro.ndd" on the intro
// card to "maj7.nm2" (as "CutsceneTune"), each faded in, typed out and faded out. From 1.5 s a press of
// Accept, Cancel or Click of "Menus" skips it. Its start ends the intro for the game (the game's
// PostIntro); however it ends, the chain moves on to the next splash, a quick start or the title.
class TavrinIntroSequence : public NDefaultSplashCinematic
{
public:
	static constexpr const char* Name = "Tavrin Intro Sequence";
	static constexpr const char* PageFile = "Intro.ndd";
	static constexpr const char* TuneFile = "maj7.nm2";
	static constexpr const char* TuneName = "CutsceneTune";
	// The dark lead-in before the first page, which is also the skip delay.
	static constexpr float LeadInSeconds = 1.5f;

	// Reads the pages (pictures, localized and wrapped texts); the time limit is the lead-in plus their
	// durations. With fadeInOpening the whole picture fades in over the lead-in.
	explicit TavrinIntroSequence(bool fadeInOpening);
	~TavrinIntroSequence() override = default;

	// The base's, the game's PostIntro, the card built, one Update(0, 0) so page 0's picture is the
	// texture and the screen dark before the first frame, and "maj7.nm2" started as "CutsceneTune"
	// unless one plays.
	void Init() override;
	// The same for both flags: the base's (the chain moves on), "CutsceneTune" stopped, the card
	// destroyed, "Texture_Intro" released, full brightness and the whole picture shown.
	void Deinit(bool endedFromOutside) override;
	// The page of the elapsed time before the advance (its picture made when it changes), the base's
	// update (its answer), then the opening fade, the page fade and the typed text of that page.
	bool Update(float time, float dt) override;

	// The screen fade of the opening at x = elapsed / lead-in: 0 at or below 0, 1 at or above 1, the
	// smootherstep x^3 (x (6x - 15) + 10) between.
	static float OpeningFade(float x);

	NUtilVector<IntroScene> Pages;
	// The page whose picture is "Texture_Intro"; -1 before the first update and without pages.
	int32_t CurrentPage = -1;
	// The card entity between Init and Deinit (null without one).
	NEntity* Card = nullptr;
	bool FadeInOpening = true;

private:
	// Makes "Texture_Intro" from page index's picture, releasing the previous one first, and logs
	// "Intro page N" (N from 1).
	void ShowPicture(int32_t index);

	// The card by handle: an entity the game clears on the way to the title is not destroyed twice.
	NHandle CardHandle;
};
