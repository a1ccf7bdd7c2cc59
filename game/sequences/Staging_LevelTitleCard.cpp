/*
 * Shows a level's title texts over a hidden scene, then hands over to the level's fade-in. Init
 * prepares the player behind the black picture; Update sets the fade from the base's clock and
 * redraws the texts each time; Deinit shows the scene again and, at a natural end, starts
 * Staging_LevelIntro. The StagingCard helpers defined here hold the fade, scene and text steps,
 * and the intro uses the same fades.
 */
#include "sequences/Staging_LevelTitleCard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "components/NComponentGameHost.h"
#include "components/NGodModeComponent.h"
#include "core/NColor.h"
#include "core/NEntity.h"
#include "data/NLocMgr.h"
#include "objects/BGMusicComponent.h"
#include "player/PlayerBase.h"
#include "presentation/NSubPalMgr.h"
#include "render/NFont.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"
#include "sequences/Staging_LevelIntro.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"
#include "base/GameHost.h"
#include "sequences/StagingHost.h"

namespace
{
constexpr float FadeLength = 0.65f;

NEntity* ThePlayer()
{
	GameHost* game = GameHost::Installed();
	return game != nullptr ? game->GetPlayer() : nullptr;
}

void SetSceneShown(bool shown)
{
	if (NRenderer* renderer = NRenderer::Instance)
		if (NRenderPassInterface* pass =
		        renderer->GetRenderPass<NRenderPassInterface>(NHashedString("Scene View (Inner)", false)))
			pass->bVisible = shown;
	// The HUD is suppressed under a fixed name, so hiding and showing must use the same one for
	// the suppression to be lifted.
	if (StagingHost* game = StagingHost::Installed())
		game->SetHUDSuppression(NHashedString("StagingSuppression", false), !shown);
}

NString LevelIntroString(const char* key)
{
	static const NHashedString File("TavrinGame", false);
	static const NHashedString Section("LevelIntro", false);
	return NLocMgr::GetInstance()->GetString(File, Section, NHashedString(key, false));
}
} // namespace

float StagingCard::FadeIn(float t)
{
	// Runs from 1, black, to 0: t = 0.13 gives 1 - 0.2 = 0.8. The clamp keeps times outside the
	// ramp at its ends.
	return 1.0f - std::clamp(t / FadeLength, 0.0f, 1.0f);
}

float StagingCard::FadeOut(float t, float s)
{
	// The ramp starts at s: with s = 2, t = 1.9 gives 0, 2.325 gives 0.5 and 2.65 or later gives
	// 1.
	return std::clamp((t - s) / FadeLength, 0.0f, 1.0f);
}

void StagingCard::SetFade(float fade)
{
	NSubPalMgr::GetInstance()->SetFadePct(fade);
}

void StagingCard::HideScene()
{
	SetSceneShown(false);
}

void StagingCard::ShowScene()
{
	SetSceneShown(true);
}

void StagingCard::DrawCentredLine(NFont& font, const NString& text, float y)
{
	const char* chars = text.getString() != nullptr ? text.getString() : "";
	float width = 0.0f;
	float height = 0.0f;
	font.MeasureText_Legacy(chars, text.GetLength(), width, height, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, false);
	const NColor8 colour(248, 248, 248, 255);
	// Truncated so that the text starts on a whole unit: a width of 101 gives 77.5 and so 77. Text
	// wider than 256 gets a negative x and runs over both edges.
	const float x = std::trunc((256.0f - width) * 0.5f);
	font.DrawText_Legacy(chars, text.GetLength(), x, y, 1.0f, 1.0f, colour, colour, false, 0.0f, 0.0f, 1.0f, false);
}

Staging_LevelTitleCard::Staging_LevelTitleCard(bool resetHealth, float time, bool extraFlag, const PackageMap& kept)
    : bResetHealth(resetHealth), playTime(time), bExtraFlag(extraFlag), packages(kept)
{
	updateMask = 4;
	timeLimit = Duration;
	blocksInput = false;
	defaultPriority = 0;
	defaultName = NHashedString(Name, false);
}

void Staging_LevelTitleCard::Init()
{
	// Black before anything else, so the player's reset and room entry below are not seen.
	StagingCard::SetFade(1.0f);
	NEntity* player = ThePlayer();
	if (player != nullptr && player->IsA(PlayerBase::StaticGetClassName()))
	{
		// The IsA check above is what makes this static_cast valid.
		PlayerBase* base = static_cast<PlayerBase*>(player);
		base->OnInitialLevelLoad(bResetHealth, playTime, false);
		base->TryEnterRoomFromTeleport();
		if (BGMusicComponent* music = player->GetComponent<BGMusicComponent>())
			music->SetAutoPlay(false);
	}
	StagingCard::HideScene();
}

bool Staging_LevelTitleCard::Update(float time, float dt)
{
	const bool going = NTimedSubroutine::Update(time, dt);
	const float t = elapsedTime;
	// Both ramps include their boundary, and between them the fade is set to 0 outright, so a long
	// step cannot leave a remainder of the fade-in standing.
	if (t <= FadeLength)
		StagingCard::SetFade(StagingCard::FadeIn(t));
	else if (t >= FadeOutStart)
	{
		StagingCard::SetFade(StagingCard::FadeOut(t, FadeOutStart));
		// Set again on every update of the fade-out, so the music may start while the card is
		// still leaving the screen.
		if (NEntity* player = ThePlayer())
			if (BGMusicComponent* music = player->GetComponent<BGMusicComponent>())
				music->SetAutoPlay(true);
	}
	else
		StagingCard::SetFade(0.0f);

	NFont* font = NComponentGameHost::CallGetDefaultInGameFont();
	StagingHost* game = StagingHost::Installed();
	// The card stands still under a menu (the game is paused), and the menus' boxes are not opaque: its
	// texts would show through their pages.
	const NMenuMgr* menus = NMenuMgr::Instance;
	// Only the texts are left out here; the clock and the fade have already been handled.
	if (font == nullptr || (menus != nullptr && !menus->Empty()))
		return going;
	const struct
	{
		const char* Key;
		float Y;
	} lines[] = {{"NameHeader", 56.0f}, {"Name", 72.0f}, {"DescHeader", 96.0f}, {"Desc", 112.0f}, {"SepBar", 136.0f}};
	for (const auto& line : lines)
		StagingCard::DrawCentredLine(
		    *font, game != nullptr ? game->GetLevelTitleText(NHashedString(line.Key, false)) : NString(), line.Y);

	// The line shows 0 unless the player's god mode grants infinite lives, which shows as 99.
	int32_t lives = 0;
	if (NEntity* player = ThePlayer())
		if (NGodModeComponent* god = player->GetComponent<NGodModeComponent>())
			if (god->bInfiniteLivesEnabled)
				lives = 99;
	StagingCard::DrawCentredLine(*font, LivesLine(lives), 160.0f);
	return going;
}

void Staging_LevelTitleCard::Deinit(bool endedFromOutside)
{
	NTimedSubroutine::Deinit(endedFromOutside);
	StagingCard::ShowScene();
	// The scene is visible again but still covered: Staging_LevelIntro starts from this same
	// black, so the level does not flash up in between.
	StagingCard::SetFade(1.0f);
	// An end from outside starts no intro, leaving what follows to the caller.
	if (!endedFromOutside)
		NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_LevelIntro(), gNullStr, -1);
}

NString Staging_LevelTitleCard::LivesLine(int32_t count)
{
	// Large enough for every 32-bit value: the longest, -2147483648, takes 11 characters and the
	// terminator.
	char number[16];
	std::snprintf(number, sizeof(number), "%d", count);
	// Only exactly 1 takes the singular; 0 and 99 both take the plural.
	const NString word = LevelIntroString(count == 1 ? "LivesSing" : "LivesPlur");
	// The number replaces %d first and the word %s second, so the inserted word is not itself
	// searched for %d.
	return LevelIntroString("LivesRem").Replace(NString("%d"), NString(number)).Replace(NString("%s"), word);
}
