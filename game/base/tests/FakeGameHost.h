#pragma once

// A recording fake of what every area asks of the game (GameHost) for the game's tests: it installs
// itself while it lives, answers from its public members (null, 0 and false until a test sets them) and
// writes every request into Calls, in order, as text ("PlayTune a.nm2 Song 1"). The fakes of the areas'
// hosts (FakeStagingHost, …) write into the same Calls, so a test sees the order across hosts.
#include <string>
#include <vector>

#include "base/GameHost.h"
#include "data/NStreamMgr.h"

class FakeGameHost : public GameHost
{
public:
	FakeGameHost() { GameHost::Install(this); }
	~FakeGameHost() override { GameHost::Remove(this); }
	FakeGameHost(const FakeGameHost&) = delete;
	FakeGameHost& operator=(const FakeGameHost&) = delete;

	TavrinWorld* GetWorld() override { return World; }
	WorldComponent* GetWorldComponent() override { return Component; }
	NEntity* GetPlayer() override { return Player; }
	float GetGameTime() override { return GameTime; }
	float GetTimeDilation() override { return TimeDilation; }
	NCamera* GetSpriteCamera() override { return SpriteCamera; }
	NCamera* GetWorldCamera() override { return WorldCamera; }
	const NUtilVector<NEntity*>* GetDynamicEntities() override { return DynamicEntities; }
	// Kept in Added, not recorded.
	void AddDynamicEntity(NEntity* entity) override { Added.push_back(entity); }
	void ClearDynamicEntities() override { Calls.push_back("ClearDynamicEntities"); }
	NUtilVector<NHandle>* GetStartList() override { return StartList; }
	void PlayTune(const NString& file, NHashedString name, int32_t usage) override
	{
		Calls.push_back("PlayTune " + Text(file) + " " + Text(name) + " " + std::to_string(usage));
	}
	void StopSynthTune(NHashedString name) override { Calls.push_back("StopSynthTune " + Text(name)); }
	// The first of name and CampaignPrefix + name that a stream source holds; empty when none does.
	NString ResolveSource(const NString& name) override
	{
		const NString candidates[] = {name, CampaignPrefix + name};
		for (const NString& candidate : candidates)
			if (NStreamMgr::GetInstance()->FileExistsS(candidate.getString(), 3))
				return candidate;
		return NString();
	}

	// Empty (a test derives to answer texts).
	NString ResolveLocSource(const char*, NHashedString, NHashedString) override { return NString(""); }

	// How many times a call was recorded.
	int Count(const std::string& call) const
	{
		int n = 0;
		for (const std::string& c : Calls)
			n += c == call ? 1 : 0;
		return n;
	}

	static std::string Text(const NString& text) { return text.getString() != nullptr ? text.getString() : ""; }
	static std::string Text(const NHashedString& name) { return name.getString() != nullptr ? name.getString() : ""; }

	TavrinWorld* World = nullptr;
	WorldComponent* Component = nullptr;
	NEntity* Player = nullptr;
	float GameTime = 0.0f;
	float TimeDilation = 1.0f;
	NCamera* SpriteCamera = nullptr;
	NCamera* WorldCamera = nullptr;
	const NUtilVector<NEntity*>* DynamicEntities = nullptr;
	NUtilVector<NHandle>* StartList = nullptr;
	// The campaign's prefix, which ResolveSource (and the world's and generation's fakes) answer with.
	NString CampaignPrefix;

	std::vector<std::string> Calls;
	std::vector<NEntity*> Added;
};
