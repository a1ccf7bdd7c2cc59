/*
 * Builds a column of four buttons and turns Accept on one of them into a page change. The order of
 * the keys in the constructor is what Handle relies on: it switches on SelectedIndex, so row 0
 * must stay Bindings and row 3 Back.
 */
#include "app/NDefaultControlsTopMenu.h"

#include "app/NBaseGame.h"
#include "data/NLocMgr.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"

NDefaultControlsTopMenu::NDefaultControlsTopMenu()
{
	if (NBaseGame* game = NBaseGame::GetInstance())
	{
		game->InputDeinit();
		game->InputInit();
	}
	const char* const keys[4] = {"Bindings", "Mouse", "Joysticks", "Back"};
	for (int i = 0; i < 4; ++i)
	{
		NMenuButton* button = new NMenuButton();
		button->SetFont(NMenuHost::CallGetDefaultMenuFont());
		button->SetScale(1.0f);
		// Rows are 56 units apart: 300, 356, 412 and 468.
		button->SetLocation(Pin_Center, 512.0f, 300.0f + 56.0f * (float)i);
		button->SetText(NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("ControlsMenu"),
		                                                  NHashedString(keys[i])));
		AddButton(button);
	}
	// Comes after the loop, because the underlay is fitted around buttons that must already be
	// there.
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
}

void NDefaultControlsTopMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	if (message.Code != MenuMsg_Accept)
		return;
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	NBaseGame* game = NBaseGame::GetInstance();
	NGameMenu* page = nullptr;
	switch (SelectedIndex)
	{
	case 0:
		page = game != nullptr ? game->GetControlGroupsMenu() : nullptr;
		break;
	case 1:
		page = game != nullptr ? game->GetMouseControlsMenu() : nullptr;
		break;
	case 2:
		page = game != nullptr ? game->GetJoysticksMenu() : nullptr;
		break;
	case 3:
		// Back has no page to open, so it returns here instead of falling through to OpenMenu.
		mgr->CloseMenu(MenuNav_Back);
		return;
	default:
		return;
	}
	// A game may answer no page for an entry; there is then nothing to open.
	if (page != nullptr)
		mgr->OpenMenu(page, MenuNav_Forward);
}
