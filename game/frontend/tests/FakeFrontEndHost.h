/*
 * Stands in for the front end so a test can read which requests the code under test made. The
 * setters for the campaign file and the save profile record the call and also store the value, so
 * the matching getter returns what was last set; a test can also write those members directly. The
 * getters and SetThreeSlotScreen leave no entry.
 */
#pragma once

// A recording fake of the front end's host (FrontEndHost): it installs itself while it lives, answers
// from its public members and writes the requests into the shared fake's Calls, in order.
#include <string>

#include "base/tests/FakeGameHost.h"
#include "frontend/FrontEndHost.h"

class FakeFrontEndHost : public FrontEndHost
{
public:
	// Only a reference to the game fake is kept, so that fake must be built first and outlive this
	// one, as when a fixture declares it above this member.
	explicit FakeFrontEndHost(FakeGameHost& game) : Game(game) { FrontEndHost::Install(this); }
	~FakeFrontEndHost() override { FrontEndHost::Remove(this); }
	// A copy would never have been installed, yet its destructor would still call Remove.
	FakeFrontEndHost(const FakeFrontEndHost&) = delete;
	FakeFrontEndHost& operator=(const FakeFrontEndHost&) = delete;

	// The flag is part of the recorded text, so an exact match has to name it: "ResetGame true",
	// not "ResetGame".
	void ResetGame(bool full) override { Record(full ? "ResetGame true" : "ResetGame false"); }
	bool OnNewGameStart() override
	{
		Record("OnNewGameStart");
		return false;
	}
	void PreSelectZeroContent() override { Record("PreSelectZeroContent"); }
	NGameMenu* GetTitleScreenMenu(bool pressStart) override
	{
		Record(pressStart ? "GetTitleScreenMenu true" : "GetTitleScreenMenu false");
		return nullptr;
	}
	NString GetCampaignFile() override { return CampaignFile; }
	void SetCampaignFile(const NString& file) override
	{
		Record("SetCampaignFile " + FakeGameHost::Text(file));
		CampaignFile = file;
	}
	void SetSelectedMap(const NString& map) override { Record("SetSelectedMap " + FakeGameHost::Text(map)); }
	void SetPlayerDefinitions(const NString& definition, const NString& mapDefinition) override
	{
		Record("SetPlayerDefinitions " + FakeGameHost::Text(definition) + " " + FakeGameHost::Text(mapDefinition));
	}
	void SetPlayerDefinition(const NString& definition) override
	{
		Record("SetPlayerDefinition " + FakeGameHost::Text(definition));
	}
	NHashedString GetSaveProfile() override { return SaveProfile; }
	void SetSaveProfile(const NHashedString& profile) override
	{
		Record("SetSaveProfile " + FakeGameHost::Text(profile));
		SaveProfile = profile;
	}
	// Keeps the pointer without owning it; nothing here deletes the screen.
	void SetThreeSlotScreen(NSubroutine* screen) override { ThreeSlotScreen = screen; }
	void ValidatePersistentSet(NSerialDataSet&) override { Record("ValidatePersistentSet"); }
	void StartRunFromSlot(bool hadSave) override
	{
		Record(hadSave ? "StartRunFromSlot true" : "StartRunFromSlot false");
	}
	void PlayTitleTheme() override { Record("PlayTitleTheme"); }
	void StopTitleTheme() override { Record("StopTitleTheme"); }
	void StopCutsceneTune() override { Record("StopCutsceneTune"); }
	void SetTunerQuadsVisible(bool visible) override
	{
		Record(visible ? "SetTunerQuadsVisible true" : "SetTunerQuadsVisible false");
	}

	NString CampaignFile;
	NHashedString SaveProfile;
	NSubroutine* ThreeSlotScreen = nullptr;

private:
	// Appends to the same list as the game fake, so one sequence shows the order across both, and
	// clearing it drops the entries of both.
	void Record(const std::string& call) { Game.Calls.push_back(call); }
	FakeGameHost& Game;
};
