#pragma once

#include "ui/NSplashHost.h"

// The intro chain's host for the splash tests, installed for its lifetime: counts in steps each time
// the chain asks for its next cinematic and answers none; no quick start, no new game, no title menu.
class ChainCountingSplashHost final : public NSplashHost
{
public:
	explicit ChainCountingSplashHost(int& steps) : Steps(steps) { Install(this); }
	~ChainCountingSplashHost() override
	{
		if (Installed() == this)
			Install(nullptr);
	}
	ChainCountingSplashHost(const ChainCountingSplashHost&) = delete;
	ChainCountingSplashHost& operator=(const ChainCountingSplashHost&) = delete;

	NSubroutine* GetNextSplashCinematic() override
	{
		++Steps;
		return nullptr;
	}
	int QuickStart() override { return 0; }
	void OnNewGameStart() override {}
	NGameMenu* GetTitleScreenMenu(bool) override { return nullptr; }

private:
	int& Steps;
};
