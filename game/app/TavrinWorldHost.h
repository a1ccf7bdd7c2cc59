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
	bool CompileRoom(NPoint room, bool earlyPass) override;
	void CreatePendingEntities(bool earlyPass) override;
	NString GetCampaignPrefix() override;
	void OnBlockDestroyed(const NVec2& centre, uint8_t type) override;
	void RebuildBackgroundLayer() override;
	// Tells the dynamic world entity (when there is one).
	void OnPaletteDataCleared() override;
	void EndCycleMeshes() override;

private:
	TavrinGame& Game;
};
