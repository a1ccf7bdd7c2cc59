/*
 * Passes the sequences' requests on to the TavrinGame it holds by reference, so whatever a call
 * changes lives in the game and the game must outlive this object. Room work goes to the game's
 * rooms object and the session event entity comes from sessionEntities. Planning the attract
 * session, finding a title text, suppressing the HUD and writing the default save take steps of
 * their own here.
 */
#include "app/TavrinStagingHost.h"

#include "app/TavrinGame.h"
#include "core/NEntity.h"
#include "crt/HUDComponent.h"
#include "entity/NSerialResource.h"

void TavrinStagingHost::PreSelectZeroContent()
{
	Game.PreSelectZeroContent();
}

void TavrinStagingHost::ResetGame(bool full)
{
	Game.ResetGame(full);
}

bool TavrinStagingHost::OnNewGameStart()
{
	return Game.OnNewGameStart();
}

void TavrinStagingHost::PlanAttractSession()
{
	// As the plain quick start does: the copy generator, a new session of the campaign's maps. The
	// switch goes back once the demo is over (TavrinReplays::StartIdleAttract).
	if (!Game.replays.bAttractCopyGenerator)
		Game.replays.bCopyGeneratorBeforeAttract = Game.bCopyGenerator;
	// Set only after the check above, so a second plan before the switch goes back keeps the first
	// saved value. With bCopyGenerator false at first, a repeat would otherwise save the true
	// written below, and the earlier choice would be lost.
	Game.replays.bAttractCopyGenerator = true;
	Game.bCopyGenerator = true;
	Game.SelectCampaign(Game.campaignFile);
	Game.ProcGenSession(Game.world.SessionDetails, nullptr, nullptr);
	Game.world.SessionMapIndex = 0;
}

void TavrinStagingHost::DestroyPlayer()
{
	Game.DestroyPlayer();
}

void TavrinStagingHost::DestroySessionEntities()
{
	Game.DestroySessionEntities();
}

void TavrinStagingHost::SuppressPauseMenuThisFrame()
{
	Game.bSuppressPauseMenu = true;
}

NGameMenu* TavrinStagingHost::GetTitleScreenMenu(bool pressStart)
{
	return Game.GetTitleScreenMenu(pressStart);
}

void TavrinStagingHost::PostIntro()
{
	Game.PostIntro();
}

void TavrinStagingHost::PrimaryRoomLoad(const NString& map, NPoint room, NHashedString entry, LoadFlags flags)
{
	Game.rooms.PrimaryRoomLoad(map, room, entry, flags);
}

void TavrinStagingHost::CreatePendingEntities(bool earlyPass)
{
	Game.rooms.CreatePendingEntities(earlyPass);
}

void TavrinStagingHost::EndCycleMeshes()
{
	Game.rooms.EndCycleMeshes();
}

NEntity* TavrinStagingHost::GetSessionEventEntity()
{
	return Game.sessionEntities.GetSessionEventEntity();
}

NEntity* TavrinStagingHost::GetGroupManager()
{
	return Game.groupManager;
}

NString TavrinStagingHost::GetLevelTitleText(NHashedString key)
{
	// The two arrays run in parallel: the text at index i belongs to the key at index i, so a
	// reordering must touch both.
	for (int i = 0; i < 6; ++i)
		if (key == NHashedString(TavrinGame::LevelTitleKeys[i], false))
			return Game.levelTitleTexts[i];
	return NString();
}

void TavrinStagingHost::SetHUDSuppression(NHashedString reason, bool on)
{
	// Looked up afresh on each call. A request made while there is no player or no HUD is dropped,
	// not kept for a later player.
	HUDComponent* hud = Game.playerEntity != nullptr ? Game.playerEntity->GetComponent<HUDComponent>() : nullptr;
	if (hud == nullptr)
		return;
	if (on)
		hud->AddSuppression(reason);
	else
		hud->RemoveSuppression(reason);
}

void TavrinStagingHost::SetStagingSuppression(bool suppressed)
{
	SetHUDSuppression(NHashedString(HUDComponent::StagingSuppression), suppressed);
}

void TavrinStagingHost::SetTimeDilationFactor(NHashedString name, float factor)
{
	Game.TimeDilationFactors[name] = factor;
}

void TavrinStagingHost::RefreshCameraEffects()
{
	TavrinGame::ConfigCallback_CameraEffects();
}

bool TavrinStagingHost::WriteDefaultSave()
{
	NSerialResource* store = NSerialResource::GetInstance();
	const NPlayerProfile profile(Game.saveProfile);
	// The same profile picks the saved game and is the one saved, so the write follows whatever
	// saveProfile holds at the time of the call.
	return store->Save(profile, store->GetSavedGame(profile, NHashedString("defaultsave")));
}

bool TavrinStagingHost::IsSynthTunePlaying(NHashedString name)
{
	return Game.IsSynthTunePlaying(name);
}

void TavrinStagingHost::HoldEndingMusic()
{
	Game.endingMusicHeld = true;
}
