#pragma once

// The world's recording fake (FakeWorldOnlyHost) whose generator steps run the copy generator after
// recording, for the tests of the tiers from generation up. The copy generator asks the generation's
// host: this fake answers that host's questions too (one LoadMap and one prefix serve both). A test
// derives from it to answer a step its own way.
#include "procgen/GenerationHost.h"
#include "procgen/TavrinProcGen.h"
#include "world/tests/FakeWorldOnlyHost.h"

class FakeWorldHost : public FakeWorldOnlyHost, public GenerationHost
{
public:
	FakeWorldHost() { GenerationHost::Install(this); }
	~FakeWorldHost() override { GenerationHost::Remove(this); }

	// ---- The generator's steps: recorded, then run by the copy generator unless bGenerate is off ----
	void ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		FakeWorldOnlyHost::ProcGenSession(session, stats, hints);
		if (bGenerate)
			TavrinProcGen::CopySession(session, stats, hints);
	}
	void ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints) override
	{
		FakeWorldOnlyHost::ProcGenMap(record, stats, hints);
		if (bGenerate)
			TavrinProcGen::CopyMap(record, stats, hints);
	}

	// ---- The campaign and the generation stream: the members below (the prefix: FakeGameHost's) ----
	bool LoadMap(const NString& map) override { return FakeWorldOnlyHost::LoadMap(map); }
	NString GetCampaignPrefix() override { return FakeWorldOnlyHost::GetCampaignPrefix(); }
	const NUtilVector<NDefFileNode>* GetCampaignMaps() override { return CampaignMaps; }
	NMersenne* GetGenerationStream() override { return GenerationStream; }

	const NUtilVector<NDefFileNode>* CampaignMaps = nullptr;
	NMersenne* GenerationStream = nullptr;
	// Whether the generator's steps run the level generator after recording.
	bool bGenerate = true;
};
