#pragma once

#include "input/NInputHost.h"

class NBaseGame;

// The base game's answers to the lower layers' hosts: each method forwards to the game's method of
// the same name (or reads the game's field of that meaning). The game owns one of each and installs
// it with its engine hooks (InstallEngineHooks), removing it with them and when it dies.

// The input layer's host.
class NBaseGameInputHost final : public NInputHost
{
public:
	explicit NBaseGameInputHost(NBaseGame& game) : Game(game) {}

	void SetUpDefaultControlBindings() override;
	void OnPrimaryDeviceChanged(EHighLevelDevice previous, EHighLevelDevice current) override;
	bool GamePaused() override;
	// With "DemoMode" on: "DemoModeHLD" when above 0, else 0; 0 with demo mode off.
	int DemoModeDevice() override;

private:
	NBaseGame& Game;
};
