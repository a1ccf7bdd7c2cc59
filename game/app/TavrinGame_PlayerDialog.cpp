// The player's dialog box as its control step drives it, and the menus' hold on the player.
#include "app/TavrinGame.h"

#include "components/NControllerComponent.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "ui/NDialogConsumerComponent.h"
#include "ui/NMenuMgr.h"

namespace
{
// The DialogAudioCue values the dialog steps play.
constexpr int32_t CueClose = 1;
constexpr int32_t CueAdvance = 2;
constexpr int32_t CueSelectUp = 3;
constexpr int32_t CueSelectDown = 4;

uint8_t Bit(TavrinGame::DialogTap tap)
{
	return static_cast<uint8_t>(1u << static_cast<unsigned>(tap));
}

// The entity's dialog box while it shows or closes a dialog, else null.
NDialogConsumerComponent* OpenDialog(NEntity* entity)
{
	NDialogConsumerComponent* dialog = entity != nullptr ? entity->GetComponent<NDialogConsumerComponent>() : nullptr;
	return dialog != nullptr && (dialog->MainText.GetLength() != 0 || dialog->bClosing) ? dialog : nullptr;
}

// Whether "Cancel" or "Status" acts on the dialog: on text still revealing, or on text that may close
// (else the press is left to the pause menu).
bool TakesBack(NDialogConsumerComponent& dialog)
{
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
		taps |= Bit(TavrinGame::DialogTap::Up);
	if (controls->IsRepeating(menus, down))
		taps |= Bit(TavrinGame::DialogTap::Down);
	if (controls->IsDownEdge(menus, cancel))
		taps |= Bit(TavrinGame::DialogTap::Back);
	if (controls->IsDownEdge(menus, accept))
		taps |= Bit(TavrinGame::DialogTap::Advance);
	return taps;
}
} // namespace

TavrinGame::DialogTap TavrinGame::TakeDialogTap(NControllerComponent* controls)
{
	static const NHashedString gameplay("Gameplay", false);
	static const NHashedString status("Status", false);
	static const NHashedString jump("Jump", false);
	static const NHashedString enter("Enter", false);
	static const NHashedString interact("Interact", false);
	uint8_t taps = pendingDialogTaps;
	pendingDialogTaps = 0;
	if (!bDialogFrameRead)
	{
		taps |= MenuTaps(controls);
		bDialogFrameRead = true;
	}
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

void TavrinGame::ReadDialogTapsAtFrameEnd(NEntity* player)
{
	if (!bDialogFrameRead)
	{
		NDialogConsumerComponent* dialog = OpenDialog(player);
		NControllerComponent* controls = dialog != nullptr ? player->GetComponent<NControllerComponent>() : nullptr;
		const uint8_t taps = controls != nullptr ? MenuTaps(controls) : 0;
		pendingDialogTaps |= taps;
		// A "Cancel" the dialog takes must not also open the pause menu.
		if ((taps & Bit(DialogTap::Back)) != 0 && TakesBack(*dialog))
			bSuppressPauseMenu = true;
	}
	bDialogFrameRead = false;
}

bool TavrinGame::DriveOpenDialog(NEntity* entity)
{
	NDialogConsumerComponent* dialog = OpenDialog(entity);
	if (dialog == nullptr)
	{
		// The frame's taps were play's; one that opens a dialog does not also act in it.
		bDialogFrameRead = true;
		pendingDialogTaps = 0;
		return false;
	}
	NControllerComponent* controls = entity->GetComponent<NControllerComponent>();
	if (controls == nullptr)
		return true;

	const DialogTap tap = TakeDialogTap(controls);
	static const char* const names[] = {"", "Up", "Down", "Back", "Advance"};
	if (tap != DialogTap::None)
		NLogf("Dialog tap: %s", names[static_cast<int>(tap)]);
	switch (tap)
	{
	case DialogTap::Up:
		if (dialog->MoveSelectedOption(-1))
			PlayDialogAudio(CueSelectUp);
		break;
	case DialogTap::Down:
		if (dialog->MoveSelectedOption(1))
			PlayDialogAudio(CueSelectDown);
		break;
	case DialogTap::Back:
		if (!TakesBack(*dialog))
			break;
		if (dialog->RevealedCount < dialog->MainText.GetPercLength())
		{
			if (dialog->CanAdvanceDialog())
				dialog->AdvanceDialog(false);
		}
		else
		{
			PlayDialogAudio(CueClose);
			dialog->TryCloseDialog();
		}
		// The same press must not open the pause menu this frame.
		bSuppressPauseMenu = true;
		break;
	case DialogTap::Advance:
		if (dialog->CanAdvanceDialog())
			PlayDialogAudio(dialog->AdvanceDialog(true) ? CueAdvance : CueClose);
		break;
	case DialogTap::None:
		break;
	}
	return true;
}
