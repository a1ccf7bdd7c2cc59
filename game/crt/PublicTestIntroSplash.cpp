/*
 * Shows a timed notice while the scene fades in from black and out again. Init builds the font
 * with its material and puts it in the HUD group; each Update then narrows the text scale by
 * bisection, queues the text at the scale reached so far and sets the scene fade. Deinit frees the
 * font and puts the fade back to 1, so what follows is not left dark.
 */
#include "crt/PublicTestIntroSplash.h"

#include <cmath>
#include <cstring>

#include "app/NBaseGame.h"
#include "presentation/NGameView.h"
#include "render/NRenderer.h"
#include "ui/NDrellwickMaterial.h"

const char* const PublicTestIntroSplash::NoticeText =
    "Welcome to this public test of Varnholt Selvane. This build is a single level, brought to the quality "
    "we aim for in the finished game, and released so that we can hear what you think of how it plays.\n\n"
    "The level stands for one from the middle of the game, so you start with some extra gear that a new "
    "character would not have yet.\n\n"
    "Please send your thoughts, praise and complaints to feedback@example.com, or to @tavrin.example on "
    "social media.\n\n"
    "This build will not be patched or updated: it serves only to evaluate the gameplay.\n\n"
    "Thank you for playing!\n\n"
    " \xE2\x80\x94 The Drellwick Games team";

PublicTestIntroSplash::PublicTestIntroSplash()
{
	defaultName = NHashedString(SplashName);
	timeLimit = 120.0f;
	blocksInput = true;
	skipDelay = 3.0f;
	skipConfirmTime = 4.0f;
	defaultPriority = 0;
	updateMask = 1;
}

PublicTestIntroSplash::~PublicTestIntroSplash()
{
	FreeFont();
}

void PublicTestIntroSplash::FreeFont()
{
	if (Font == nullptr)
		return;
	// The font leaves the render groups before it is deleted, so that no group still points to
	// freed memory. Font ends up null, which makes the destructor's call after Deinit do nothing.
	if (NRenderer::Instance != nullptr)
		NRenderer::Instance->RemoveRenderableFromAll(Font);
	delete Font->Material;
	Font->Material = nullptr;
	delete Font;
	Font = nullptr;
}

void PublicTestIntroSplash::Init()
{
	NDefaultSplashCinematic::Init();
	NGameView::Get().SetSceneFade(0.0f);
	Font = new CalibriFont(EEnforcement_None);
	Font->LoadMapping(FontMapping);
	Font->Material = NHUDMaterialFactory::BuildHUDMaterial<CalibriFontMaterial>();
	NBaseGame* game = NBaseGame::GetInstance();
	NRenderer::GetInstance()->AddRenderableToRenderGroup(Font, game != nullptr ? game->GetHUDGroupName()
	                                                                           : NHashedString("__Vorn_HUD_Group"));
}

void PublicTestIntroSplash::Deinit(bool endedFromOutside)
{
	FreeFont();
	NGameView::Get().SetSceneFade(1.0f);
	NDefaultSplashCinematic::Deinit(endedFromOutside);
}

void PublicTestIntroSplash::FitStep()
{
	NGameView& view = NGameView::Get();
	float width = 0.0f, height = 0.0f;
	const char* rest = Font->MeasureText_Legacy(NoticeText, (int)std::strlen(NoticeText), width, height, TextScale,
	                                            TextScale, (float)view.GetRenderWidth() - 64.0f,
	                                            (float)view.GetRenderHeight() - 64.0f, 1.0f, false);
	// Text left over means it did not fit the screen less 32 pixels a side. If scale 1 fits, the
	// first step settles there; if not, the next try is 0.5, then 0.25 or 0.75.
	if (rest == nullptr || *rest == 0)
		LowestFit = TextScale;
	else
		HighestTried = TextScale;
	TextScale = (LowestFit + HighestTried) * 0.5f;
	// Once the bounds nearly meet, the scale drops to LowestFit, the largest one measured to fit,
	// so the settled text does not overrun.
	if (std::fabs(TextScale - HighestTried) <= 0.00001f)
		TextScale = LowestFit;
	if (std::fabs(TextScale - LowestFit) <= 0.00001f)
		bFitSettled = true;
}

bool PublicTestIntroSplash::Update(float time, float dt)
{
	const bool result = NDefaultSplashCinematic::Update(time, dt);
	if (Font != nullptr)
	{
		for (int step = 0; step < FitStepsPerUpdate && !bFitSettled; ++step)
			FitStep();
		const NColor8 white(255, 255, 255, 255);
		Font->DrawText_Legacy(NoticeText, (int)std::strlen(NoticeText), 32.0f, 32.0f, TextScale, TextScale, white,
		                      white, false, (float)NGameView::Get().GetRenderWidth() - 64.0f, 2000.0f, 1.0f, false);
	}
	NGameView::Get().SetSceneFade(GetScreenFade());
	return result;
}

void PublicTestIntroSplash::ResolutionChanged(int, int)
{
	// Bounds found for the old size do not hold for the new one, so Update has to fit again.
	TextScale = 1.0f;
	LowestFit = 0.0f;
	HighestTried = 1.0f;
	bFitSettled = false;
}

float PublicTestIntroSplash::GetScreenFade() const
{
	const float t = elapsedTime;
	// With the limit of 120 s, d is 35.925 s: the fade rises from 0.2 s to 36.125 s, stays at 1,
	// and falls from 84.025 s to 119.95 s.
	const float d = (timeLimit - 0.25f) * 0.3f;
	if (t <= 0.2f + d)
		return NDrellwick::Smooth(NDrellwick::Clamp01((t - 0.2f) / d));
	const float g = timeLimit - 0.05f;
	if (t >= g - d)
		return NDrellwick::Smooth(NDrellwick::Clamp01((t - g) / -d));
	return 1.0f;
}
