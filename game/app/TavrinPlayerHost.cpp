/*
 * Carries out for the player code what reaches beyond it: menus, transitions, room loads, the
 * camera and the dialog boxes. Most methods find a manager or component and pass the request on.
 * Dialog input keeps state between calls: DriveOpenDialog acts on one tap from TakeDialogTap,
 * while ReadDialogTapsAtFrameEnd stores menu taps that no step of the frame has read. The two
 * share bDialogFrameRead and pendingDialogTaps, so the frame-end call has to follow the frame's
 * DriveOpenDialog calls and come once a frame.
 */
#include "app/TavrinPlayerHost.h"

#include "app/TavrinGame.h"
#include "components/NCameraComponent.h"
#include "components/NControllerComponent.h"
#include "input/NControlConfig.h"
#include "render/NCamera.h"
#include "player/Transition.h"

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
// The DialogAudioCue values the dialog steps play.
constexpr int32_t CueClose = 1;
constexpr int32_t CueAdvance = 2;
constexpr int32_t CueSelectUp = 3;
constexpr int32_t CueSelectDown = 4;

// The subroutine of that name is finished, then the new one runs (or is queued) under it.
void Restart(NSubroutine* subroutine, const char* name, bool deferred)
{
	// Finishing must come first: the new subroutine goes under the same key, so the other order
	// would finish the new one.
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	const NHashedString key(name, false);
	subroutines->FinishSubroutine(key);
	if (deferred)
		subroutines->DeferSubroutine(subroutine, key, 0);
	else
		subroutines->RunSubroutine(subroutine, key, 0);
}

// Gives each tap its own bit, so several taps fit in one byte: a tap of value 3 becomes 8. Values
// must stay below 8.
uint8_t Bit(TavrinPlayerHost::DialogTap tap)
{
	return static_cast<uint8_t>(1u << static_cast<unsigned>(tap));
}

// The entity's dialog box while it shows or closes a dialog, else null.
NDialogConsumerComponent* OpenDialog(NEntity* entity)
{
	// A box that is closing still counts as open even when its text is already empty, so play does
	// not get the input back too early.
	NDialogConsumerComponent* dialog = entity != nullptr ? entity->GetComponent<NDialogConsumerComponent>() : nullptr;
	return dialog != nullptr && (dialog->MainText.GetLength() != 0 || dialog->bClosing) ? dialog : nullptr;
}

// Whether "Cancel" or "Status" acts on the dialog: on text still revealing, or on text that may close
// (else the press is left to the pause menu).
bool TakesBack(NDialogConsumerComponent& dialog)
{
	// With 10 of 40 characters revealed this is true whatever CanCloseDialog says; with all 40
	// revealed, CanCloseDialog alone decides.
	return dialog.RevealedCount < dialog.MainText.GetPercLength() || dialog.CanCloseDialog();
}

// The taps of the "Menus" controls in the frame's input. Read once a frame: the group is evaluated once
// a frame, so an edge (and a repeat) stands for the whole frame.
uint8_t MenuTaps(NControllerComponent* controls)
{
	static const NHashedString menus("Menus", false);
	static const NHashedString up("NavUp", false);
	static const NHashedString down("NavDown", false);
	static const NHashedString cancel("Cancel", false);
	static const NHashedString accept("Accept", false);
	uint8_t taps = 0;
	// Both repeats are asked, each once: a repeat not asked would come a frame late.
	if (controls->IsRepeating(menus, up))
		taps |= Bit(TavrinPlayerHost::DialogTap::Up);
	if (controls->IsRepeating(menus, down))
		taps |= Bit(TavrinPlayerHost::DialogTap::Down);
	// Cancel and Accept use the down edge, so holding them gives one tap, while the two directions
	// above repeat when held.
	if (controls->IsDownEdge(menus, cancel))
		taps |= Bit(TavrinPlayerHost::DialogTap::Back);
	if (controls->IsDownEdge(menus, accept))
		taps |= Bit(TavrinPlayerHost::DialogTap::Advance);
	return taps;
}
} // namespace

// A missing menu manager counts as no open menu.
bool TavrinPlayerHost::IsMenuOpen()
{
	NMenuMgr* menus = NMenuMgr::GetInstance();
	return menus != nullptr && !menus->Empty();
}

void TavrinPlayerHost::SetPlayerVisible(NEntity* player, bool visible)
{
	if (NRenderableComponent* renderables = Resolve<NRenderableComponent>(player))
		renderables->SetVisibility(visible);
}

void TavrinPlayerHost::RunDoorTransition(NHashedString map, NPoint room, NHashedString entrance)
{
	Restart(new DoorTransition(map, room, entrance), "Door Transition", false);
}

// Queued rather than run at once, unlike the door transition.
void TavrinPlayerHost::DeferInstantTransition(NHashedString map, NPoint room, NHashedString entrance)
{
	Restart(new InstantTransition(map, room, entrance), "Instant Transition", true);
}

void TavrinPlayerHost::RunLevelComplete(NHashedString nextMap, bool final)
{
	// Where and how the player left the level: a recorded run and its replays are held against each other
	// at every level's exit, at the recorder's step.
	const NInputRecorder* recorder = NInputRecorder::Instance;
	if (recorder != nullptr && recorder->Mode != NInputRecorder::Mode_Idle)
		NLogf("Level exit at step %d: %s", recorder->CurrentTick, Game.replays.DescribePlayerState().getString());
	else
		NLogf("Level exit: %s", Game.replays.DescribePlayerState().getString());
	// An outro still running under this name is finished before the new level-complete staging
	// starts.
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	subroutines->FinishSubroutine(NHashedString("Level Complete Outro", false));
	subroutines->RunSubroutine(new Staging_LevelComplete(nextMap, final), gNullStr, -1);
}

void TavrinPlayerHost::RunDeathCard(NHandle player)
{
	NLog("Death card: the player died");
	NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_Death(player), gNullStr, -1);
}

void TavrinPlayerHost::EndInputPlayback()
{
	if (NInputRecorder* recorder = NInputRecorder::GetInstance())
		recorder->FakeAdvanceToEnd();
}

// Each function list is cleared before its one entry is pushed, so wiring the same player again
// does not make a callback run twice.
void TavrinPlayerHost::WirePlayerDialogs(NEntity* player)
{
	if (NDialogProviderComponent* provider = Resolve<NDialogProviderComponent>(player))
	{
		NDialogProviderComponent::TreeBuilder& inventory =
		    provider->treeBuilders[NHashedString("PlayerInventory", false)];
		inventory.Functions.clear();
		inventory.Functions.push(&EquipmentComponent::OutputDialogTree);
		NDialogProviderComponent::TreeBuilder& legacy = provider->treeBuilders[NHashedString("PlayerLegacy", false)];
		legacy.Functions.clear();
		legacy.Functions.push(&LegacyComponent::OutputDialogTree);
	}
	if (NDialogConsumerComponent* consumer = Resolve<NDialogConsumerComponent>(player))
	{
		// Comes before the callback list is replaced, so Player::OnDialogClosed is not yet newly
		// registered while this close is ended.
		consumer->EndCloseDialog();
		consumer->OnDialogClosed.Functions.clear();
		consumer->OnDialogClosed.Functions.push(&Player::OnDialogClosed);
	}
}

void TavrinPlayerHost::TickPlayerDialogs(NEntity* player, float dt)
{
	if (NDialogConsumerComponent* consumer = Resolve<NDialogConsumerComponent>(player))
	{
		// Ticked before it is rendered, so the picture shows this frame's state.
		consumer->Tick();
		consumer->Render();
		// Each page once its text stands whole (what a key-driven check waits on).
		const bool whole = consumer->MainText.GetLength() != 0 && !consumer->bClosing &&
		                   consumer->RevealedCount >= consumer->GetPageEnd();
		if (whole && !bDialogPageWhole)
			NLog("Dialog page shown whole");
		// Remembered for the next call, so the log line appears only on the change from not whole
		// to whole and not on each frame the page stands.
		bDialogPageWhole = whole;
	}
	if (NPopupComponent* popups = Resolve<NPopupComponent>(player))
	{
		popups->Tick(dt);
		popups->Render();
	}
}

bool TavrinPlayerHost::IsPlayerDialogShowing(NEntity* player)
{
	NDialogConsumerComponent* consumer = Resolve<NDialogConsumerComponent>(player);
	// The same condition as OpenDialog uses: text present or a close under way.
	return consumer != nullptr && (!consumer->MainText.IsEmpty() || consumer->bClosing);
}

void TavrinPlayerHost::OpenPlayerDialog(NEntity* player, const NString& file)
{
	NDialogConsumerComponent* consumer = Resolve<NDialogConsumerComponent>(player);
	NDialogProviderComponent* provider = Resolve<NDialogProviderComponent>(player);
	// Both components are needed; with either missing, nothing is played, logged or changed.
	if (consumer == nullptr || provider == nullptr)
		return;
	NLogf("Dialog opens: %s", file.getString() != nullptr ? file.getString() : "");
	Game.PlayDialogAudio(0);
	provider->consumer = consumer->GetHandle();
	const NDefFileNode& tree = NDefMgr::GetInstance()
	                               ->GetDefMapRef(NHashedString(file.getString(), false))
	                               .GetChildByName(NHashedString("DialogProvider"));
	// The template is emptied before the new file's data is applied, so entries of the previous
	// dialog do not mix with it.
	provider->ClearTemplate();
	provider->ApplyDefinitionData(tree, NUtilVector<NString>(), false);
	// A tree that fails to build still opens: the box shows what the provider has (nothing).
	const bool built = provider->TryInitFromTemplate();
	(void)built;
	// Attached last, after the tree has been built, so the box is not given a provider that still
	// holds the earlier dialog.
	consumer->SetProvider(provider);
}

void TavrinPlayerHost::LoadRoom(NPoint target)
{
	WorldComponent* wc = Game.GetWorldComponent();
	if (wc == nullptr)
		return;
	Game.rooms.BeginCycleMeshes();
	// The world camera is moved to the sprite camera's position before the commit, so the load
	// starts with both in the same place.
	if (Game.worldCamera != nullptr && Game.spriteCamera != nullptr)
		Game.worldCamera->setPos(Game.spriteCamera->Pos);
	// Only the room is set here; the other fields of NextLoc go into the commit as they stand.
	wc->NextLoc.Room = target;
	LoadFlags flags;
	flags.bEarlyBuild = true;
	wc->CommitPending(NString("Transition"), flags);
}

void TavrinPlayerHost::RunRoomTransition(TransitionType type, NPoint scroll, NVec3 shift)
{
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	static const NHashedString name("Room Transition", false);
	// Finished under the same name the new one gets, so a transition still running is replaced
	// instead of overlapping it.
	subroutines->FinishSubroutine(name);
	subroutines->RunSubroutine(new Transition(type, scroll, shift), name, 0);
}

// Moves the player's own camera by delta, or the sprite camera when the player, its component or
// its camera is missing. With neither camera nothing happens.
void TavrinPlayerHost::ShiftCamera(NVec3 delta)
{
	NEntity* player = Game.playerEntity;
	NCameraComponent* component = player != nullptr ? player->GetComponent<NCameraComponent>() : nullptr;
	NCamera* camera = component != nullptr ? component->GetCamera() : nullptr;
	if (camera == nullptr)
		camera = Game.spriteCamera;
	if (camera != nullptr)
		camera->setPos(camera->Pos + delta);
}

void TavrinPlayerHost::SortStarts(NUtilVector<NHandle>& starts)
{
	if (starts.Count > 1)
		starts.sort(&TavrinRooms::SortDebugStartHandles, nullptr, false);
}

NEntity* TavrinPlayerHost::GetSessionEventEntity()
{
	return Game.sessionEntities.GetSessionEventEntity();
}

bool TavrinPlayerHost::IsControlDown(NHashedString group, NHashedString control)
{
	NControlConfig* controls = NControlConfig::GetInstance();
	return controls != nullptr && controls->IsDown(group, control, 0.5f);
}

bool TavrinPlayerHost::IsSubroutineRunning(NHashedString name)
{
	NSubroutineMgr* subroutines = NSubroutineMgr::Instance;
	return subroutines != nullptr && subroutines->IsSubroutineRunning(name);
}

// Merges the taps kept from the last frame end with the current ones and returns a single tap. The
// order is Up, Down, Back, Advance, and the rest are dropped: if Back and Advance arrive together,
// Back is returned and Advance is lost, because the pending bits are already cleared.
TavrinPlayerHost::DialogTap TavrinPlayerHost::TakeDialogTap(NControllerComponent* controls)
{
	static const NHashedString gameplay("Gameplay", false);
	static const NHashedString status("Status", false);
	static const NHashedString jump("Jump", false);
	static const NHashedString enter("Enter", false);
	static const NHashedString interact("Interact", false);
	uint8_t taps = pendingDialogTaps;
	pendingDialogTaps = 0;
	// Only the first call of a frame reads the "Menus" group; a later call in the same frame would
	// otherwise see the same edge again and act twice.
	if (!bDialogFrameRead)
	{
		taps |= MenuTaps(controls);
		bDialogFrameRead = true;
	}
	// The "Gameplay" edges are asked on each call, outside the once-a-frame flag.
	if (controls->IsDownEdge(gameplay, status))
		taps |= Bit(DialogTap::Back);
	if (controls->IsDownEdge(gameplay, jump) || controls->IsDownEdge(gameplay, enter) ||
	    controls->IsDownEdge(gameplay, interact))
		taps |= Bit(DialogTap::Advance);
	for (DialogTap tap : {DialogTap::Up, DialogTap::Down, DialogTap::Back, DialogTap::Advance})
		if ((taps & Bit(tap)) != 0)
			return tap;
	return DialogTap::None;
}

// Covers frames in which no dialog step ran: the taps are read here and wait in pendingDialogTaps
// for the next TakeDialogTap. If a step already read them, only the flag is reset.
void TavrinPlayerHost::ReadDialogTapsAtFrameEnd(NEntity* player)
{
	if (!bDialogFrameRead)
	{
		NDialogConsumerComponent* dialog = OpenDialog(player);
		NControllerComponent* controls = dialog != nullptr ? player->GetComponent<NControllerComponent>() : nullptr;
		// With no open dialog, controls is null and taps is 0, so the dereference of dialog below
		// is reached only with a dialog present.
		const uint8_t taps = controls != nullptr ? MenuTaps(controls) : 0;
		pendingDialogTaps |= taps;
		// A "Cancel" the dialog takes must not also open the pause menu.
		if ((taps & Bit(DialogTap::Back)) != 0 && TakesBack(*dialog))
			Game.bSuppressPauseMenu = true;
	}
	// Lets the next frame read the menu controls again.
	bDialogFrameRead = false;
}

// True means the dialog owns the input, even when the entity has no controller to read; false
// leaves the input to play.
bool TavrinPlayerHost::DriveOpenDialog(NEntity* entity)
{
	NDialogConsumerComponent* dialog = OpenDialog(entity);
	if (dialog == nullptr)
	{
		// The frame's taps were play's; one that opens a dialog does not also act in it.
		bDialogFrameRead = true;
		// Together with the flag above, this keeps the press that opens a dialog from being stored
		// at the frame end or left over from before.
		pendingDialogTaps = 0;
		return false;
	}
	NControllerComponent* controls = entity->GetComponent<NControllerComponent>();
	if (controls == nullptr)
		return true;

	const DialogTap tap = TakeDialogTap(controls);
	// Indexed by the tap's value, so the order must follow DialogTap.
	static const char* const names[] = {"", "Up", "Down", "Back", "Advance"};
	if (tap != DialogTap::None)
		NLogf("Dialog tap: %s", names[static_cast<int>(tap)]);
	switch (tap)
	{
	case DialogTap::Up:
		// The cue sounds only when the selection really moved.
		if (dialog->MoveSelectedOption(-1))
			Game.PlayDialogAudio(CueSelectUp);
		break;
	case DialogTap::Down:
		if (dialog->MoveSelectedOption(1))
			Game.PlayDialogAudio(CueSelectDown);
		break;
	case DialogTap::Back:
		// Leaves bSuppressPauseMenu untouched, so the press can still reach the pause menu.
		if (!TakesBack(*dialog))
			break;
		// On text still revealing, Back hurries the text along without a cue and does not close
		// the box.
		if (dialog->RevealedCount < dialog->MainText.GetPercLength())
		{
			if (dialog->CanAdvanceDialog())
				dialog->AdvanceDialog(false);
		}
		else
		{
			// TakesBack was true and the text is fully revealed, so CanCloseDialog held a moment
			// ago.
			Game.PlayDialogAudio(CueClose);
			dialog->TryCloseDialog();
		}
		// The same press must not open the pause menu this frame.
		Game.bSuppressPauseMenu = true;
		break;
	case DialogTap::Advance:
		// The dialog advances before the cue plays, since the result picks the sound: true gives
		// CueAdvance, false gives CueClose.
		if (dialog->CanAdvanceDialog())
			Game.PlayDialogAudio(dialog->AdvanceDialog(true) ? CueAdvance : CueClose);
		break;
	case DialogTap::None:
		break;
	}
	return true;
}
