#pragma once

#include "ui/NGameMenu.h"

class NMesh;

// The engine's title screen: New Game, Options and Exit (only New Game in a demo build) over the
// title picture, the whole screen fading in from black over the first 1.5 seconds it is drawn, the
// product name drawn as text when the game asks for it, and an exit behind a Yes/No question. The
// Cancel control does nothing here.
class NDefaultTitleScreenMenu : public NGameMenu
{
public:
	// Seconds the screen takes to fade in.
	static constexpr float FadeInSeconds = 1.5f;

	// Builds the picture and the buttons; the flag is accepted and not used.
	explicit NDefaultTitleScreenMenu(bool flag);
	// Takes the picture out of its group and deletes its material, buffers and mesh.
	~NDefaultTitleScreenMenu() override;

	// The base's handling first; then New Game, Options and Exit, the picture's visibility, the quit
	// after a confirmed exit and, on the draw, the screen fade and the textual title.
	void Handle(const EMenuMessage& message, void* data) override;
	bool IsTitleScreenMenu() override { return true; }
	// True unless the menu continues a closing one (FakeContinuity).
	bool CanFadeBackgroundIn() override { return !bContinuityBackdrop; }
	bool CanFadeBackgroundOut() override { return true; }
	// The title does not slide in when opened forward, unless it continues a closing menu.
	bool FilterScroll(MenuNavigation navigation, MenuState state) override;

	// Builds the hidden title picture (when the game draws one and a renderer runs), sets the cancel
	// lock and adds the buttons and their underlay.
	void SetUpMenu();
	// The Yes of the exit question: marks the quit, then closes every menu; the quit itself happens
	// when the question's close reveals this menu.
	static void OnConfirmedQuit(NGameMenu* menu);
	// The screen fade level after a draw with this much time left of the fade-in, in seconds:
	// 1 - S(t / 1.5) with S(x) = x^3 (x (6x - 15) + 10) while t > 0, else 1.
	static float GetFadeLevel(float timeLeft);

	// Owned; null when the game draws no picture or no renderer runs.
	NMesh* TitleMesh = nullptr;
	bool bQuitPending = false;
	float FadeInTimeLeft = 0.0f;

private:
	void SetTitleVisible(bool visible);
	void DrawTextualTitle();
};
