#pragma once

#include "core/NHandle.h"
#include "core/NString.h"
#include "ui/NTimedSubroutine.h"

// The presentation of a boss as its fight begins: 8.85 s of real time (updated once per frame on the
// frame time, so its phases last as long however far it slows the game) named "The Boss Intro",
// priority 0, not skippable. The game slows to a tenth through the time-dilation factor
// "BossIntroTimeDilation", the player's camera turns to the boss, the banner built from
// "BossIntro.ndd" shows, and the boss's archetype and quoted title are written across the 256-unit
// screen; then speed, camera and banner return. Main thread only.
class BossIntro : public NTimedSubroutine
{
public:
	// The intro of boss, its banner and lines captionOffset units below their standard places.
	BossIntro(NHandle boss, float captionOffset);
	// Sets "BossIntroTimeDilation" back to 1.
	~BossIntro() override;

	// The base's, then builds the banner at (128, 200 + captionOffset), hidden, and takes the boss's
	// archetype and name lines from its title component (both empty without one).
	void Init() override;
	// Advances the clock, then sets the time dilation, the camera, the banner and the lines for the
	// phase the elapsed time is in; false once 8.85 s have passed.
	bool Update(float time, float dt) override;
	// The camera back on the player, the time dilation 1, the banner destroyed; the same whatever
	// ended it.
	void Deinit(bool endedFromOutside) override;

	// The time-dilation factor at elapsed time t (1, then down to 0.1 from 0.35 s to 1.6 s, 0.1 until
	// 7.6 s, back up to 1 at 8.85 s).
	static float DilationAt(float t);

	static constexpr const char* Name = "The Boss Intro";
	static constexpr const char* DilationName = "BossIntroTimeDilation";
	static constexpr float Duration = 8.85f;
	// The phases' bounds: the wait ends, the slow-down ends, the speed-up begins (1.25 s before the end).
	static constexpr float WaitEnd = 0.35f;
	static constexpr float SlowEnd = 1.6f;
	static constexpr float RampTime = 1.25f;
	static constexpr float SpeedUpStart = Duration - RampTime;
	// The banner's standard place and the lines' heights, in the 256-unit screen's units.
	static constexpr float IntroX = 128.0f;
	static constexpr float IntroY = 200.0f;
	static constexpr float ArchetypeY = 184.0f;
	static constexpr float NameY = 200.0f;
	static constexpr float ScreenWidth = 256.0f;

	NHandle Boss;
	float CaptionOffset = 0.0f;
	// The banner while the intro runs.
	NHandle IntroEntity;
	// "- archetype -" and the title between double quotes; empty without a title component.
	NString ArchetypeLine;
	NString NameLine;

private:
	void ShowBanner(bool bShow);
	void TurnCamera(NHandle target);
	void DrawLines();
};
