#pragma once

// The game: the one application object, on the framework's life cycle. It adds the game's packs, its
// version, its callback tables, its menus and its constant answers to the engine's.
#include "app/NBaseGame.h"
#include "core/NHandle.h"
#include "core/NString.h"
#include "world/TavrinWorld.h"

class NCamera;
class NEntity;
class NGameMenu;

class TavrinGame : public NBaseGame
{
public:
	TavrinGame();
	~TavrinGame() override;

	// The game object, made on first use: every part of the game reaches it through here.
	static TavrinGame* GetInstance()
	{
		if (NCore::Instance == nullptr)
			new TavrinGame();
		return static_cast<TavrinGame*>(NCore::Instance);
	}

	// Joins the game's callback tables and damage modifier behind the engine's defaults.
	static void AddGameCallbacks();

	const char* GetLocalAppDataPathName() override { return "Varnholt Selvane"; }
	void DebuggerHook() override {}

	void preinit() override;
	void init() override;
	void postinit() override;
	int deinit() override;
	void addStreamSources() override;
	void CreateRenderPasses() override;

	const char* GetSplashScreenFileName() override { return "splash.bmp"; }
	const char* GetLanguageListFileName() override { return "Tavrin Language List.ini"; }
	const char* GetProjectName() override { return "Varnholt Selvane"; }
	const char* GetProjectVersion() override;
	int GetProjectChangelist() override;

	void ResetGame(bool b) override { NBaseGame::ResetGame(b); }
	void InitGame(bool b) override { NBaseGame::InitGame(b); }
	void OnPauseGame(bool paused) override { NBaseGame::OnPauseGame(paused); }
	void OnSetScreenRes() override { SetViewports(); }

	NCamera* GetDefaultCameraForComponents() override { return spriteCamera; }
	float GetDefaultCameraFOV() override { return 15.0f; }
	NVec4 GetDefaultBackgroundColor() override { return NVec4(0.0f, 0.0f, 0.0f, 1.0f); }
	bool GetDefaultHighPerfMode() override { return true; }
	int GetZephrinID() override { return 4; }
	void* GetAppIcon() override { return nullptr; }
	bool AllowConsoleInDemoMode() override { return true; }
	bool DrawTextualTitle() override { return false; }
	bool DrawTexturalTitle() override { return false; }
	const char* GetDefaultTitleScreenTextureFilename() override { return "title_text.dds"; }
	const char* GetDefaultCalibrationTextureFilename() override { return "calibration.dds"; }
	float GetDefaultMainVolume() override { return 0.7f; }
	float GetDefaultBGMVolume() override { return 0.4f; }
	float GetDefaultSFXVolume() override { return 0.7f; }
	NHashedString GetSpriteRenderableGroupName() override { return NHashedString("World Sprites Group"); }

	NGameMenu* GetTitleScreenMenu(bool flag) override;
	NGameMenu* GetOptionsMenu() override;
	NGameMenu* GetAudioMenu() override;
	NGameMenu* GetGameOptionsMenu() override;

	NHandle GetPlayerHandle() override;
	NHandle GetPlayerProxyHandle() override { return NHandle(); }
	NHandle GetWorldHandle() override;

	// Made by the game's start-up and assets (null until then).
	NCamera* spriteCamera = nullptr;
	NCamera* worldCamera = nullptr;
	NEntity* playerEntity = nullptr;
	NEntity* worldEntity = nullptr;
	bool compositeParity = false;
	bool tunerShown = false;
	bool introFinished = false;
	bool endingMusicHeld = false;
	bool seedRerollPending = false;
	bool seedRerollArgument = false;
	// The save profile through which every save of the game is addressed.
	NHashedString saveProfile;
	TavrinWorld world;
	NString campaignFile;
	NString selectedMap;
	NString playerKernelFile;
	NString mapPlayerKernelFile;
	NString campaignPrefix;
	NString kernelPrefix;

	// The process's exit code: 1 when no window could be made (nothing can be shown or played).
	int ExitCode = 0;

	// The assets of the game: made at the end of init, released at the start of deinit.
	void CreateAssets() {}
	void DeleteAssets() {}
};
