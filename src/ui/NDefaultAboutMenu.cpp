/*
 * Builds a page of two buttons and a label, then acts on Accept according to the selected widget's
 * name. Every widget comes from one template that sets font, scale, place and text.
 */
#include "ui/NDefaultAboutMenu.h"

#include "data/NLocMgr.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"

namespace
{

// T may be a button or a label, as both offer the four setters used here; y is the one coordinate
// that varies.
template <typename T> T* AboutWidget(const NString& text, float y)
{
	T* widget = new T();
	widget->SetFont(NMenuHost::CallGetDefaultMenuFont());
	widget->SetScale(1.0f);
	widget->SetLocation(Pin_Center, 512.0f, y);
	widget->SetText(text);
	return widget;
}

NString AboutString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("AboutMenu"), NHashedString(key));
}

} // namespace

NDefaultAboutMenu::NDefaultAboutMenu()
{
	AddButton(AboutWidget<NMenuButton>(AboutString("Back"), 576.0f));
	AddButton(AboutWidget<NMenuLabel>(AboutString("PlaceholderText"), 192.0f));
	NMenuButton* site = AboutWidget<NMenuButton>(NString(SiteAddress), 256.0f);
	// Handle recognises the button by this name, not by its index.
	site->Name = NHashedString("SiteButton");
	AddButton(site);
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
}

void NDefaultAboutMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	if (message.Code != MenuMsg_Accept)
		return;
	// A null selection or any widget without the site name closes the menu.
	NMenuButton* selected = GetButton(SelectedIndex);
	if (selected != nullptr && selected->Name == NHashedString("SiteButton"))
		NDefaultMenuHost::CallOpenURL(NString(SiteAddress));
	else
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}
