#pragma once

#include <cstdint>

#include "core/NUtilMap.h"
#include "entity/NSerialDataPackage.h"
#include "ui/NTimedSubroutine.h"

class NFont;

// What every staging card does to the picture: the palette fade, and hiding the game scene (the render
// pass "Scene View (Inner)" off and "StagingSuppression" in the player's HUD set) or showing it again.
// Each step skips what is missing.
namespace StagingCard
{
// The fade-in for elapsed time t: 1 - clamp(t / 0.65, 0, 1).
float FadeIn(float t);
// The fade-out from start time s: clamp((t - s) / 0.65, 0, 1).
float FadeOut(float t, float s);
void SetFade(float fade);
void HideScene();
void ShowScene();
// Measures text on font at scale 1 and queues it centred across the 256-unit screen (its left edge
// truncated toward zero) at y, in (248, 248, 248).
void DrawCentredLine(NFont& font, const NString& text, float y);
} // namespace StagingCard

// The card that opens a level: over a hidden scene, the level's name and description and the lives
// left, for 2.8 s of rendered frames (fading in over 0.65 s, out over the last 0.65 s). It starts the
// level for the player (its initial level load) and holds the player's music until its last 0.65 s;
// its natural end shows the scene, leaves the picture black and starts "Level Intro". Runs as "Level
// Title Card", priority 0; input cannot skip it.
class Staging_LevelTitleCard : public NTimedSubroutine
{
public:
	using PackageMap = NUtilMap<NSerialDataPackage, unsigned int>;

	// resetHealth and playTime go to the player's initial level load; extraFlag and packages are kept
	// (a copy of the map) and read by no step of the card.
	Staging_LevelTitleCard(bool resetHealth, float playTime, bool extraFlag, const PackageMap& packages);
	~Staging_LevelTitleCard() override = default;

	// Black; the player's initial level load and its music held (when the player is a PlayerBase); the
	// scene hidden. The clock is not restarted (it is 0 from construction).
	void Init() override;
	// The base's first (its result is the answer); the fade; from 2.15 s the player's music allowed
	// again; then the texts, when the game has its in-game font and no menu is open or opening over the
	// card.
	bool Update(float time, float dt) override;
	// The scene shown, the picture black; unless ended from outside, "Level Intro" starts.
	void Deinit(bool endedFromOutside) override;

	// The lives line of count: "LivesRem" with every "%d" replaced by count, then every "%s" by
	// "LivesSing" for exactly 1, else "LivesPlur" (file "TavrinGame", section "LevelIntro").
	static NString LivesLine(int32_t count);

	static constexpr const char* Name = "Level Title Card";
	static constexpr float Duration = 2.8f;
	// From this elapsed time the card fades out and the music may play.
	static constexpr float FadeOutStart = 2.15f;

	bool bResetHealth;
	float playTime;
	bool bExtraFlag;
	PackageMap packages;
};
