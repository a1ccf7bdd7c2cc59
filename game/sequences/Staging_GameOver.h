#pragma once

#include "ui/NTimedSubroutine.h"

// The end of a lost run: 2.8 s of rendered frames named "Game Over Card", priority 0, over the hidden
// scene: the game-over text fades in for 0.65 s, holds 1.5 s and fades out. Its Deinit, however it
// ends, records the loss, keeps only the persistent package, writes "defaultsave" and opens the title.
class Staging_GameOver : public NTimedSubroutine
{
public:
	static constexpr const char* Name = "Game Over Card";
	static constexpr float Duration = 2.8f;
	// Where the card starts to fade out, in seconds.
	static constexpr float FadeOutStart = 2.15f;
	// The row of the game-over text on the 256-unit screen.
	static constexpr float TextY = 120.0f;

	Staging_GameOver();
	~Staging_GameOver() override = default;

	// Fade 1 and the scene hidden (the clock keeps 0 from construction).
	void Init() override;
	// The same whether aborted or not: the scene shown, fade 1; the player's OnInitialLevelLoad(true, -1,
	// false) and its "OnSessionCompleted"; every entity saved; the loss recorded; only the persistent
	// package kept and written as "defaultsave"; the game reset and the title menu opened.
	void Deinit(bool aborted) override;
	// The base's update (its answer); the camera effects pass switched; the fade f(t) up to 0.65 s,
	// 0 to 2.15 s, then g(t); the text "TavrinGame.GameOver.GameOver" centred at y 120.
	bool Update(float time, float dt) override;

	// From 2.15 s on, scalar becomes clamp((t - 2.15) / 0.65, 0, 1); before, it stays as computed.
	void OverrideFilmicScalar(float& scalar) const;
	// The fade at t seconds into the card.
	static float FadeAt(float t);
};
