#pragma once

// A recording fake of the game (TavrinGameServices) for the game's tests: it installs itself while it
// lives, answers from its public members (null, 0 and false until a test sets them) and writes every
// step and request into Calls, in order, as text ("CompileRoom 2,1 early"). A test derives from it to
// answer a step its own way.
#include "base/tests/FakeGameHost.h"
#include "procgen/TavrinProcGen.h"
#include "world/TavrinGameServices.h"
#include "world/WorldComponent.h"

#include <set>
#include <string>
#include <vector>

class FakeGameServices : public FakeGameHost, public TavrinGameServices
{
public:
	FakeGameServices() { InstallServices(); }
	~FakeGameServices() override { RemoveServices(); }

	// ---- The commit's steps: recorded; the generator's run the copy generator unless bGenerate is off ----
	void ClearDynamicEntities() override { Calls.push_back("ClearDynamicEntities"); }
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
	void PrimaryRoomLoad(const NString& map, NPoint room, NHashedString, LoadFlags) override
	{
		Calls.push_back("PrimaryRoomLoad " + Text(map) + " " + std::to_string(room.x) + "," + std::to_string(room.y));
	}
	void CreatePendingEntities(bool earlyPass) override
	{
		Calls.push_back(earlyPass ? "CreatePendingEntities early" : "CreatePendingEntities");
	}

	// ---- The world and the session: the members below ----
	TavrinWorld* GetWorld() override { return World; }
	WorldComponent* GetWorldComponent() override { return Component; }
	NString GetCampaignPrefix() override { return CampaignPrefix; }
	const NUtilVector<NDefFileNode>* GetCampaignMaps() override { return CampaignMaps; }
	float GetGameTime() override { return GameTime; }
	float GetTimeDilation() override { return TimeDilation; }
	NCamera* GetSpriteCamera() override { return SpriteCamera; }
	NCamera* GetWorldCamera() override { return WorldCamera; }
	NEntity* GetPlayer() override { return Player; }
	const NUtilVector<NEntity*>* GetDynamicEntities() override { return DynamicEntities; }
	NUtilVector<NHandle>* GetStartList() override { return StartList; }

	// ---- Requests: recorded ----
	void OnBlockDestroyed(const NVec2& centre, uint8_t type) override
	{
		Blocks.push_back({centre, type});
		Calls.push_back("OnBlockDestroyed " + std::to_string(type));
	}
	void RebuildBackgroundLayer() override { Calls.push_back("RebuildBackgroundLayer"); }
	void OnPaletteDataCleared() override { Calls.push_back("OnPaletteDataCleared"); }
	void PlayTune(const NString& file, NHashedString name, int32_t usage) override
	{
		Calls.push_back("PlayTune " + Text(file) + " " + Text(name) + " " + std::to_string(usage));
	}
	void EndCycleMeshes() override { Calls.push_back("EndCycleMeshes"); }
	void StopSynthTune(NHashedString name) override { Calls.push_back("StopSynthTune " + Text(name)); }

	NString ResolveSource(const NString& name) override { return FakeGameHost::ResolveSource(name); }
	void AddDynamicEntity(NEntity* entity) override { FakeGameHost::AddDynamicEntity(entity); }
	using FakeGameHost::Count;
	using FakeGameHost::Text;

	const NUtilVector<NDefFileNode>* CampaignMaps = nullptr;
	// Whether the generator's steps run the level generator after recording.
	bool bGenerate = true;

	std::vector<std::pair<NVec2, int>> Blocks;
};
