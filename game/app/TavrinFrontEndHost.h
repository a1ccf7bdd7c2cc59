#pragma once

// The game's answers to the front end's menus (FrontEndHost): the fresh game's choices kept on the
// game, the save profile, the run from a slot, the title's theme and the tuner's quads.
#include "frontend/FrontEndHost.h"

class TavrinGame;

class TavrinFrontEndHost : public FrontEndHost
{
public:
	explicit TavrinFrontEndHost(TavrinGame& game) : Game(game) {}

	void ResetGame(bool full) override;
	bool OnNewGameStart() override;
	void PreSelectZeroContent() override;
	NGameMenu* GetTitleScreenMenu(bool pressStart) override;
	NString GetCampaignFile() override;
	void SetCampaignFile(const NString& file) override;
	void SetSelectedMap(const NString& map) override;
	void SetPlayerDefinitions(const NString& definition, const NString& mapDefinition) override;
	void SetPlayerDefinition(const NString& definition) override;
	NHashedString GetSaveProfile() override;
	void SetSaveProfile(const NHashedString& profile) override;
	void SetThreeSlotScreen(NSubroutine* screen) override;
	void ValidatePersistentSet(NSerialDataSet& set) override;
	void StartRunFromSlot(bool hadSave) override;
	void PlayTitleTheme() override;
	// Stops "TitleThemeTune" when it plays.
	void StopTitleTheme() override;
	void StopCutsceneTune() override;
	// Also keeps the choice in tunerShown.
	void SetTunerQuadsVisible(bool visible) override;

private:
	TavrinGame& Game;
};
