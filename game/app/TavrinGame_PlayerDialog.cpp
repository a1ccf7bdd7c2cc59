// The player's dialog box as its control step drives it, and the menus' hold on the player.
#include "app/TavrinGame.h"

#include "components/NControllerComponent.h"
#include "core/NEntity.h"
#include "ui/NDialogConsumerComponent.h"
#include "ui/NMenuMgr.h"

namespace
{
// The DialogAudioCue values the dialog steps play.
constexpr int32_t CueClose = 1;
constexpr int32_t CueAdvance = 2;
constexpr int32_t CueSelectUp = 3;
constexpr int32_t CueSelectDown = 4;
} // namespace

bool TavrinGame::DriveOpenDialog(NEntity* entity)
{
	static const NHashedString gameplay("Gameplay", false);
	static const NHashedString menus("Menus", false);
	NDialogConsumerComponent* dialog = entity != nullptr ? entity->GetComponent<NDialogConsumerComponent>() : nullptr;
	if (dialog == nullptr || (dialog->MainText.GetLength() == 0 && !dialog->bClosing))
		return false;
	NControllerComponent* controls = entity->GetComponent<NControllerComponent>();
	if (controls == nullptr)
		return true;
	auto pressed = [controls](const NHashedString& group, const char* control)
	{ return controls->IsDownEdge(group, NHashedString(control, false)); };

	if (controls->IsRepeating(menus, NHashedString("NavUp", false)))
	{
		if (dialog->MoveSelectedOption(-1))
			PlayDialogAudio(CueSelectUp);
		return true;
	}
	if (controls->IsRepeating(menus, NHashedString("NavDown", false)))
	{
		if (dialog->MoveSelectedOption(1))
			PlayDialogAudio(CueSelectDown);
		return true;
	}
	if (pressed(menus, "Cancel") || pressed(gameplay, "Status"))
	{
		const bool revealing = dialog->RevealedCount < dialog->MainText.GetPercLength();
		if (revealing)
		{
			if (dialog->CanAdvanceDialog())
				dialog->AdvanceDialog(false);
		}
		else
		{
			if (!dialog->CanCloseDialog())
				return true;
			PlayDialogAudio(CueClose);
			dialog->TryCloseDialog();
		}
		// The same press must not open the pause menu this frame.
		bSuppressPauseMenu = true;
		return true;
	}
	if (pressed(gameplay, "Jump") || pressed(gameplay, "Enter") || pressed(gameplay, "Interact") ||
	    pressed(menus, "Accept"))
	{
		if (dialog->CanAdvanceDialog())
			PlayDialogAudio(dialog->AdvanceDialog(true) ? CueAdvance : CueClose);
	}
	return true;
}
