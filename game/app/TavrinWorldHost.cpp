#include "app/TavrinWorldHost.h"

#include "app/TavrinGame.h"
#include "world/DynWorldEntity.h"

void TavrinWorldHost::SelectCampaign(const NString& campaign)
{
	Game.SelectCampaign(campaign);
}

bool TavrinWorldHost::LoadMap(const NString& map)
{
	return Game.LoadMap(map);
}

void TavrinWorldHost::ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats,
                                     ProcGenEditorHints* hints)
{
	Game.ProcGenSession(session, stats, hints);
}

void TavrinWorldHost::ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints)
{
	Game.ProcGenMap(record, stats, hints);
}

bool TavrinWorldHost::CompileRoom(NPoint room, bool earlyPass)
{
	return Game.CompileRoom(room, earlyPass);
}

void TavrinWorldHost::CreatePendingEntities(bool earlyPass)
{
	Game.CreatePendingEntities(earlyPass);
}

NString TavrinWorldHost::GetCampaignPrefix()
{
	return Game.campaignPrefix;
}

void TavrinWorldHost::OnBlockDestroyed(const NVec2& centre, uint8_t type)
{
	Game.OnBlockDestroyed(centre, type);
}

void TavrinWorldHost::RebuildBackgroundLayer()
{
	Game.RebuildBackgroundLayer();
}

void TavrinWorldHost::OnPaletteDataCleared()
{
	if (Game.dynWorldEntity != nullptr)
		Game.dynWorldEntity->OnPaletteDataCleared();
}

void TavrinWorldHost::EndCycleMeshes()
{
	Game.EndCycleMeshes();
}
