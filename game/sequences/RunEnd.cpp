/*
 * Ends a run in separate steps that meet in the live data set. RecordResult has to come before
 * KeepPersistentPackageAndSave, or the written save lacks the result. ReturnToTitle comes last,
 * since it resets the game the other two work on.
 */
#include "sequences/RunEnd.h"

#include "app/NBaseGame.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "entity/NSerialResource.h"
#include "objects/StreakComponent.h"
#include "objects/SuccessionComponent.h"
#include "ui/NDefaultMessageBoxMenu.h"
#include "ui/NGameMenu.h"
#include "ui/NMenuMgr.h"
#include "sequences/StagingHost.h"

namespace RunEnd
{

void RecordResult(bool won)
{
	StagingHost* game = StagingHost::Installed();
	NEntity* events = game != nullptr ? game->GetSessionEventEntity() : nullptr;
	if (events == nullptr)
		return;
	if (StreakComponent* streak = events->GetComponent<StreakComponent>())
	{
		if (won)
			streak->AddWin();
		else
			streak->AddLoss();
	}
	if (SuccessionComponent* succession = events->GetComponent<SuccessionComponent>())
		succession->Cycle(won);
	// Saved after both components have changed, so the package holds the new streak and succession
	// together.
	NEntityFactory::ForceSaveEntity(events);
}

void KeepPersistentPackageAndSave()
{
	NSerialResource* store = NSerialResource::GetInstance();
	NUtilVector<unsigned int> keep;
	keep.push(PersistentPackageGUID);
	store->ClearAllSerialData(keep, gNullStr);
	// Copied after the clearing, so the summaries' set takes over only what was kept.
	store->CopyLiveDataSet(gNullStr, NHashedString(PersistentSetName, false));
	StagingHost* game = StagingHost::Installed();
	// A failed write is only logged; the end of the run goes on.
	if (game == nullptr || !game->WriteDefaultSave())
		NLogDevError("The default save at the end of the run could not be written");
}

void ReturnToTitle()
{
	NBaseGame* game = NBaseGame::GetInstance();
	if (game == nullptr)
		return;
	game->ResetGame(true);
	NMenuMgr* menus = NMenuMgr::GetInstance();
	// Closing comes before opening, or the new title menu would be closed too.
	menus->CloseAll(MenuNav_Back);
	if (NGameMenu* title = game->GetTitleScreenMenu(false))
		menus->OpenMenu(title, MenuNav_Forward);
}

void ReturnToTitleRefused(const NString& why)
{
	NLogf("New game: %s Back to the title.", why.getString() != nullptr ? why.getString() : "");
	ReturnToTitle();
	// Opened after ReturnToTitle, whose CloseAll would otherwise take the box away as well.
	NDefaultMessageBoxMenu* box = new NDefaultMessageBoxMenu();
	box->SetConfirmationText(why);
	NMenuMgr::GetInstance()->OpenMenu(box, MenuNav_Forward);
}

} // namespace RunEnd
