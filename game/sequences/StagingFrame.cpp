/*
 * Gives the cards one way to fade, hide the scene and write a line. The fade curves only compute a
 * value; SetFade applies it. A hidden scene stays hidden until ShowScene is called, so each card
 * that hides it must see to that.
 */
#include "sequences/StagingFrame.h"

#include <algorithm>

#include "app/NBaseGame.h"
#include "core/NColor.h"
#include "core/NEntity.h"
#include "presentation/NSubPalMgr.h"
#include "render/NFont.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "sequences/StagingHost.h"

namespace
{
void SetSceneShown(bool shown)
{
	if (NRenderer* renderer = NRenderer::Instance)
	{
		// Looked up quietly: a render path without the pass shows the scene all along.
		if (NRenderPassInterface* pass =
		        renderer->GetRenderPass<NRenderPassInterface>(NHashedString("Scene View (Inner)", false)))
			pass->bVisible = shown;
	}
	// Inverted, as a hidden scene means a suppressed HUD; this runs even when the renderer or pass
	// is missing.
	if (StagingHost* game = StagingHost::Installed())
		game->SetStagingSuppression(!shown);
}
} // namespace

namespace StagingFrame
{

float FadeIn(float t)
{
	return 1.0f - std::clamp(t / FadeSeconds, 0.0f, 1.0f);
}

float FadeOut(float t, float start)
{
	// The clamp keeps the value at 0 before start: with start 2, t = 1 gives 0 and t = 2.325 gives
	// 0.5.
	return std::clamp((t - start) / FadeSeconds, 0.0f, 1.0f);
}

void SetFade(float fade)
{
	NSubPalMgr::GetInstance()->SetFadePct(fade);
}

void HideScene()
{
	SetSceneShown(false);
}

void ShowScene()
{
	SetSceneShown(true);
}

NEntity* GetPlayer()
{
	NBaseGame* game = NBaseGame::GetInstance();
	// Looked up at each call, as the player can be destroyed between calls.
	return game != nullptr ? Resolve<NEntity>(game->GetPlayerHandle().Get()) : nullptr;
}

void DrawCentredLine(const NString& text, float y)
{
	NBaseGame* game = NBaseGame::GetInstance();
	NFont* font = game != nullptr ? game->GetDefaultInGameFont() : nullptr;
	const char* chars = text.getString();
	if (font == nullptr || chars == nullptr || chars[0] == '\0')
		return;
	const int length = static_cast<int>(text.GetLength());
	float width = 0.0f;
	float height = 0.0f;
	font->MeasureText_Legacy(chars, length, width, height, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
	// A width of 101 gives 77.5, cut to 77, so the line starts on a whole unit.
	const float x = static_cast<float>(static_cast<int>((256.0f - width) * 0.5f));
	const NColor8 colour(TextShade, TextShade, TextShade, 255);
	font->DrawText_Legacy(chars, length, x, y, 1.0f, 1.0f, colour, colour, false, 0.0f, 0.0f, 1.0f, false);
}

} // namespace StagingFrame
