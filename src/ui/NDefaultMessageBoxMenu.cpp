/*
 * Builds a modal message box and reports its dismissal through a plain function pointer. The
 * constructor adds the button, the label and the underlay; the owner then supplies the text,
 * CallbackMenu and ClosedCallback. Handle lets the base class act first, and the callback runs
 * only if both pointers are set.
 */
#include "ui/NDefaultMessageBoxMenu.h"

#include "data/NLocMgr.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"

NDefaultMessageBoxMenu::NDefaultMessageBoxMenu()
{
	NMenuButton* ok = new NMenuButton();
	ok->SetFont(NMenuHost::CallGetDefaultMenuFont());
	ok->SetScale(0.65f);
	ok->SetText(NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("ConfirmationMenu"),
	                                              NHashedString("OK")));
	ok->SetLocation(Pin_Center, 512.0f, 496.0f);
	// Added first so that OK is widget 0, the index Handle selects on opening and tests on Accept.
	AddButton(ok);
	MessageLabel = new NMenuLabel();
	MessageLabel->SetFont(NMenuHost::CallGetDefaultMenuFont());
	MessageLabel->SetScale(0.5f);
	// Long messages wrap inside the 4:3 canvas, leaving the underlay's margins on the screen.
	MessageLabel->SetWrapWidth(NDefaultConfirmationMenu::QuestionWrapWidth);
	MessageLabel->SetLocation(Pin_Center, 512.0f, 328.0f);
	AddButton(MessageLabel);
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
}

void NDefaultMessageBoxMenu::SetConfirmationText(NString text)
{
	MessageLabel->SetText(text);
	// The old underlay was fitted to the previous text, so it is dropped before a new one is
	// added; otherwise both would remain.
	ClearUnderlays();
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
}

void NDefaultMessageBoxMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	switch (message.Code)
	{
	case MenuMsg_Opened:
		Select(0);
		break;
	case MenuMsg_Accept:
		if (SelectedIndex == 0)
		{
			// The close is only queued, so the members read next for the callback are still valid.
			NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
			if (CallbackMenu != nullptr && ClosedCallback != nullptr)
				ClosedCallback(CallbackMenu);
		}
		break;
	case MenuMsg_Cancel:
		if (CallbackMenu != nullptr && ClosedCallback != nullptr)
			ClosedCallback(CallbackMenu);
		break;
	default:
		break;
	}
}
