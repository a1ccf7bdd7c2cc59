#pragma once

#include <cstdint>

#include "ui/NGameMenu.h"

// The joystick page: every controller the input handler found, with the selected one marked, a "None"
// row to play without one, a spinner for the glyph style of the prompts, the glyph wizard and Back.
// Restarts the input handler when built, so the list shows the controllers connected now.
class NDefaultJoysticksMenu : public NGameMenu
{
public:
	// InputDeinit and InputInit, then the first build.
	NDefaultJoysticksMenu();
	~NDefaultJoysticksMenu() override = default;

	// The base's handling first; Left and Right step the spinner, Accept acts on the selection.
	void Handle(const EMenuMessage& message, void* data) override;
	// Throws away every widget and underlay and builds the page from the handler's list and the
	// configuration; the selected index is kept. firstBuild is false for a page already on screen.
	void SetUpButtons(bool firstBuild);
	// Steps GlyphChoice by step (wrapping 0..3), stores "Input" "GlyphSet" and rebuilds.
	void TrySpin(int step);

	// 0 automatic, 1 "xbox", 2 "ps", 3 "gen".
	int32_t GlyphChoice = 0;

private:
	void ChooseController(int index);
};
