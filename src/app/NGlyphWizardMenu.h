#pragma once

#include <cstdint>

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "input/NDefinedInput.h"
#include "ui/NGameMenu.h"

class NMenuLabel;

// One step of the glyph wizard: a controller glyph, whether a button or a stick is asked for, and the
// input the glyph stands for on a correctly mapped device.
struct GlyphMapping
{
	GlyphMapping() = default;
	GlyphMapping(const NString& glyph, EInputType kind, const NDefinedInput& expected)
	    : name(glyph), promptKind(kind), input(expected)
	{
	}

	NString name;
	EInputType promptKind = EIT_None;
	NDefinedInput input;
};

// Teaches the engine an unknown controller: asks for each of the 24 controller glyphs in turn (the
// game-controller list while the device is driven as one, the joystick list otherwise), then makes the
// answers that differ from the expected inputs the selected device's translations and rewrites the
// bindings through them. Escape stops without storing; Backspace skips a glyph. Keys and the mouse
// never answer. While it exists the console key does nothing and Cancel does not close it.
class NGlyphWizardMenu : public NGameMenu
{
public:
	// Blocks the console key, restarts input, locks Cancel, builds the labels and the steps.
	NGlyphWizardMenu();
	// Lifts the console-key block.
	~NGlyphWizardMenu() override;

	// The base's handling first; Opened selects the prompt, Draw runs the step of the frame.
	void Handle(const EMenuMessage& message, void* data) override;
	// Sets the prompt and glyph labels for the current step; both empty once every step is answered.
	void UpdateGlyphLabel();
	// Replaces the selected device's translations by the answers that differ, re-applies the
	// bindings and queues the close.
	void Finalize();

	NUtilVector<GlyphMapping> Mappings;
	NUtilVector<NDefinedInput> Answers;
	int32_t CurrentStep = 0;
	// Set once the close is queued (Escape, or Finalize); every later frame does nothing.
	bool bClosing = false;
	// Seconds during which the previous answer given again does not answer the next step.
	float RepeatGuard = 0.2f;
	NMenuLabel* GuideLabel = nullptr;
	NMenuLabel* GlyphLabel = nullptr;
	NString FooterText;

private:
	void Step();
	void Answer(const NDefinedInput& input);
};
