// What the side-view player asks of the game (TavrinGameServices): the sequences its room exits and its
// death start, the end of a run, the menus, and its dialog box, which the play tier does not link.
#include "app/TavrinGame.h"

#include "combat/EquipmentComponent.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "input/NInputRecorder.h"
#include "objects/LegacyComponent.h"
#include "player/Player.h"
#include "presentation/NRenderableComponent.h"
#include "sequences/DoorTransition.h"
#include "sequences/InstantTransition.h"
#include "sequences/Staging_Death.h"
#include "sequences/Staging_LevelComplete.h"
#include "ui/NDialogConsumerComponent.h"
#include "ui/NDialogProviderComponent.h"
#include "ui/NMenuMgr.h"
#include "ui/NPopupComponent.h"
#include "ui/NSubroutineMgr.h"
#include "data/NDefMgr.h"

namespace
{
// The subroutine of that name is finished, then the new one runs (or is queued) under it.
void Restart(NSubroutine* subroutine, const char* name, bool deferred)
{
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	const NHashedString key(name, false);
	// Callers pass a freshly built object, so the new subroutine is already constructed when the
	// old one is finished. Finishing comes first on both paths, which frees the name before the
	// new one takes it.
	subroutines->FinishSubroutine(key);
	if (deferred)
		subroutines->DeferSubroutine(subroutine, key, 0);
	else
		subroutines->RunSubroutine(subroutine, key, 0);
}

} // namespace

bool TavrinGame::IsMenuOpen()
{
	NMenuMgr* menus = NMenuMgr::GetInstance();
	return menus != nullptr && !menus->Empty();
}

void TavrinGame::SetPlayerVisible(NEntity* player, bool visible)
{
	if (NRenderableComponent* renderables = Resolve<NRenderableComponent>(player))
		renderables->SetVisibility(visible);
}

void TavrinGame::RunDoorTransition(NHashedString map, NPoint room, NHashedString entrance)
{
	Restart(new DoorTransition(map, room, entrance), "Door Transition", false);
}

// Queued where RunDoorTransition runs its subroutine at once.
void TavrinGame::DeferInstantTransition(NHashedString map, NPoint room, NHashedString entrance)
{
	Restart(new InstantTransition(map, room, entrance), "Instant Transition", true);
}

void TavrinGame::RunLevelComplete(NHashedString nextMap, bool final)
{
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	// The name finished here is not the one the new staging gets: that runs under gNullStr, so a
	// second call does not replace an earlier Staging_LevelComplete the way Restart replaces a
	// transition.
	subroutines->FinishSubroutine(NHashedString("Level Complete Outro", false));
	subroutines->RunSubroutine(new Staging_LevelComplete(nextMap, final), gNullStr, -1);
}

void TavrinGame::RunDeathCard(NHandle player)
{
	NLog("Death card: the player died");
	NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_Death(player), gNullStr, -1);
}

void TavrinGame::EndInputPlayback()
{
	if (NInputRecorder* recorder = NInputRecorder::GetInstance())
		recorder->FakeAdvanceToEnd();
}

void TavrinGame::WirePlayerDialogs(NEntity* player)
{
	if (NDialogProviderComponent* provider = Resolve<NDialogProviderComponent>(player))
	{
		NDialogProviderComponent::TreeBuilder& inventory =
		    provider->treeBuilders[NHashedString("PlayerInventory", false)];
		// Cleared before the push, here and for the lists below, so wiring the same player again
		// leaves one function in each list and not a duplicate.
		inventory.Functions.clear();
		inventory.Functions.push(&EquipmentComponent::OutputDialogTree);
		NDialogProviderComponent::TreeBuilder& legacy = provider->treeBuilders[NHashedString("PlayerLegacy", false)];
		legacy.Functions.clear();
		legacy.Functions.push(&LegacyComponent::OutputDialogTree);
	}
	if (NDialogConsumerComponent* consumer = Resolve<NDialogConsumerComponent>(player))
	{
		// Ends the close before the callback list is rebuilt, so the call sees the list as it was
		// before this wiring.
		consumer->EndCloseDialog();
		consumer->OnDialogClosed.Functions.clear();
		consumer->OnDialogClosed.Functions.push(&Player::OnDialogClosed);
	}
}

void TavrinGame::TickPlayerDialogs(NEntity* player, float dt)
{
	if (NDialogConsumerComponent* consumer = Resolve<NDialogConsumerComponent>(player))
	{
		// Ticked before it is rendered, so the box draws this step's state; the popups below keep
		// the same order.
		consumer->Tick();
		consumer->Render();
		// Each page once its text stands whole (what a key-driven check waits on).
		const bool whole = consumer->MainText.GetLength() != 0 && !consumer->bClosing &&
		                   consumer->RevealedCount >= consumer->GetPageEnd();
		// Logs on the change from partial to whole only. With a page ending at 40, reveal counts
		// 38, 40, 40 log once, at the first 40; a next page ending at 75 makes the flag false
		// again and so arms the next line. Closing or emptying the box does the same.
		if (whole && !bDialogPageWhole)
			NLog("Dialog page shown whole");
		bDialogPageWhole = whole;
	}
	if (NPopupComponent* popups = Resolve<NPopupComponent>(player))
	{
		popups->Tick(dt);
		popups->Render();
	}
}

// A closing box still counts as showing although its text may be gone, the same test
// DriveOpenDialog uses to find a dialog to drive.
bool TavrinGame::IsPlayerDialogShowing(NEntity* player)
{
	NDialogConsumerComponent* consumer = Resolve<NDialogConsumerComponent>(player);
	return consumer != nullptr && (!consumer->MainText.IsEmpty() || consumer->bClosing);
}

// Prepares the provider fully before the consumer sees it: the old template is cleared, the file's
// "DialogProvider" node applied and the tree built, and SetProvider comes last. A player lacking
// either component is left untouched, with no sound and no log line.
void TavrinGame::OpenPlayerDialog(NEntity* player, const NString& file)
{
	NDialogConsumerComponent* consumer = Resolve<NDialogConsumerComponent>(player);
	NDialogProviderComponent* provider = Resolve<NDialogProviderComponent>(player);
	if (consumer == nullptr || provider == nullptr)
		return;
	NLogf("Dialog opens: %s", file.getString() != nullptr ? file.getString() : "");
	// Cue 0 belongs to opening; the dialog steps play 1 to 4.
	PlayDialogAudio(0);
	provider->consumer = consumer->GetHandle();
	const NDefFileNode& tree = NDefMgr::GetInstance()
	                               ->GetDefMapRef(NHashedString(file.getString(), false))
	                               .GetChildByName(NHashedString("DialogProvider"));
	// Must precede ApplyDefinitionData, or the previous dialog's template would still be there
	// when the new tree is applied.
	provider->ClearTemplate();
	provider->ApplyDefinitionData(tree, NUtilVector<NString>(), false);
	// A tree that fails to build still opens: the box shows what the provider has (nothing).
	const bool built = provider->TryInitFromTemplate();
	(void)built;
	consumer->SetProvider(provider);
}
