#pragma once

// What the game's frame draws over the picture: the demo-mode handle with its reset key and the play
// time.
#include "core/NString.h"

class TavrinGame;

class TavrinOverlays
{
public:
	explicit TavrinOverlays(TavrinGame& game) : Game(game) {}

	// While DemoMode is on: the game's handle at the top right in demoHashtagFont, and Ctrl+R (R went
	// down this frame) closes every menu and opens the demo idle prompt of 5.99 s without resume.
	void DrawDemoOverlay();
	// While ShowPlayTime is on and the session event entity has a PlayTimeComponent: "<caption>:
	// <seconds>" in the default font, shadowed, at (8, 4 line heights + 8); the caption is looked up
	// once per run.
	void DrawPlayTimeOverlay();
	// The handle drawn in demo mode.
	static constexpr const char* DemoHandle = "#Tavrin";
	NString playTimeCaption;
	bool playTimeCaptionPending = true;

private:
	TavrinGame& Game;
};
