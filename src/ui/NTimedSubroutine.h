#pragma once

#include "core/NHashedString.h"
#include "core/NString.h"
#include "ui/NSubroutine.h"

class NFont;

// Where the skip prompt goes: the scale for the menu font and the top-left corner that puts the
// text's lower right corner at (992, 736) of the legacy text coordinates.
struct NSkipPromptPlacement
{
	float Scale = 0.0f;
	float X = 0.0f;
	float Y = 0.0f;
};

// A subroutine with a clock, an optional time limit and skipping by the player ("Accept", "Cancel"
// or "Click" of the "GameTimeSubs" group for game-step subroutines, else of "Menus"), with an
// on-screen confirmation prompt when skipConfirmTime is above 0. The game's paused state is read
// through NInputHost::CallGamePaused.
class NTimedSubroutine : public NSubroutine
{
public:
	NTimedSubroutine() = default;
	~NTimedSubroutine() override;

	// Restarts the clock (nothing else is reset).
	void Init() override;
	// Nothing.
	void Deinit(bool endedFromOutside) override;
	// Counts the prompt down, reads skip presses, draws the prompt while it shows, then advances the
	// clock by dt; sets isFinished once elapsedTime reaches a time limit of 0 or more. Answers false
	// once finished.
	bool Update(float time, float dt) override;
	float GetElapsedTime() override;
	// True when the time limit differs from 0 by more than 0.0001 (false for NaN).
	bool NeedsRecord() override;
	virtual float GetTimeLimit();

	// The scale the prompt is drawn at with a font of this line height in pixels: 56 / size x 0.65.
	static float SkipPromptScale(int fontSize);
	// The placement for a font of this size and the text's width and height measured at that scale.
	static NSkipPromptPlacement PlaceSkipPrompt(int fontSize, float textWidth, float textHeight);
	// Measures and queues text on the font at its placement, white with a drop shadow offset by
	// (2, 2). Nothing for a null font or one without a size.
	static void DrawSkipPrompt(NFont* font, const NString& text);

	// Seconds accumulated over the updates since Init.
	float elapsedTime = 0.0f;
	// Below 0: no limit; otherwise the subroutine finishes in the update in which elapsedTime reaches it.
	float timeLimit = -1.0f;

	// The control that last opened a prompt, shared by every timed subroutine.
	static NHashedString LastSkipControl;

private:
	// Whether a skip press happened in this update (the group's first of Accept, Cancel, Click).
	bool ReadSkipPress() const;
	void OpenPrompt();
	void DrawPrompt();
};
