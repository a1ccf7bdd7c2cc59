#pragma once

#include "input/NInputHost.h"
#include "ui/NDialogHost.h"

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

// The dialog box's and popups' host.
class NBaseGameDialogHost final : public NDialogHost
{
public:
	explicit NBaseGameDialogHost(NBaseGame& game) : Game(game) {}

	NFont* GetDefaultInGameFont() override;
	NFont* GetDefaultFont() override;
	NString ResolveLocSource(const char* name, NHashedString section, NHashedString key) override;
	void PlayDialogAudio(int32_t cue) override;
	// Stores the factor in the game's TimeDilationFactors.
	void SetTimeDilationFactor(NHashedString name, float factor) override;
	// The game's persistent entity of that name, or null.
	NEntity* GetNamedEntity(NHashedString name) override;
	// The game's FrameDelta.
	float GetEngineFrameTime() override;
	// The game's RenderWidth and RenderHeight.
	void GetScreenSize(int32_t& width, int32_t& height) override;

private:
	NBaseGame& Game;
};
