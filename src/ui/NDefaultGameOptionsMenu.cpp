/*
 * Runs a settings page that asks before it is left with changes. Accept on Back and Cancel both
 * lead to TryConfirmChanges, which closes the page or opens a question over it; the answer comes
 * back through static callbacks that close the page.
 */
#include "ui/NDefaultGameOptionsMenu.h"

#include "data/NLocMgr.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"

namespace
{

NString GameOptionsString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("GameOptionsMenu"),
	                                         NHashedString(key));
}

} // namespace

NDefaultGameOptionsMenu::NDefaultGameOptionsMenu()
{
	NMenuButton* back = new NMenuButton();
	back->SetText(GameOptionsString("Back"));
	back->SetLocation(Pin_Center, 512.0f, 576.0f);
	back->SetFont(NMenuHost::CallGetDefaultMenuFont());
	back->SetScale(1.0f);
	AddButton(back);
	// Keeps the base from closing the page on Cancel before the question could be asked.
	bCancelLocked = true;
	bChanged = false;
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
}

void NDefaultGameOptionsMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	// Index 0 is Back, the first button the constructor adds.
	if ((message.Code == MenuMsg_Accept && SelectedIndex == 0) || message.Code == MenuMsg_Cancel)
		TryConfirmChanges();
}

void NDefaultGameOptionsMenu::TryConfirmChanges()
{
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	if (!bChanged)
	{
		mgr->CloseMenu(MenuNav_Back);
		return;
	}
	NDefaultConfirmationMenu* question = NDefaultMenuHost::CallGetConfirmationMenu(true);
	// Without a question menu the page simply stays open.
	if (question == nullptr)
		return;
	question->SetConfirmationText(GameOptionsString("ConfirmChanges"));
	question->NoCallback = &NDefaultGameOptionsMenu::OnRejectedChanges;
	question->YesCallback = &NDefaultGameOptionsMenu::OnAcceptedChanges;
	question->CallbackMenu = this;
	// Opened last, when the text and callbacks are already in place.
	mgr->OpenMenu(question, MenuNav_Forward);
}

void NDefaultGameOptionsMenu::OnAcceptedChanges(NGameMenu*)
{
	// The question has queued its own close by now, so this one is meant for the page beneath it.
	NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}

void NDefaultGameOptionsMenu::OnRejectedChanges(NGameMenu*)
{
	NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}
