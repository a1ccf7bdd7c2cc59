#pragma once

#include "core/NString.h"
#include "input/NCachedControlString.h"
#include "ui/NTimedSubroutine.h"

// The demo that plays itself: a saved game (the recording name + ".nsd") loaded from the stream
// sources into a fresh game, the recorded input (the name + ".nir") replayed on it under a blinking
// press-start prompt, and back to the title screen when the recording runs out or the viewer skips
// it. Named "The Attract Mode" (a player's death and the game's filmic scalar look for it), priority
// 0, updated once per rendered frame, skippable by the "Menus" group's Accept, Cancel or Click after
// 0.65 s. Nothing in the product starts one. Main thread only.
class AttractMode : public NTimedSubroutine
{
public:
	explicit AttractMode(const NString& recordingName);
	~AttractMode() override = default;

	// A clean game with the demo's save and recording loaded, playback started, the prompt made.
	void Init() override;
	// Fades in and out, builds the room's entities once at 0.65 s, holds the pause menu closed, sets
	// the end 0.65 s after the recording runs out, and draws the prompt in its visible phases.
	bool Update(float time, float dt) override;
	// Ended by itself or skipped: playback stops, the game resets, the title-screen menu opens. Ended
	// from outside: nothing beyond the base.
	void Deinit(bool endedFromOutside) override;

	// Refreshes the prompt text when the prompt control's best input changed (or always with force).
	void SetPressStartText(bool force);

	// The palette fade at elapsed time e with time limit t (0 or below: none): 1 - e/0.65 while fading
	// in, 1 - (t - e)/0.65 over the last 0.65 s, else 0; clamped to [0, 1].
	static float FadeAt(float e, float t);
	// Whether the prompt is drawn at elapsed time e: while the table cosine of 4e is below 0.707107.
	static bool PromptShownAt(float e);

	static constexpr const char* Name = "The Attract Mode";
	// The fades' length, the skip delay and the time the room's entities wait.
	static constexpr float FadeTime = 0.65f;
	static constexpr float PromptY = 120.0f;

	NString PromptText;
	NCachedControlString PromptControl;
	NString RecordingName;
	bool bEntitiesPending = true;
};
