/*
 * Lays out a settings page with a Back button and one slider tied to a configuration variable, and
 * closes the page when Back is accepted.
 */
#include "ui/NDefaultMouseMenu.h"

#include "data/NLocMgr.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NSettingsMenuParts.h"

namespace
{

NString MouseString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("MouseMenu"), NHashedString(key));
}

} // namespace

NDefaultMouseMenu::NDefaultMouseMenu()
{
	NMenuButton* back = new NMenuButton();
	back->SetFont(NMenuHost::CallGetDefaultMenuFont());
	back->SetScale(1.0f);
	back->SetLocation(Pin_Center, 512.0f, 576.0f);
	back->SetText(MouseString("Back"));
	// Added before the slider so that Back is widget 0, the index Handle compares with
	// SelectedIndex.
	AddButton(back);

	AddSlider(332.8f, 320.0f, 0.5f, 0.8f, 1.0f, NHashedString("Input"), NHashedString("MouseScalar"),
	          MouseString("MouseSpeed"), NString(""), nullptr, NString("%+.2f"), NString("%+.2f"));
	// Comes last so that both widgets are already present when the underlay is made.
	AddCentredSettingsUnderlay(*this);
}

void NDefaultMouseMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	if (message.Code == MenuMsg_Accept && SelectedIndex == 0)
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}

void NDefaultMouseMenu::TryConfirmChanges()
{
	NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}
