#pragma once

// The game's answers to the tile world (WorldHost): the map commit's steps of the game and the
// world's requests.
#include "world/WorldHost.h"

class TavrinGame;

class TavrinWorldHost : public WorldHost
{
public:
	explicit TavrinWorldHost(TavrinGame& game) : Game(game) {}

	void SelectCampaign(const NString& campaign) override;
	bool LoadMap(const NString& map) override;
	void ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints) override;
	void ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints) override;
	// The game's bCopyGenerator.
	bool UsesCopyGenerator() override;
	void UseCopyGenerator(bool copy) override;
	bool CompileRoom(NPoint room, bool earlyPass) override;
	void CreatePendingEntities(bool earlyPass) override;
	// The game's player, when it is one (a PlayerBase), arrives at the checkpoint.
	bool PlacePlayerAtCheckpoint(NHandle checkpoint) override;
	NString GetCampaignPrefix() override;
	// The stream "nondet" of the proc-gen entity (TavrinGenerationHost::GetGenerationStream).
	NMersenne* GetGenerationStream() override;
	// The world loot entity's drop for the tile ("Soft", "Hard", else the unnamed table) and the sparkle
	// "Subdued Sparkle.ndd", a dynamic entity at centre. While the tick manager adopts a step's new
	// members (a blast's first update breaks blocks there) both wait until the game's step has ended.
	void OnBlockDestroyed(const NVec2& centre, uint8_t type) override;
	// Drops the loot and builds the sparkle of every block broken while they had to wait, in order.
	void BuildPendingBlockEffects();
	void RebuildBackgroundLayer() override;
	// Tells the dynamic world entity (when there is one).
	void OnPaletteDataCleared() override;
	void EndCycleMeshes() override;

private:
	TavrinGame& Game;
	// Blocks broken while the tick manager adopted new members, waiting for their loot and sparkle.
	struct PendingBlockEffect
	{
		NVec2 Centre;
		uint8_t Type = 0;
	};
	NUtilVector<PendingBlockEffect> PendingBlockEffects;
};
