/*
 * Lays out sliders bound to configuration variables and a spinner that steps the colour-blind
 * mode. Input reaches the base menu first, then Handle checks the selected widget: the spinner is
 * known by its name, Back by index 0. A spin writes the variable, reads it back and redraws the
 * text, so the display follows what was stored. Opening or closing, covering or revealing the menu
 * toggles the calibration picture.
 */
#include "ui/NDefaultAccessibilityMenu.h"

#include "core/NStringMgr.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuSlider.h"

namespace
{

NString AccessibilityString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("AccessibilityMenu"),
	                                         NHashedString(key));
}

ConfigVariable* ModeVariable()
{
	return NConfigFile::GetInstance()->Access(NHashedString("Accessibility"), NHashedString("ColorBlindType"));
}

NHashedString SpinnerName()
{
	return NHashedString("Spinner_Mode");
}

} // namespace

NDefaultAccessibilityMenu::NDefaultAccessibilityMenu()
{
	NFont* font = NMenuHost::CallGetDefaultMenuFont();
	NMenuButton* back = new NMenuButton();
	back->SetFont(font);
	back->SetScale(0.65f);
	back->SetLocation(Pin_Left, 80.0f, 680.81f);
	back->SetText(NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("BrightnessMenu"),
	                                                NHashedString("Back")));
	// Must be added first: Handle takes index 0 for Back.
	AddButton(back);

	const NHashedString section("Accessibility");
	// The arrays run in parallel: entry i gives a slider's variable, its label key and its row.
	// Entries 0 and 1 must stay the colour-blind pair, because they are disabled by index below.
	const char* const variables[4] = {"ColorBlindCorrection", "ColorBlindSimulation", "ScreenShake", "Flashing"};
	const char* const names[4] = {"Correction", "Simulation", "ScreenShake", "Flashing"};
	// One row per widget, 36.4 units apart, from the mode spinner down to Back: the spinner's text runs
	// wide from the left edge, so it has a row of its own above the sliders, whose names end at x = 608.
	const float rows[4] = {535.2f, 571.6f, 608.0f, 644.4f};
	NConfigSlider* sliders[4] = {};
	for (int i = 0; i < 4; ++i)
		sliders[i] = AddSlider(624.0f, rows[i], 0.5f, 0.5f, 1.0f, section, NHashedString(variables[i]),
		                       AccessibilityString(names[i]), NString(""), nullptr, NString("%+.2f"), NString("%+.2f"));

	CurrentMode = ModeVariable()->Value.Int;
	NMenuButton* spinner = new NMenuButton();
	spinner->SetFont(font);
	spinner->SetScale(0.65f);
	// One 36.4 step above the first slider row: 535.2 - 36.4 = 498.8.
	spinner->SetLocation(Pin_Left, 80.0f, 498.8f);
	spinner->SetText(GetModeText());
	spinner->Name = SpinnerName();
	spinner->ClickKind = Click_Horizontal;
	AddButton(spinner);

	// Shake and flashing, sliders 2 and 3, stay enabled whatever the answer.
	const bool adjustable = NDefaultMenuHost::CallCanAdjustPostEffects();
	spinner->bEnabled = adjustable;
	sliders[0]->bEnabled = adjustable;
	sliders[1]->bEnabled = adjustable;

	AddCentredSettingsUnderlay(*this);
	Calibration.AddUnderlay(*this);
}

void NDefaultAccessibilityMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	// Looked up after the base has handled the message, so the test uses the selection as it
	// stands then.
	NMenuButton* selected = GetButton(SelectedIndex);
	const bool onSpinner = selected != nullptr && selected->Name == SpinnerName();
	switch (message.Code)
	{
	case MenuMsg_NavLeft:
		if (onSpinner)
			TrySpin_Mode(-1);
		break;
	case MenuMsg_NavRight:
		if (onSpinner)
			TrySpin_Mode(1);
		break;
	// Accept on the spinner steps forward like the right key; on a slider it does nothing here.
	case MenuMsg_Accept:
		if (onSpinner)
			TrySpin_Mode(1);
		else if (SelectedIndex == 0)
			TryConfirmChanges();
		break;
	case MenuMsg_Opened:
	case MenuMsg_Revealed:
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

void NDefaultAccessibilityMenu::TrySpin_Mode(int delta)
{
	NMenuButton* selected = GetButton(SelectedIndex);
	// The method is public, so it repeats the check that Handle makes; without it another widget's
	// text would be overwritten.
	if (selected == nullptr || selected->Name != SpinnerName())
		return;
	CurrentMode += delta;
	ConfigVariable* mode = ModeVariable();
	mode->AssignInt(CurrentMode);
	// The stored value can differ from the one assigned, because the variable's callback wraps it:
	// stepping on from 4 assigns 5 and reads back 0. Skipping this read would leave the spinner on
	// a mode without a valid text key.
	CurrentMode = mode->Value.Int;
	selected->SetText(GetModeText());
}

void NDefaultAccessibilityMenu::TryConfirmChanges()
{
	NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}

NString NDefaultAccessibilityMenu::GetModeText() const
{
	// The mode number forms the text key, so mode 2 looks up "Mode2"; each mode needs such an
	// entry.
	return SpinnerText(AccessibilityString("Mode"), AccessibilityString(Text("Mode%d", CurrentMode)));
}
