#pragma once

// A recording fake of the world's host (WorldHost) on the shared fake (FakeGameHost) for the world's
// tests: it installs itself while it lives, answers from its public members (null, 0 and false until a
// test sets them) and writes every step and request into Calls, in order, as text ("CompileRoom 2,1
// early"). The generator's steps are only recorded (the fake that runs the copy generator is
// game/procgen/tests/FakeWorldHost.h, built on this one); the player's arrival at a checkpoint is kept
// in Arrivals, not in Calls, and answers whether the game has a player. A test derives from it to
// answer a step its own way.
#include "base/tests/FakeGameHost.h"
#include "world/WorldHost.h"
#include "world/WorldComponent.h"

#include <string>
#include <vector>

class FakeWorldOnlyHost : public FakeGameHost, public WorldHost
{
public:
	FakeWorldOnlyHost() { WorldHost::Install(this); }
	~FakeWorldOnlyHost() override { WorldHost::Remove(this); }

	// ---- The commit's steps: recorded ----
	void SelectCampaign(const NString& campaign) override { Calls.push_back("SelectCampaign " + Text(campaign)); }
	bool LoadMap(const NString& map) override
	{
		Calls.push_back("LoadMap " + Text(map));
		return true;
	}
	void ProcGenSession(NUtilVector<ProcGenDetails>&, ProcGenStats*, ProcGenEditorHints* hints) override
	{
		Calls.push_back(hints != nullptr ? "ProcGenSession hints" : "ProcGenSession");
	}
	void ProcGenMap(ProcGenDetails& record, ProcGenStats*, ProcGenEditorHints*) override
	{
		Calls.push_back("ProcGenMap " +
		                std::string(record.mapName.getString() != nullptr ? record.mapName.getString() : ""));
	}
	// The generator's choice: the member below, not recorded.
	bool UsesCopyGenerator() override { return bCopyGenerator; }
	void UseCopyGenerator(bool copy) override { bCopyGenerator = copy; }
	bool CompileRoom(NPoint room, bool earlyPass) override
	{
		Calls.push_back("CompileRoom " + std::to_string(room.x) + "," + std::to_string(room.y) +
		                (earlyPass ? " early" : ""));
		return true;
	}
	void CreatePendingEntities(bool earlyPass) override
	{
		Calls.push_back(earlyPass ? "CreatePendingEntities early" : "CreatePendingEntities");
	}
	bool PlacePlayerAtCheckpoint(NHandle checkpoint) override
	{
		Arrivals.push_back(checkpoint);
		return Player != nullptr;
	}

	// ---- The campaign: the prefix is FakeGameHost's member ----
	NString GetCampaignPrefix() override { return CampaignPrefix; }
	// ---- The generator's stream: none here ----
	NMersenne* GetGenerationStream() override { return nullptr; }

	// ---- Requests: recorded ----
	void OnBlockDestroyed(const NVec2& centre, uint8_t type) override
	{
		Blocks.push_back({centre, type});
		Calls.push_back("OnBlockDestroyed " + std::to_string(type));
	}
	void RebuildBackgroundLayer() override { Calls.push_back("RebuildBackgroundLayer"); }
	void OnPaletteDataCleared() override { Calls.push_back("OnPaletteDataCleared"); }
	void EndCycleMeshes() override { Calls.push_back("EndCycleMeshes"); }

	using FakeGameHost::Text;

	bool bCopyGenerator = false;
	std::vector<std::pair<NVec2, int>> Blocks;
	// The checkpoint of every arrival asked for, in order.
	std::vector<NHandle> Arrivals;
};
