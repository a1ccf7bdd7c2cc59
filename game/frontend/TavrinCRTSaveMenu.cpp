/*
 * Offers three user slots and stores the live CRT settings in the chosen one. The constructor
 * names each slot button after its preset set, and Handle uses that same name to find the set to
 * fill and save. After a slot is handled the menu closes itself, returning to the menu below.
 */
#include "frontend/TavrinCRTSaveMenu.h"

#include "core/NLog.h"
#include "crt/MenuTrace.h"
#include "data/NLocMgr.h"
#include "frontend/CRTMenuLayout.h"
#include "frontend/CRTPresets.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlay.h"
#include "frontend/FrontEndHost.h"

namespace
{

NMenuButton* NewButton(const NString& text, float y, const char* name)
{
	NMenuButton* button = new NMenuButton();
	button->SetFont(NMenuHost::CallGetDefaultMenuFont());
	button->SetScale(CRTMenuLayout::TextScale);
	button->SetLocation(Pin_Center, CRTMenuLayout::ColumnX, y);
	button->SetText(text);
	if (name != nullptr)
		button->Name = NHashedString(name);
	return button;
}

} // namespace

TavrinCRTSaveMenu::TavrinCRTSaveMenu()
{
	// Without an installed host there are no quads to show, and the menu is built all the same.
	if (FrontEndHost* game = FrontEndHost::Installed())
		game->SetTunerQuadsVisible(true);
	NLocMgr* strings = NLocMgr::GetInstance();
	NMenuButton* back =
	    NewButton(strings->GetString(NHashedString("Menus"), NHashedString("GameOptionsMenu"), NHashedString("Back")),
	              640.0f, nullptr);
	// Back must be widget 0, the index Handle tests for.
	AddButton(back);
	bCancelLocked = true;
	NUtilVector<NMenuButton*> slots;
	const char* const names[3] = {"User1", "User2", "User3"};
	// The slots stand at 192, 256 and 320. One string serves as text key, button name and, in
	// Handle, preset set name, so a renamed slot has to change in both lists.
	for (int i = 0; i < 3; ++i)
	{
		NMenuButton* slot = NewButton(
		    strings->GetString(NHashedString("TavrinMenus"), NHashedString("GameOptions"), NHashedString(names[i])),
		    192.0f + 64.0f * (float)i, names[i]);
		AddButton(slot);
		slots.push(slot);
	}
	NMenuUnderlay* underlay = AddEncompassingUnderlay(slots, NVec2(80.0f, 64.0f));
	// This keeps the slot box at least as wide as the boxes of the other CRT menus, which use the
	// same minimum.
	underlay->SetDimensions(underlay->Width > CRTMenuLayout::MinBoxWidth ? underlay->Width : CRTMenuLayout::MinBoxWidth,
	                        underlay->Height);
	NUtilVector<NMenuButton*> backOnly;
	backOnly.push(back);
	AddEncompassingUnderlay(backOnly, NVec2(80.0f, 64.0f));
}

void TavrinCRTSaveMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	TraceMenuMessage(*this, "CRT save menu", message);
	if (message.Code == MenuMsg_Cancel)
	{
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		return;
	}
	if (message.Code != MenuMsg_Accept)
		return;
	if (SelectedIndex == 0)
	{
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		return;
	}
	const NMenuButton* selected = GetButton(SelectedIndex);
	if (selected == nullptr)
		return;
	for (const char* slot : {"User1", "User2", "User3"})
	{
		if (selected->Name != NHashedString(slot))
			continue;
		// The copy comes before the save, since SaveCRTSets is given just the slot's name and
		// works from that set. gNullStr as the source stands for the live sections.
		CRTPresets::CopyCRTSets(gNullStr, NHashedString(slot), false);
		if (CRTPresets::SaveCRTSets(NHashedString(slot)))
			NLogf("CRT preset saved: %s", slot);
		// The menu closes whatever SaveCRTSets returned; the result decides only whether the log
		// line appears.
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		return;
	}
}
