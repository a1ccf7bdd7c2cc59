#pragma once

#include "core/NTickable.h"
#include "ui/NGameMenu.h"

class NMenuLabel;

// The demo-mode idle prompt: a countdown that, run out, resets the game and opens the title screen.
// With its resume button ("Resume", shown unless noResume) accept closes every menu and play goes on;
// cancel does the same unless noResume blocked it. Opened with NMenuMgr::OpenMenu, which owns it.
class DemoIdleMenu : public NGameMenu, public NTickableEngine
{
public:
	// Seconds at or below 0 count down from 15.99. The widgets use the game's menu font and the texts
	// of "TavrinMenus", section "DemoIdleMenu".
	DemoIdleMenu(bool noResume, float seconds);
	~DemoIdleMenu() override = default;

	// The base's reaction, then: cancel (unless blocked) and accept on "Resume" close every menu; the
	// draw sets the countdown text.
	void Handle(const EMenuMessage& message, void* data) override;
	// With the engine group's bit in mask the remaining time falls by dt (also while paused).
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Once the time has run out: the game is reset, every menu closes and the title screen opens.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// The countdown text for a remaining time: format (the "Countdown" string) with the whole seconds
	// left, truncated toward zero. A format with any conversion but one "%d" is shown as it is.
	static NString CountdownText(const NString& format, float remaining);

	float RemainingTime = 15.99f;
	// Owned by the menu as one of its widgets.
	NMenuLabel* CountdownLabel = nullptr;
	// Set once the run-out has reset the game, so it happens once however long the close takes.
	bool bExpired = false;
};
