#pragma once

// A recording fake of the sequences' host (StagingHost): it installs itself while it lives, answers
// from its public members and writes the steps and requests into the shared fake's Calls, in order.
#include <map>
#include <set>
#include <string>

#include "base/tests/FakeGameHost.h"
#include "sequences/StagingHost.h"
#include "world/WorldComponent.h"

class FakeStagingHost : public StagingHost
{
public:
	explicit FakeStagingHost(FakeGameHost& game) : Game(game) { StagingHost::Install(this); }
	~FakeStagingHost() override { StagingHost::Remove(this); }
	FakeStagingHost(const FakeStagingHost&) = delete;
	FakeStagingHost& operator=(const FakeStagingHost&) = delete;

	void PreSelectZeroContent() override { Record("PreSelectZeroContent"); }
	void ResetGame(bool full) override { Record(full ? "ResetGame true" : "ResetGame false"); }
	bool OnNewGameStart() override
	{
		Record("OnNewGameStart");
		return false;
	}
	void PlanAttractSession() override { Record("PlanAttractSession"); }
	void DestroyPlayer() override { Record("DestroyPlayer"); }
	void DestroySessionEntities() override { Record("DestroySessionEntities"); }
	void SuppressPauseMenuThisFrame() override { Record("SuppressPauseMenuThisFrame"); }
	NGameMenu* GetTitleScreenMenu(bool pressStart) override
	{
		Record(pressStart ? "GetTitleScreenMenu true" : "GetTitleScreenMenu false");
		return nullptr;
	}
	void PostIntro() override { Record("PostIntro"); }
	void PrimaryRoomLoad(const NString& map, NPoint room, NHashedString, LoadFlags) override
	{
		Record("PrimaryRoomLoad " + FakeGameHost::Text(map) + " " + std::to_string(room.x) + "," +
		       std::to_string(room.y));
	}
	void CreatePendingEntities(bool earlyPass) override
	{
		Record(earlyPass ? "CreatePendingEntities early" : "CreatePendingEntities");
	}
	void EndCycleMeshes() override { Record("EndCycleMeshes"); }
	NEntity* GetSessionEventEntity() override { return SessionEventEntity; }
	NEntity* GetGroupManager() override { return GroupManager; }
	NString GetLevelTitleText(NHashedString key) override
	{
		const auto text = LevelTitleTexts.find(FakeGameHost::Text(key));
		return text != LevelTitleTexts.end() ? NString(text->second.c_str()) : NString();
	}
	void SetHUDSuppression(NHashedString reason, bool on) override
	{
		Record("SetHUDSuppression " + FakeGameHost::Text(reason) + (on ? " on" : " off"));
		if (on)
			HUDSuppression.insert(FakeGameHost::Text(reason));
		else
			HUDSuppression.erase(FakeGameHost::Text(reason));
	}
	void SetStagingSuppression(bool suppressed) override
	{
		Record(suppressed ? "SetStagingSuppression on" : "SetStagingSuppression off");
		if (suppressed)
			HUDSuppression.insert("StagingSuppression");
		else
			HUDSuppression.erase("StagingSuppression");
	}
	void SetTimeDilationFactor(NHashedString name, float factor) override
	{
		Record("SetTimeDilationFactor " + FakeGameHost::Text(name) + " " + std::to_string(factor));
		DilationFactors[FakeGameHost::Text(name)] = factor;
	}
	void RefreshCameraEffects() override { Record("RefreshCameraEffects"); }
	bool WriteDefaultSave() override
	{
		Record("WriteDefaultSave");
		return false;
	}
	bool IsSynthTunePlaying(NHashedString name) override { return PlayingTunes.count(FakeGameHost::Text(name)) != 0; }
	void HoldEndingMusic() override { Record("HoldEndingMusic"); }

	NEntity* SessionEventEntity = nullptr;
	NEntity* GroupManager = nullptr;
	std::set<std::string> PlayingTunes;
	// The level-title texts by key ("NameHeader", "Name", …); an absent key answers empty.
	std::map<std::string, std::string> LevelTitleTexts;
	// The player's HUD suppression set as the requests left it.
	std::set<std::string> HUDSuppression;
	// The time-dilation factors by name as the requests left them.
	std::map<std::string, float> DilationFactors;

	// The game's time dilation: the product of the factors set (1 without any).
	float Dilation() const
	{
		float product = 1.0f;
		for (const auto& factor : DilationFactors)
			product *= factor.second;
		return product;
	}

private:
	void Record(const std::string& call) { Game.Calls.push_back(call); }
	FakeGameHost& Game;
};
