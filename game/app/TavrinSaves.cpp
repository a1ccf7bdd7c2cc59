// Which saves exist and when they are written: the usable default save, the persistent metadata, the
// checkpoint, the save order and the end of an abandoned run.
#include "app/TavrinSaves.h"

#include "app/TavrinGame.h"

#include "app/NVersionInfo.h"
#include "app/TavrinVersion.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "data/NLocMgr.h"
#include "entity/NScriptComponent.h"
#include "entity/NSerialResource.h"
#include "frontend/ThreeSlot.h"
#include "objects/SaveResolution.h"
#include "objects/StreakComponent.h"
#include "objects/SuccessionComponent.h"
#include "player/PlayerBase.h"
#include "sequences/RunEnd.h"
#include "sequences/Staging_Ending.h"
#include "sequences/Staging_GameOver.h"
#include "ui/NSubroutineMgr.h"

namespace
{

const NHashedString& PersistentSetName()
{
	static const NHashedString name("set_persistent_metadata");
	return name;
}

} // namespace

uint32_t TavrinSaves::SavedEngineChangelist()
{
	const int changelist = NVersionInfo::GetChangelistNumber();
	return changelist > 0 ? static_cast<uint32_t>(changelist) : 0u;
}

uint32_t TavrinSaves::SavedProjectChangelist()
{
	const int changelist = TavrinVersion::GetChangelistNumber();
	return changelist > 0 ? static_cast<uint32_t>(changelist) : 0u;
}

bool TavrinSaves::GetBothSaves(const NPlayerProfile& profile, NHashedString& name)
{
	return SaveResolution::GetBothSaves(profile, name);
}

void TavrinSaves::ValidatePersistentMetadata(NSerialDataSet& set)
{
	NUtilVector<unsigned int> doomed;
	for (NUtilMapIter<NSerialDataPackage, unsigned int> it(set.Packages); it.IsValid(); it.next())
		if (it.GetKey() != PersistentPackageGUID)
			doomed.push(it.GetKey());
	for (uint32_t i = 0; i < doomed.Count; ++i)
		set.Packages.remove(doomed.Data[i]);
}

void TavrinGame::GameDoCheckpoint(NHandle checkpoint, NHandle other, const NString& name)
{
	NBaseGame::GameDoCheckpoint(checkpoint, other, name);
	saves.DoCheckpoint(checkpoint);
}

void TavrinSaves::DoCheckpoint(NHandle checkpoint)
{
	WorldComponent* wc = Game.GetWorldComponent();
	if (wc == nullptr)
	{
		NLogDevError("Checkpoint: the world entity has no world component; nothing is saved");
		return;
	}
	NEntity* entity = Resolve<NEntity>(checkpoint.Get());
	wc->NextLoc.Checkpoint = entity != nullptr ? entity->GetHandle() : NHandle();
	// The world component is saved with the others, so the saved world names the checkpoint.
	NEntityFactory::ForceSaveAllEntities();
	wc->NextLoc.Checkpoint = NHandle();
}

int TavrinSaves::GameCompareEntitiesForSaveOrder(NEntity* const* a, NEntity* const* b)
{
	if (a == nullptr || b == nullptr || *a == nullptr || *b == nullptr)
		return 0;
	const bool worldA = (*a)->IsA("WorldEntity");
	const bool worldB = (*b)->IsA("WorldEntity");
	if (worldA == worldB)
		return 0;
	return worldA ? 1 : -1;
}

NHandle TavrinGame::GetPlayerProxyHandle()
{
	return saves.PlayerProxyHandle();
}

NHandle TavrinSaves::PlayerProxyHandle()
{
	const ThreeSlot* screen = dynamic_cast<const ThreeSlot*>(threeSlotScreen);
	if (screen == nullptr || screen->PreviewEntity == nullptr)
		return NHandle();
	return screen->PreviewEntity->GetHandle();
}

NString TavrinGame::GetAdditionalDataForReset()
{
	return saves.AdditionalDataForReset();
}

NString TavrinSaves::AdditionalDataForReset()
{
	if (threeSlotScreen != nullptr)
		return NString("");
	NLocMgr* strings = NLocMgr::GetInstance();
	if (strings == nullptr)
		return NString("");
	return strings->GetString(NHashedString("TavrinMenus"), NHashedString("PauseMenu"),
	                          NHashedString("TerminationWarning"));
}

bool TavrinSaves::IsRunInProgress()
{
	const WorldComponent* wc = Game.GetWorldComponent();
	if (wc == nullptr)
		return false;
	const char* map = wc->CurLoc.Map.getString();
	return wc->CurLoc.Map != gNullStr && map != nullptr && map[0] != '\0';
}

void TavrinGame::TerminateGameInProgress()
{
	saves.TerminateGameInProgress();
}

void TavrinSaves::TerminateGameInProgress()
{
	// Leaving the three-slot screen never writes a lost run.
	if (threeSlotScreen != nullptr)
		return;
	// The game-over card records the lost run and saves it itself: finishing it here, so its Deinit
	// runs now with the player still present, counts the loss once.
	NSubroutineMgr* subroutines = NSubroutineMgr::Instance;
	if (subroutines != nullptr && subroutines->IsSubroutineRunning(NHashedString(Staging_GameOver::Name, false)))
	{
		subroutines->FinishSubroutine(NHashedString(Staging_GameOver::Name, false));
		return;
	}
	// The ending plays only once the campaign is won: leaving during it ends the run as won, not lost.
	// Finishing it here, told to record the win, writes the won run once and returns to the title.
	const NHashedString endingName(Staging_Ending::Name, false);
	if (auto* ending =
	        subroutines != nullptr ? dynamic_cast<Staging_Ending*>(subroutines->GetSubroutine(endingName)) : nullptr)
	{
		ending->recordsWinWhenForced = true;
		subroutines->FinishSubroutine(endingName);
		return;
	}
	// Quitting from the splash, the intro or the title ends no run: the saves stay as they were.
	if (!IsRunInProgress())
	{
		NLog("No run in progress: no save is written");
		return;
	}
	Game.runStart.LogRunPlace("Run abandoned");
	if (PlayerBase* player = Cast<PlayerBase>(Game.playerEntity))
	{
		player->OnInitialLevelLoad(true, -1.0f, false);
		if (NScriptComponent* script = player->GetComponent<NScriptComponent>())
			script->RunFunction(NString("OnSessionCompleted"), player->GetHandle(), NHandle());
	}
	NEntityFactory::ForceSaveAllEntities();
	// An abandoned run ends as a lost one, through the steps every end of a run shares: the session event
	// entity records it and is written once more, then only the persistent package is kept and saved.
	RunEnd::RecordResult(false);
	RunEnd::KeepPersistentPackageAndSave();
}

void TavrinSaves::WritePersistentSave()
{
	NSerialResource* store = NSerialResource::GetInstance();
	NUtilVector<unsigned int> keep;
	keep.push(PersistentPackageGUID);
	store->ClearAllSerialData(keep, gNullStr);
	store->CopyLiveDataSet(gNullStr, PersistentSetName());
	ValidatePersistentMetadata(store->GetDataSetRef(PersistentSetName()));
	const NPlayerProfile profile(Game.saveProfile);
	if (!store->Save(profile, store->GetSavedGame(profile, NHashedString("defaultsave"))))
		NLogDevError("The persistent save of the new run could not be written");
}
