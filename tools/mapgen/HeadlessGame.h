#pragma once

// The game's seam without the game, for mapgen and the benchmarks: session planning and map generation of
// a campaign read through the stream manager, on the device-free campaign loader.
#include "base/GameHost.h"
#include "core/NMersenne.h"
#include "data/NStreamMgr.h"
#include "procgen/TavrinProcGen.h"
#include "world/CampaignLoader.h"
#include "procgen/GenerationHost.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"
#include "world/WorldHost.h"

// The game's hosts as the generator needs them (GameHost, WorldHost, GenerationHost): the world, the
// campaign's lists and prefixes, map loads through the device-free loader and the generation stream.
// Everything else answers as an empty game.
class HeadlessGame : public GameHost, public WorldHost, public GenerationHost
{
public:
	HeadlessGame()
	{
		GameHost::Install(this);
		WorldHost::Install(this);
		GenerationHost::Install(this);
	}
	~HeadlessGame() override
	{
		GameHost::Remove(this);
		WorldHost::Remove(this);
		GenerationHost::Remove(this);
	}
	// Makes this the game the generator asks (another HeadlessGame may have installed itself since).
	void MakeCurrent()
	{
		GameHost::Install(this);
		WorldHost::Install(this);
		GenerationHost::Install(this);
	}

	void ClearDynamicEntities() override {}
	void SelectCampaign(const NString& campaign) override { Loader.Select(campaign); }
	bool LoadMap(const NString& map) override { return Loader.LoadMap(World, map); }
	void ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		Generator.ProcGenSession(session, stats, hints);
	}
	void ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		Generator.ProcGenMap(record, stats, hints);
	}
	// The level generator only: a choice of the copy generator is not taken.
	bool UsesCopyGenerator() override { return false; }
	void UseCopyGenerator(bool) override {}
	bool CompileRoom(NPoint, bool) override { return false; }
	void CreatePendingEntities(bool) override {}
	bool PlacePlayerAtCheckpoint(NHandle) override { return false; }
	TavrinWorld* GetWorld() override { return &World; }
	WorldComponent* GetWorldComponent() override { return nullptr; }
	NString GetCampaignPrefix() override { return Loader.CampaignPrefix; }
	const NUtilVector<NDefFileNode>* GetCampaignMaps() override { return &Loader.Maps; }
	float GetGameTime() override { return 0.0f; }
	float GetTimeDilation() override { return 1.0f; }
	void PlayTune(const NString&, NHashedString, int32_t) override {}
	void StopSynthTune(NHashedString) override {}
	void AddDynamicEntity(NEntity*) override {}
	NCamera* GetSpriteCamera() override { return nullptr; }
	NCamera* GetWorldCamera() override { return nullptr; }
	NEntity* GetPlayer() override { return nullptr; }
	const NUtilVector<NEntity*>* GetDynamicEntities() override { return nullptr; }
	NUtilVector<NHandle>* GetStartList() override { return nullptr; }
	void OnBlockDestroyed(const NVec2&, uint8_t) override {}
	void RebuildBackgroundLayer() override {}
	void OnPaletteDataCleared() override {}
	void EndCycleMeshes() override {}
	NMersenne* GetGenerationStream() override { return &Stream; }
	NString ResolveLocSource(const char*, NHashedString, NHashedString) override { return NString(""); }
	NString ResolveSource(const NString& name) override
	{
		const NString candidates[] = {name, Loader.KernelPrefix + name, Loader.CampaignPrefix + name};
		for (const NString& candidate : candidates)
			if (NStreamMgr::GetInstance()->FileExistsS(candidate.getString(), 3))
				return candidate;
		return NString();
	}

	TavrinWorld World;
	CampaignLoader Loader;
	NMersenne Stream;
	TavrinProcGen Generator;
};
