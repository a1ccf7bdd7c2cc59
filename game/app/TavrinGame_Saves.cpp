// Which saves exist and when they are written: the usable default save, the persistent metadata, the
// checkpoint, the save order and the end of an abandoned run.
#include "app/TavrinGame.h"

#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "data/NLocMgr.h"
#include "entity/NScriptComponent.h"
#include "entity/NSerialResource.h"
#include "player/PlayerBase.h"
#include "sequences/RunEnd.h"
#include "sequences/Staging_GameOver.h"
#include "ui/NSubroutineMgr.h"

namespace
{

// The oldest builds whose default save counts: their changelists must be above these.
constexpr uint32_t LastUnusableEngineChangelist = 3469;
constexpr uint32_t LastUnusableProjectChangelist = 1095;

const NHashedString& PersistentSetName()
{
	static const NHashedString name("set_persistent_metadata");
	return name;
}

} // namespace

bool TavrinGame::GetBothSaves(const NPlayerProfile& profile, NHashedString& name)
{
	NSerialResource* store = NSerialResource::GetInstance();
	NVersionComparison comparison;
	comparison.FileEngineChangelist = 0xFFFFFFFFu;
	comparison.FileProjectChangelist = 0xFFFFFFFFu;
	comparison.EngineChangelist = 0xFFFFFFFFu;
	comparison.ProjectChangelist = 0xFFFFFFFFu;
	if (!store->HasSavedGame(profile, NHashedString("defaultsave")))
		return false;
	if (!store->HasDataSet(profile, store->GetSavedGame(profile, NHashedString("defaultsave")), PersistentSetName(),
	                       &comparison))
		return false;
	if (comparison.FileEngineChangelist <= LastUnusableEngineChangelist ||
	    comparison.FileProjectChangelist <= LastUnusableProjectChangelist)
		return false;
	name = PersistentSetName();
	return true;
}

void TavrinGame::ValidatePersistentMetadata(NSerialDataSet& set)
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
	WorldComponent* wc = GetWorldComponent();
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

int TavrinGame::GameCompareEntitiesForSaveOrder(NEntity* const* a, NEntity* const* b)
{
	if (a == nullptr || b == nullptr || *a == nullptr || *b == nullptr)
		return 0;
	const bool worldA = (*a)->IsA("WorldEntity");
	const bool worldB = (*b)->IsA("WorldEntity");
	if (worldA == worldB)
		return 0;
	return worldA ? 1 : -1;
}

NString TavrinGame::GetAdditionalDataForReset()
{
	if (threeSlotScreen != nullptr)
		return NString("");
	NLocMgr* strings = NLocMgr::GetInstance();
	if (strings == nullptr)
		return NString("");
	return strings->GetString(NHashedString("TavrinMenus"), NHashedString("PauseMenu"),
	                          NHashedString("TerminationWarning"));
}

bool TavrinGame::IsRunInProgress()
{
	const WorldComponent* wc = GetWorldComponent();
	if (wc == nullptr)
		return false;
	const char* map = wc->CurLoc.Map.getString();
	return wc->CurLoc.Map != gNullStr && map != nullptr && map[0] != '\0';
}

void TavrinGame::TerminateGameInProgress()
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
	// Quitting from the splash, the intro or the title ends no run: the saves stay as they were.
	if (!IsRunInProgress())
	{
		NLog("No run in progress: no save is written");
		return;
	}
	LogRunPlace("Run abandoned");
	if (PlayerBase* player = Cast<PlayerBase>(playerEntity))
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

bool TavrinGame::WriteDefaultSave()
{
	NSerialResource* store = NSerialResource::GetInstance();
	const NPlayerProfile profile(saveProfile);
	return store->Save(profile, store->GetSavedGame(profile, NHashedString("defaultsave")));
}
