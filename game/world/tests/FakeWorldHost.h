#pragma once

// A recording fake of the world's host (WorldHost) on the shared fake (FakeGameHost) for the game's
// tests: it installs itself while it lives, answers from its public members (null, 0 and false until a
// test sets them) and writes every step and request into Calls, in order, as text ("CompileRoom 2,1
// early"). The commit's generator steps run the copy generator, which asks the generation's host: the
// fake answers that host's four questions too (one LoadMap and one prefix serve both). A test derives
// from it to answer a step its own way.
#include "base/tests/FakeGameHost.h"
#include "procgen/TavrinProcGen.h"
#include "procgen/GenerationHost.h"
#include "world/WorldHost.h"
#include "world/WorldComponent.h"

#include <set>
#include <string>
#include <vector>

class FakeWorldHost : public FakeGameHost, public WorldHost, public GenerationHost
{
public:
	FakeWorldHost()
	{
		WorldHost::Install(this);
		GenerationHost::Install(this);
	}
	~FakeWorldHost() override
	{
		WorldHost::Remove(this);
		GenerationHost::Remove(this);
	}

	// ---- The commit's steps: recorded; the generator's run the copy generator unless bGenerate is off ----
	void SelectCampaign(const NString& campaign) override { Calls.push_back("SelectCampaign " + Text(campaign)); }
	bool LoadMap(const NString& map) override
	{
		Calls.push_back("LoadMap " + Text(map));
		return true;
	}
	void ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		Calls.push_back(hints != nullptr ? "ProcGenSession hints" : "ProcGenSession");
		if (bGenerate)
			TavrinProcGen::CopySession(session, stats, hints);
	}
	void ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		Calls.push_back("ProcGenMap " +
		                std::string(record.mapName.getString() != nullptr ? record.mapName.getString() : ""));
		if (bGenerate)
			TavrinProcGen::CopyMap(record, stats, hints);
	}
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

	// ---- The campaign and the generation stream: the members below (the prefix: FakeGameHost's) ----
	NString GetCampaignPrefix() override { return CampaignPrefix; }
	const NUtilVector<NDefFileNode>* GetCampaignMaps() override { return CampaignMaps; }
	NMersenne* GetGenerationStream() override { return GenerationStream; }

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

	const NUtilVector<NDefFileNode>* CampaignMaps = nullptr;
	NMersenne* GenerationStream = nullptr;
	// Whether the generator's steps run the level generator after recording.
	bool bGenerate = true;

	std::vector<std::pair<NVec2, int>> Blocks;
};
