/*
 * Pairs a brightness slider with a calibration picture. The slider is bound to its variable at
 * construction, so message handling is left with two jobs: closing on Back and switching the
 * picture as the menu gains or loses the top place.
 */
#include "ui/NDefaultBrightnessMenu.h"

#include "data/NLocMgr.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"

namespace
{

NString BrightnessString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("BrightnessMenu"),
	                                         NHashedString(key));
}

} // namespace

NDefaultBrightnessMenu::NDefaultBrightnessMenu()
{
	NMenuButton* back = new NMenuButton();
	back->SetFont(NMenuHost::CallGetDefaultMenuFont());
	back->SetScale(1.0f);
	back->SetLocation(Pin_Center, 512.0f, 672.0f);
	back->SetText(BrightnessString("Back"));
	// Back takes index 0, which the Accept case depends on.
	AddButton(back);
	AddSlider(332.8f, 608.0f, 0.5f, 0.8f, 1.0f, NHashedString("Video"), NHashedString("Brightness"),
	          BrightnessString("Brightness"), NString(""), nullptr, NString("%+.2f"), NString("%+.2f"));
	AddCentredSettingsUnderlay(*this);
	Calibration.AddUnderlay(*this);
}

void NDefaultBrightnessMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	switch (message.Code)
	{
	case MenuMsg_Accept:
		// Accept while the slider is selected has no effect here.
		if (SelectedIndex == 0)
			TryConfirmChanges();
		break;
	case MenuMsg_Opened:
	case MenuMsg_Revealed:
		// Covered hides the picture without closing the menu, so Revealed has to show it again
		// just as Opened does.
		Calibration.SetVisible(true);
		break;
	case MenuMsg_Closed:
	case MenuMsg_Covered:
		Calibration.SetVisible(false);
		break;
	default:
		break;
	}
}

void NDefaultBrightnessMenu::TryConfirmChanges()
{
	NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}
