#pragma once

#include "components/NActorHost.h"
#include "components/NComponentGameHost.h"
#include "entity/NLogicHost.h"
#include "input/NInputHost.h"
#include "presentation/NDepthBackdropHost.h"
#include "render/NGlyphSetHost.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NDialogHost.h"
#include "ui/NMenuHost.h"
#include "ui/NSplashHost.h"
#include "ui/NSubroutineHost.h"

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

// The default menus' host. Not final: a test may answer a few calls itself and leave the rest to
// the game.
class NBaseGameDefaultMenuHost : public NDefaultMenuHost
{
public:
	explicit NBaseGameDefaultMenuHost(NBaseGame& game) : Game(game) {}

	NGameMenu* GetTitleScreenMenu(bool flag) override;
	NGameMenu* GetOptionsMenu() override;
	NGameMenu* GetGameOptionsMenu() override;
	NGameMenu* GetVideoMenu() override;
	NGameMenu* GetAudioMenu() override;
	NGameMenu* GetAccessibilityMenu() override;
	NGameMenu* GetBrightnessMenu() override;
	NGameMenu* GetAboutMenu() override;
	NGameMenu* GetTopLevelControlsMenu() override;
	NGameMenu* GetLanguageMenu() override;
	NDefaultConfirmationMenu* GetConfirmationMenu(bool hasCancel) override;
	void ResetGame(bool flag) override;
	void TerminateGameInProgress() override;
	void QuitGame() override;
	void OnTitleScreenOpened(NGameMenu* menu) override;
	void OpenURL(const NString& address) override;
	bool OnNewGameStart() override;
	NString GetAdditionalDataForReset() override;
	const char* GetProjectName() override;
	bool DrawTexturalTitle() override;
	bool DrawTextualTitle() override;
	// The game's HACK_CanAdjustPostEffects.
	bool CanAdjustPostEffects() override;
	// The game's FrameDelta.
	float GetFrameDelta() override;
	// The game's ScreenResolutions.
	void GetAvailableResolutions(NUtilVector<NMenuResolution>& list) override;
	// The configured size of the configured mode ("Video" "Fullscreen"), as the screen maths reads it.
	void GetConfiguredResolution(int32_t& width, int32_t& height) override;
	void SetAllVideoOptions(int32_t width, int32_t height, bool vsync, bool fullscreen, int32_t fxaa,
	                        int32_t tate) override;

protected:
	NBaseGame& Game;
};

// The timed subroutines' host.
class NBaseGameSubroutineHost final : public NSubroutineHost
{
public:
	explicit NBaseGameSubroutineHost(NBaseGame& game) : Game(game) {}

	NFont* GetDefaultMenuFont() override;

private:
	NBaseGame& Game;
};

// The depth backdrop's host.
class NBaseGameDepthBackdropHost final : public NDepthBackdropHost
{
public:
	explicit NBaseGameDepthBackdropHost(NBaseGame& game) : Game(game) {}

	NRenderableInterface* GetNewDepthBackdropRenderable() override;
	NMaterialInterface* GetNewDepthBackdropMaterial() override;
	NHashedString GetDefaultBackdropGroupName() override;

private:
	NBaseGame& Game;
};

// The intro chain's host.
class NBaseGameSplashHost final : public NSplashHost
{
public:
	explicit NBaseGameSplashHost(NBaseGame& game) : Game(game) {}

	NSubroutine* GetNextSplashCinematic() override;
	int QuickStart() override;
	// The game's OnNewGameStart, whose answer the chain does not ask.
	void OnNewGameStart() override;
	NGameMenu* GetTitleScreenMenu(bool flag) override;

private:
	NBaseGame& Game;
};

// The actor components' host.
class NBaseGameActorHost final : public NActorHost
{
public:
	explicit NBaseGameActorHost(NBaseGame& game) : Game(game) {}

	void GameDoCheckpoint(NHandle checkpoint, NHandle other, const NString& hint) override;
	// The game's persistent entity of that name, looked up without inserting, or null.
	NEntity* FindNamedEntity(const NHashedString& name) override;
	uint32_t GetFixedTimeSeed() override;
	NString ResolveSource(const NString& source) override;

private:
	NBaseGame& Game;
};

// The components' host.
class NBaseGameComponentHost final : public NComponentGameHost
{
public:
	explicit NBaseGameComponentHost(NBaseGame& game) : Game(game) {}

	NCamera* GetDefaultCameraForComponents() override;
	// Pushes the entity onto the game's DynamicEntities.
	void AddDynamicEntity(NEntity* entity) override;
	// Erases the entity's first entry from the game's DynamicEntities.
	void RemoveDynamicEntity(NEntity* entity) override;
	NFont* GetDefaultInGameFont() override;
	// Whether the game's effective fixed step is valid (GetEffFixedGameDeltaTime).
	bool IsFixedGameStep() override;
	// The renderer's RenderWidth, RenderHeight and current viewport.
	void GetRenderSurface(float& width, float& height, float& viewportWidth, float& viewportHeight) override;

private:
	NBaseGame& Game;
};

// The logic's host.
class NBaseGameLogicHost final : public NLogicHost
{
public:
	explicit NBaseGameLogicHost(NBaseGame& game) : Game(game) {}

	NHandle GetPlayerHandle() override;
	NHandle GetPlayerProxyHandle() override;
	NHandle GetWorldHandle() override;
	void CheckAchievements(const NString& text) override;
	void UnlockAchievement(NHashedString name) override;

private:
	NBaseGame& Game;
};

// The glyph sets' host: the input handler's replacement of controller families.
class NBaseGameGlyphSetHost final : public NGlyphSetHost
{
public:
	// The input handler's OverrideGlyphSetName while there is an input handler.
	void OverrideInputGlyphSetName(NHashedString& name) override;
};
