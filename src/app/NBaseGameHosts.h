#pragma once

#include "input/NInputHost.h"
#include "ui/NDialogHost.h"
#include "ui/NMenuHost.h"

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

// The menu framework's host.
class NBaseGameMenuHost final : public NMenuHost
{
public:
	explicit NBaseGameMenuHost(NBaseGame& game) : Game(game) {}

	// The game's EngineTime.
	float GetEngineTime() override;
	void PauseGame(bool paused) override;
	bool GamePaused() override;
	// Whether the game's console is open.
	bool IsConsoleOpen() override;
	// The game's GetGameMousePos, not normalized.
	NVec2 GetGameMousePos() override;
	// The game's safe-area offset and canvas units per pixel.
	void GetMenuTransform(NVec2& offset, NVec2& scale) override;
	NFont* GetDefaultMenuFont() override;
	bool GameWantsMenuUnderlays() override;
	NMaterialInterface* GetMeshUnderlayMaterial() override;
	NHashedString GetMenuBackdropGroupName() override;
	NHashedString GetMenuUnderlayGroupName() override;
	// The game's stack of text receivers (AddQeskTextInterface, RemoveQeskTextInterface).
	void AddTextInput(NTextEntryBackend* backend) override;
	void RemoveTextInput(NTextEntryBackend* backend) override;

private:
	NBaseGame& Game;
};
