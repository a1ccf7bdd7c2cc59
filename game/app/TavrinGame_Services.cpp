// Steps of the game that its hosts take and that are not the game's own work elsewhere: the player's
// and the session entities' teardown and the generators.
#include "app/TavrinGame.h"

#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "procgen/TavrinProcGen.h"

void TavrinGame::DestroyPlayer()
{
	if (playerEntity == nullptr)
		return;
	NEntityFactory::DestroyEntity(playerEntity);
	playerEntity = nullptr;
}

void TavrinGame::DestroySessionEntities()
{
	sessionEntities.DestroySessionEntity();
	sessionEntities.DestroyWorldLootEntity();
	sessionEntities.DestroyProcGenEntity();
	sessionEntities.DestroySessionEventEntity();
}

void TavrinGame::ProcGenSession(NUtilVector<ProcGenDetails>& session, ProcGenStats* stats, ProcGenEditorHints* hints)
{
	if (bCopyGenerator)
		TavrinProcGen::CopySession(session, stats, hints);
	else
		Generator.ProcGenSession(session, stats, hints);
	for (uint32_t i = 0; i < session.Count; ++i)
		session.Data[i].shortLevel = bShortLevels;
}

void TavrinGame::ProcGenMap(ProcGenDetails& record, ProcGenStats* stats, ProcGenEditorHints* hints)
{
	if (bCopyGenerator)
		TavrinProcGen::CopyMap(record, stats, hints);
	else
		Generator.ProcGenMap(record, stats, hints);
}

const char* const TavrinGame::LevelTitleKeys[6] = {"NameHeader", "Name", "DescHeader", "Desc", "ShortName", "SepBar"};
