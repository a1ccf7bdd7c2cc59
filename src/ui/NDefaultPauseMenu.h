#pragma once

#include "ui/NGameMenu.h"

// The in-game pause menu: Resume, Options (not in a demo build) and Title, which returns to the title
// screen after a Yes/No question. The game stays paused while it or a menu above it is open.
class NDefaultPauseMenu : public NGameMenu
{
public:
	// The buttons and their underlay; reads DemoMode once, here.
	NDefaultPauseMenu();
	~NDefaultPauseMenu() override = default;

	// The base's handling first; then Accept by the selected widget's name.
	void Handle(const EMenuMessage& message, void* data) override;
	bool AllowDemoReset() override { return true; }
	bool CanFadeBackgroundIn() override { return true; }
	bool CanFadeBackgroundOut() override { return true; }
	float HACK_Tavrin_GetFilmicEffectOpacityForOpeningFrame() override { return 0.0f; }

	// The Yes of the reset question: ends the game in progress, resets it, closes every menu and
	// opens a new title menu. The argument is not used.
	static void OnConfirmedReset(NGameMenu* menu);
};
