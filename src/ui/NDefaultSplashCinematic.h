#pragma once

#include "ui/NTimedSubroutine.h"

// The base of the start-up cinematics (logo splashes, the game's intro). Each runs under the name
// "Intro Splash Cinematic" on the fixed game steps, skippable by one press from its first moment,
// without blocking input; a derived class sets its duration (with the time limit left at 0 the
// manager ends it in the call that starts it, so it never draws). However it ends, its Deinit
// moves the chain on: the next queued cinematic starts, or the chain leaves for a new game (forced
// quick start) or the title-screen menu.
class NDefaultSplashCinematic : public NTimedSubroutine
{
public:
	static constexpr const char* CinematicName = "Intro Splash Cinematic";

	NDefaultSplashCinematic();
	~NDefaultSplashCinematic() override;

	// The timed subroutine's: the clock restarts.
	void Init() override;
	// The timed subroutine's, then ContinueChain, whatever the flag. Derived classes call it first
	// and release their own resources afterwards.
	void Deinit(bool endedFromOutside) override;
	// The timed subroutine's (clock, skipping, the time limit).
	bool Update(float time, float dt) override;

	// Moves the intro chain on: the next queued cinematic is handed to the subroutine manager under
	// its own name and priority; without one, a forced quick start (QuickStart 2) starts a new game;
	// otherwise the title-screen menu (asked with false), when there is one, opens without its
	// fade-in. The start-up takes the same step for the chain's first entry.
	static void ContinueChain();
};

// The short pause before the first cinematic and after each one: 0.15 s of nothing, input blocked,
// never skippable.
class NIntroCinematicSpacer : public NDefaultSplashCinematic
{
public:
	NIntroCinematicSpacer();
	~NIntroCinematicSpacer() override;
};
