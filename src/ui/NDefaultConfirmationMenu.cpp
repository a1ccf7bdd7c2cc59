/*
 * Asks a question and reports the answer through callbacks that receive CallbackMenu. Buttons are
 * added before the label, so Yes, No and the optional Cancel have indices 0, 1 and 2, which Handle
 * uses to tell them apart. Changing the question rebuilds the underlay around the new text.
 */
#include "ui/NDefaultConfirmationMenu.h"

#include "data/NLocMgr.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"

namespace
{

NString MenuString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("ConfirmationMenu"),
	                                         NHashedString(key));
}

NMenuButton* MakeButton(const char* key, float x, float y, float scale)
{
	NMenuButton* button = new NMenuButton();
	button->SetFont(NMenuHost::CallGetDefaultMenuFont());
	button->SetScale(scale);
	button->SetText(MenuString(key));
	button->SetLocation(Pin_Center, x, y);
	return button;
}

} // namespace

NDefaultConfirmationMenu::NDefaultConfirmationMenu(bool hasCancel) : bHasCancel(hasCancel)
{
	// Two buttons sit 192 units either side of the centre at 512; three sit 256 apart, with No in
	// the centre.
	AddButton(MakeButton("Yes", hasCancel ? 256.0f : 320.0f, 440.0f, 1.0f));
	AddButton(MakeButton("No", hasCancel ? 512.0f : 704.0f, 440.0f, 1.0f));
	if (hasCancel)
		AddButton(MakeButton("Cancel", 768.0f, 440.0f, 1.0f));
	QuestionLabel = new NMenuLabel();
	QuestionLabel->SetFont(NMenuHost::CallGetDefaultMenuFont());
	QuestionLabel->SetScale(0.75f);
	// Long questions wrap inside the 4:3 canvas, leaving the underlay's margins on the screen.
	QuestionLabel->SetWrapWidth(QuestionWrapWidth);
	QuestionLabel->SetLocation(Pin_Bottom, 512.0f, 356.0f);
	AddButton(QuestionLabel);
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
}

void NDefaultConfirmationMenu::SetConfirmationText(NString text)
{
	QuestionLabel->SetText(text);
	// The old underlay was sized for the previous text; without clearing it, a second one would be
	// added on top.
	ClearUnderlays();
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
}

void NDefaultConfirmationMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	// Without a menu to pass on, neither callback runs, but the buttons still close the dialog.
	const bool canCall = CallbackMenu != nullptr;
	switch (message.Code)
	{
	case MenuMsg_Opened:
		// Starts on Cancel, or on No when there is no Cancel, so a stray Accept does not confirm.
		Select(bHasCancel ? 2 : 1);
		break;
	case MenuMsg_Accept:
		if (SelectedIndex == 0)
		{
			// The close is requested before the callback, so whatever the callback asks of the
			// menu manager comes after it.
			NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
			if (canCall && YesCallback != nullptr)
				YesCallback(CallbackMenu);
		}
		else if (SelectedIndex == 1)
		{
			NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
			if (canCall && NoCallback != nullptr)
				NoCallback(CallbackMenu);
		}
		else if (SelectedIndex == 2 && bHasCancel)
			NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		// Index 2 is the label when there is no Cancel button, which is why the last branch also
		// tests bHasCancel.
		break;
	case MenuMsg_Cancel:
		// The base has queued the close; on two buttons the Cancel control answers No.
		if (!bHasCancel && canCall && NoCallback != nullptr)
			NoCallback(CallbackMenu);
		break;
	default:
		break;
	}
}
