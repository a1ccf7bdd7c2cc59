/*
 * Builds a column of page buttons from a list of entries and opens the page whose button is
 * accepted. SetUpButtons collects the entries and stores each one's name on its button; Handle
 * later reads that name from the selected button and gives it to HandleSubMenu, which asks the
 * menu host for the page and passes it to the menu manager. The name is the link between a button
 * and its action.
 */
#include "ui/NDefaultOptionsMenu.h"

#include "data/NLocMgr.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"

namespace
{

NSubMenuDatum OptionsEntry(const char* key)
{
	NSubMenuDatum entry;
	entry.Name = NHashedString(key);
	entry.File = NHashedString("Menus");
	entry.Section = NHashedString("OptionsMenu");
	entry.Key = NHashedString(key);
	return entry;
}

// A factory without a page of its own answers null, which the manager's queue skips.
void OpenPage(NGameMenu* menu)
{
	NMenuMgr::GetInstance()->OpenMenu(menu, MenuNav_Forward);
}

} // namespace

void NDefaultOptionsMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	if (message.Code != MenuMsg_Accept)
		return;
	NMenuButton* selected = GetButton(SelectedIndex);
	// With no button selected the null name goes in, which HandleSubMenu turns down at once.
	HandleSubMenu(selected != nullptr ? selected->Name : gNullStr);
}

void NDefaultOptionsMenu::AssembleSubMenuData(NUtilVector<NSubMenuDatum>& list)
{
	for (const char* key : {"Game", "Video", "Audio", "Controls", "Language", "About"})
		list.push(OptionsEntry(key));
}

// "Accessibility" is accepted although the default list lacks it, so a derived list can add that
// page without overriding this method. True means the name was recognised, even if the factory
// answered null and no page opens.
bool NDefaultOptionsMenu::HandleSubMenu(NHashedString name)
{
	if (name == gNullStr)
		return false;
	if (name == NHashedString("Game"))
		OpenPage(NDefaultMenuHost::CallGetGameOptionsMenu());
	else if (name == NHashedString("Video"))
		OpenPage(NDefaultMenuHost::CallGetVideoMenu());
	else if (name == NHashedString("Audio"))
		OpenPage(NDefaultMenuHost::CallGetAudioMenu());
	else if (name == NHashedString("Controls"))
		OpenPage(NDefaultMenuHost::CallGetTopLevelControlsMenu());
	else if (name == NHashedString("Accessibility"))
		OpenPage(NDefaultMenuHost::CallGetAccessibilityMenu());
	else if (name == NHashedString("About"))
		OpenPage(NDefaultMenuHost::CallGetAboutMenu());
	else if (name == NHashedString("Language"))
		OpenPage(NDefaultMenuHost::CallGetLanguageMenu());
	else if (name == NHashedString("Back"))
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
	else
		return false;
	return true;
}

void NDefaultOptionsMenu::SetUpButtons()
{
	NUtilVector<NSubMenuDatum> list;
	AssembleSubMenuData(list);
	// Pushed after the virtual call so that Back ends the column whatever a derived class lists.
	// It also keeps Count at 1 or more, so the unsigned Count - 1 below cannot wrap.
	list.push(OptionsEntry("Back"));
	NFont* font = NMenuHost::CallGetDefaultMenuFont();
	// The middle of the column sits on y = 384; with an even count it falls between two buttons.
	const float middle = (float)(list.Count - 1) / 2.0f;
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		const NSubMenuDatum& entry = list.Data[i];
		NMenuButton* button = new NMenuButton();
		button->SetText(NLocMgr::GetInstance()->GetString(entry.File, entry.Section, entry.Key));
		// The default seven entries give a middle of 3, so y runs from 216 to 552; six would give
		// 2.5 and run from 244 to 524.
		button->SetLocation(Pin_Center, 512.0f, 384.0f + 56.0f * ((float)i - middle));
		button->SetFont(font);
		button->SetScale(1.0f);
		button->Name = entry.Name;
		AddButton(button);
	}
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
}
