#pragma once

#include "core/NString.h"
#include "input/NCachedControlString.h"
#include "ui/NGameMenu.h"

class NEntity;
class NOmniButton;

// The game's title screen: the logo entity and the title tune over a press-start prompt that fades up
// from black, then the buttons Play, Debug (developer mode), Options and Exit. Play opens the three-slot
// save screen (in demo mode it starts a demonstration run at once), Debug leads to campaign and character
// selection, Exit asks first. Cancel switches between the prompt and the buttons and never closes the
// menu. Created by TavrinGame::GetTitleScreenMenu; the menu manager owns it once opened.
class TavrinTitleScreenMenu : public NGameMenu
{
public:
	// Seconds a switch between the prompt and the buttons takes.
	static constexpr float TransitionSeconds = 0.5f;
	// Seconds of the opening fade from black.
	static constexpr float FadeInSeconds = 1.5f;
	// Demo mode: seconds in the button stage after which the prompt returns.
	static constexpr float DemoIdleSeconds = 20.1f;

	// Builds the logo (hidden until the menu opens) and either the prompt with its fade (skipPressStart
	// false) or the buttons at once.
	explicit TavrinTitleScreenMenu(bool skipPressStart);
	// Unloads the splash's stinger and destroys the logo; the base deletes the widgets.
	~TavrinTitleScreenMenu() override;

	// The menu's own part (accept, cancel, open, cover, reveal, draw), then NGameMenu::Handle.
	void Handle(const EMenuMessage& message, void* data) override;
	bool IsTitleScreenMenu() override { return true; }
	// True unless the manager opened this menu as the continuation of a closing one.
	bool CanFadeBackgroundIn() override { return !bContinuityBackdrop; }
	bool CanFadeBackgroundOut() override { return true; }
	// True (no slide) only while fading in forward without scroll continuity.
	bool FilterScroll(MenuNavigation navigation, MenuState state) override;
	// No backdrop behind the prompt; during a switch the backdrop follows the transition.
	void OverrideBackdropOpacity(float& opacity, bool flag) override;
	// During a switch the widgets settle from offset 1 to 0 (smootherstep).
	void OverrideYOffset(float& offset) override;
	// With the prompt: -0.2 (1 - t)^2 over the first 1.5 s of menu time; else 0.
	void OverrideTitleYOffset(float& offset) override;
	// With the prompt the menu's opacity rises over 1.5 s; once a demo started it fades faster.
	void OverrideMenuOpacity(float& opacity) override;

	// Builds the button stage (the caller deleted the widgets before); animate starts the 0.5 s switch
	// and shows the underlay at once.
	void SetUpMenu(bool animate);
	// Refreshes the prompt text when the bound input changed, or always with force; only in the prompt
	// stage.
	void SetPressStartText(bool force);
	// True once both the switch and the opening fade have run out.
	bool CanAcceptInput() const;
	// The Yes of the new-game question (menu: the title that asked, may be null): two or more campaigns
	// open the campaign menu; one opens the character menu for it; none keeps the title and logs why.
	static void OnConfirmedNewGame(NGameMenu* menu);
	// The Yes of the exit question: the title quits when the question's close reveals it.
	static void OnConfirmedQuit(NGameMenu* menu);
	// 6s^5 - 15s^4 + 10s^3 of s clamped to [0, 1].
	static float Smootherstep(float s);

	float MenuTime = 0.0f;
	float DemoIdleTimer = 0.0f;
	bool bQuitRequested = false;
	bool bPressStartStage = false;
	// The prompt's only widget; null in the button stage (owned by the widget list).
	NOmniButton* PressStartButton = nullptr;
	NString PressStartText;
	NCachedControlString PromptControl;
	// +0.5 after the buttons replaced the prompt, -0.5 after the prompt replaced the buttons; runs to 0.
	float StageTransition = 0.0f;
	float FadeInTimer = 0.0f;
	// Owned; null when "Logo.ndd" builds nothing usable.
	NEntity* Logo = nullptr;
	bool bDemoStarted = false;
	// Whether the last draw took input (a change is logged).
	bool bWasAcceptingInput = false;

private:
	void OnAccept();
	void OnCancel();
	void OnDraw();
	// Back from the buttons to the prompt (no new fade).
	void ReturnToPrompt();
	void AddPressStartButton();
	void SetLogoVisible(bool visible);
	// A Yes/No question asking this menu back, Yes calling yes.
	void Ask(const NString& text, void (*yes)(NGameMenu*));
};
