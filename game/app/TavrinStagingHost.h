#pragma once

// The game's answers to its sequences (StagingHost): the fresh game's and the room change's steps of
// the game, the staging cards' texts and HUD suppression, the dilation factors, the default save of
// the current profile and the ending's hold on the music.
#include "sequences/StagingHost.h"

class TavrinGame;

class TavrinStagingHost : public StagingHost
{
public:
	explicit TavrinStagingHost(TavrinGame& game) : Game(game) {}

	void PreSelectZeroContent() override;
	void ResetGame(bool full) override;
	bool OnNewGameStart() override;
	void PlanAttractSession() override;
	void DestroyPlayer() override;
	void DestroySessionEntities() override;
	// Holds the pause menu closed for the frame (bSuppressPauseMenu).
	void SuppressPauseMenuThisFrame() override;
	NGameMenu* GetTitleScreenMenu(bool pressStart) override;
	void PostIntro() override;
	void PrimaryRoomLoad(const NString& map, NPoint room, NHashedString entry, LoadFlags flags) override;
	void CreatePendingEntities(bool earlyPass) override;
	void EndCycleMeshes() override;
	NEntity* GetSessionEventEntity() override;
	NEntity* GetGroupManager() override;
	// The text the map load filled for key (TavrinGame::LevelTitleKeys), empty for another key.
	NString GetLevelTitleText(NHashedString key) override;
	// The player's HUDComponent's set (nothing without one).
	void SetHUDSuppression(NHashedString reason, bool on) override;
	void SetStagingSuppression(bool suppressed) override;
	void SetTimeDilationFactor(NHashedString name, float factor) override;
	// The configuration callback of the camera effects.
	void RefreshCameraEffects() override;
	// The "defaultsave" of the game's saveProfile.
	bool WriteDefaultSave() override;
	bool IsSynthTunePlaying(NHashedString name) override;
	// Sets endingMusicHeld, which the title screen the ending opens releases.
	void HoldEndingMusic() override;

private:
	TavrinGame& Game;
};
