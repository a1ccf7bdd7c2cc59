#pragma once

class NGameMenu;
class NSubroutine;

// What the intro chain asks of the game above it: the next cinematic of its intro queue, its quick
// start, a new game and its title menu. The base game installs its host with its engine hooks
// (answering with its methods of the same names); without a host each static call answers the
// default named beside it. Main thread only.
class NSplashHost
{
public:
	virtual ~NSplashHost() = default;

	// Removes and returns the front of the game's intro queue (the caller owns it), or null.
	virtual NSubroutine* GetNextSplashCinematic() = 0;
	// 2 when the game forces a quick start, else the root configuration variable "QuickStart" (0
	// or 1).
	virtual int QuickStart() = 0;
	// Starts a new game.
	virtual void OnNewGameStart() = 0;
	// A new title-screen menu built with the flag, owned by the caller, or null when the game has
	// none.
	virtual NGameMenu* GetTitleScreenMenu(bool flag) = 0;

	// The installed host (not owned), or null.
	static NSplashHost* Installed();
	// Installs host (null removes it).
	static void Install(NSplashHost* host);

	// The installed host's answers; without one: null, 0, nothing and null.
	static NSubroutine* CallGetNextSplashCinematic();
	static int CallQuickStart();
	static void CallOnNewGameStart();
	static NGameMenu* CallGetTitleScreenMenu(bool flag);
};
