/*
 * Builds a small menu around a text field and closes it on Accept or Cancel. The constructor makes
 * and places the widgets, and Handle then recognises the two buttons purely by their position in
 * the widget list, so the order of the AddButton calls matters.
 */
#include "ui/NDefaultTextEntryMenu.h"

#include "data/NLocMgr.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuSlider.h"
#include "ui/NMenuTextEntry.h"

namespace
{

NString MenuString(const char* section, const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString(section), NHashedString(key));
}

template <typename T> T* Place(T* widget, float x, float y, float scale)
{
	widget->SetFont(NMenuHost::CallGetDefaultMenuFont());
	widget->SetScale(scale);
	widget->SetLocation(Pin_Center, x, y);
	return widget;
}

} // namespace

NDefaultTextEntryMenu::NDefaultTextEntryMenu(bool hasCancel) : bHasCancel(hasCancel)
{
	// Alone, Accept sits at 512; with Cancel the two stand at 256 and 768, each 256 away from that
	// middle.
	NMenuButton* accept = Place(new NMenuButton(), hasCancel ? 256.0f : 512.0f, 440.0f, 1.0f);
	accept->SetText(MenuString("TextEntryMenu", "Accept"));
	accept->Name = NHashedString("Accept");
	// Handle compares SelectedIndex with 0 and 1, so Accept has to be added first and Cancel, when
	// present, second.
	AddButton(accept);
	if (hasCancel)
	{
		NMenuButton* cancel = Place(new NMenuButton(), 768.0f, 440.0f, 1.0f);
		cancel->SetText(MenuString("TextEntryMenu", "Cancel"));
		cancel->Name = NHashedString("Cancel");
		AddButton(cancel);
	}
	HeaderLabel = Place(new NMenuLabel(), 512.0f, 216.0f, 0.75f);
	AddButton(HeaderLabel);
	EntryField = Place(new NMenuTextEntry(), 512.0f, 328.0f, 1.0f);
	EntryField->SetText(NString("Text Entry"));
	AddButton(EntryField);
	ConfigSliderRow = AddSlider(256.0f, 384.0f, 1.0f, 1.0f, 1.0f, gNullStr, NHashedString("FOV"),
	                            MenuString("AudioMenu", "VolumeSFX"), MenuString("AudioMenu", "VolumeSFXDesc"),
	                            HeaderLabel, NString("%.0f"), NString("%.0f"));
	AddButton(Place(new NConfigSlider(), 512.0f, 664.0f, 1.0f));
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
	bCancelLocked = true;
}

void NDefaultTextEntryMenu::SetHeaderText(NString text)
{
	HeaderLabel->SetText(text);
}

void NDefaultTextEntryMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	switch (message.Code)
	{
	case MenuMsg_Accept:
		// Without Cancel, the second widget added is the header label, so index 1 closes the menu
		// only when bHasCancel is set.
		if (SelectedIndex == 0 || (SelectedIndex == 1 && bHasCancel))
			NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		break;
	case MenuMsg_Cancel:
		if (bHasCancel)
			NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		break;
	default:
		break;
	}
}
