#pragma once

#include "core/NHandle.h"
#include "ui/NTimedSubroutine.h"

// The presentation of a boss: 8.85 s of fixed steps named "The Boss Intro", priority 0. It builds the
// intro entity from "BossIntro.ndd" when it starts and destroys it when it ends; the captions are
// not drawn yet.
class BossIntro : public NTimedSubroutine
{
public:
	// The intro of boss, its presentation captionOffset pixels below its standard place.
	BossIntro(NHandle boss, float captionOffset);
	~BossIntro() override = default;

	// The base's, then builds the intro entity at (128, 200 + captionOffset).
	void Init() override;
	// Destroys the intro entity when it still lives.
	void Deinit(bool endedFromOutside) override;

	static constexpr const char* Name = "The Boss Intro";
	static constexpr float Duration = 8.85f;
	// The intro entity's standard place, in view pixels.
	static constexpr float IntroX = 128.0f;
	static constexpr float IntroY = 200.0f;

	NHandle Boss;
	float CaptionOffset = 0.0f;
	// The intro entity while the intro runs.
	NHandle IntroEntity;
};
