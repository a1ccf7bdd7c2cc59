#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NUtilVector.h"
#include "sequences/IntroScene.h"
#include "ui/NTimedSubroutine.h"

class NEntity;

// The close of a finished campaign, named "Ending Sequence", priority 0, updated per rendered frame:
// a dark lead-in of 1.5 s, the pages of "Ending.ndd" on the intro card to "bigdeal.nm2", then the end
// card "TavrinGame.TheEnd.TheEnd" (0.65 s in, 1.5 s held, 0.65 s out). From 1.5 s a press of Accept,
// Cancel or Click of "Menus" skips it. A natural end or a skip records the won run, keeps only the
// persistent package and writes "defaultsave"; every end returns to the title.
class Staging_Ending : public NTimedSubroutine
{
public:
	static constexpr const char* Name = "Ending Sequence";
	static constexpr const char* PageFile = "Ending.ndd";
	static constexpr const char* TuneFile = "bigdeal.nm2";
	static constexpr const char* TuneName = "CutsceneTune";
	// The dark lead-in before the first page, which is also the skip delay.
	static constexpr float LeadInSeconds = 1.5f;
	// The end card: fade-in, hold and fade-out.
	static constexpr float EndCardSeconds = 0.65f + 1.5f + 0.65f;
	static constexpr float EndCardFadeOutStart = 2.15f;
	// The filmic amount's rise from the start.
	static constexpr float FilmicRampSeconds = 0.625f;
	// Where the end text stands on the 256-unit screen.
	static constexpr float EndTextY = 120.0f;

	// Reads the pages (pictures, localized and wrapped texts) and fixes the time limit: the lead-in,
	// the pages' durations, then the end card.
	Staging_Ending();
	~Staging_Ending() override = default;

	// Clock 0, fade 1, the scene hidden, the card built, one Update(0, 0) so page 0's picture is the
	// texture before the first frame, and "bigdeal.nm2" started as "CutsceneTune" unless one plays.
	void Init() override;
	// The scene shown, fade 1; unless aborted (and recordsWinWhenForced not set) the run-completion
	// steps (the win recorded and the persistent package written as "defaultsave"); in every case the
	// game reset to the title menu, "CutsceneTune" stopped, the music held, the card destroyed and
	// "Texture_Intro" released.
	void Deinit(bool aborted) override;
	// The base's update (its answer); the camera effects pass switched; then the page or end-card phase.
	bool Update(float time, float dt) override;

	// amount becomes clamp(t / 0.625, 0, 1).
	void OverrideFilmicScalar(float& amount) const;

	// Where e seconds into the sequence falls: a page index with its local time and duration, or the
	// end card (after the last page's end); a time on a boundary belongs to the earlier page. Index -1
	// with no pages.
	struct Place
	{
		int32_t Page = 0;
		float Local = 0.0f;
		float Length = 1.0f;
		bool EndCard = false;
	};
	Place PlaceAt(float e) const;
	// The fade of the end card x seconds after its start.
	static float EndCardFade(float x);
	// The end of the last page: the lead-in plus every page's duration.
	float GetPagesEnd() const { return PagesEnd; }

	NUtilVector<IntroScene> pages;
	// The page whose picture is "Texture_Intro"; -1 before the first update.
	int32_t currentPage = -1;
	// The card entity between Init and Deinit (null without one).
	NEntity* card = nullptr;
	// Set when the run is abandoned while the ending plays (the program quits, or the player leaves for
	// the title): the campaign was won, so the end forced from outside that follows records the win and
	// writes the save as a natural end does, once, instead of nothing.
	bool recordsWinWhenForced = false;

private:
	// Makes "Texture_Intro" from page index's picture, releasing the previous one first.
	void ShowPicture(int32_t index);

	float PagesEnd = LeadInSeconds;
	// The card by handle: the game's reset may take entities before the card is destroyed.
	NHandle cardHandle;
};
