/*
 * Builds a page of buttons from the input handler's joystick list and the "Input" settings, and
 * rebuilds it whole after each change. Handle reads the selected widget and passes the work to
 * TrySpin or ChooseController. Both store their result in the configuration first and then call
 * SetUpButtons, which reads it back. The position of a widget in Buttons carries meaning: Back,
 * spinner and wizard take 0 to 2 and the device rows start at 3.
 */
#include "app/NDefaultJoysticksMenu.h"

#include <algorithm>
#include <string>

#include "app/NBaseGame.h"
#include "app/NGlyphWizardMenu.h"
#include "app/NWindow.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "input/NInputHandler.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlay.h"
#include "ui/NSettingsMenuParts.h"

namespace
{

// The 56-unit row of a full-size button times the 0.65 text scale of the device rows, which gives
// 36.4.
constexpr float RowStep = 56.0f * 0.65f;

NString JoyString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("JoysticksMenu"),
	                                         NHashedString(key));
}

// Turns a null text into "", since a std::string must not be built from a null pointer. The result
// points into text, so it is good only while text lives.
const char* Chars(const NString& text)
{
	return text.getString() != nullptr ? text.getString() : "";
}

const char* Chars(const NHashedString& text)
{
	return text.getString() != nullptr ? text.getString() : "";
}

const NHashedString& InputSection()
{
	static const NHashedString section("Input");
	return section;
}

// Assigns a configuration variable, running its callback only when the value changed.
void AssignString(const char* name, const NHashedString& value)
{
	// Access may answer null; the assignment is then skipped.
	if (ConfigVariable* variable = NConfigFile::GetInstance()->Access(InputSection(), NHashedString(name)))
		variable->AssignString(value);
}

void AssignBool(const char* name, bool value)
{
	if (ConfigVariable* variable = NConfigFile::GetInstance()->Access(InputSection(), NHashedString(name)))
		variable->AssignBool(value);
}

// Appends the widget to the menu, so the order of the calls decides each widget's index.
NMenuButton* AddWidget(NGameMenu& menu, NMenuButton* widget, EPinLocation pin, float x, float y, float scale,
                       const NString& text)
{
	widget->SetFont(NMenuHost::CallGetDefaultMenuFont());
	widget->SetScale(scale);
	widget->SetLocation(pin, x, y);
	widget->SetText(text);
	menu.AddButton(widget);
	return widget;
}

// At least 960 wide, height kept, centred on x = 512 at its own centre height.
void WidenAndCentre(NMenuUnderlay* underlay)
{
	if (underlay == nullptr)
		return;
	// A width of 700 becomes 960, while 1100 stays as it is.
	underlay->SetDimensions(std::max(underlay->Width, 960.0f), underlay->Height);
	underlay->SetLocation(Pin_Center, 512.0f, underlay->Top + underlay->Height * 0.5f);
}

} // namespace

NDefaultJoysticksMenu::NDefaultJoysticksMenu()
{
	if (NBaseGame* game = NBaseGame::GetInstance())
	{
		game->InputDeinit();
		game->InputInit();
	}
	SetUpButtons(true);
}

// With m pads, Buttons ends up as Back 0, spinner 1, wizard 2, pads 3 to m + 2, "None" m + 3 and
// the "Devices" label m + 4. Handle and the two underlay loops below depend on these places, so a
// widget added earlier shifts them all.
void NDefaultJoysticksMenu::SetUpButtons(bool firstBuild)
{
	ClearButtons();
	ClearUnderlays();
	NInputHandler* handler = NInputHandler::GetInstance();
	const NUtilVector<AvailableEnumedJoystick> pads = handler->Joysticks;
	const int32_t selected = handler->SelectedJoystick;
	const int32_t m = (int32_t)pads.Count;
	NConfigFile* config = NConfigFile::GetInstance();

	AddWidget(*this, new NMenuButton(), Pin_Bottom, 512.0f, 672.0f, 1.0f, JoyString("Back"));

	const NHashedString glyphSet = config->GetVariableValue_String(InputSection(), NHashedString("GlyphSet"));
	// Any text other than the three known ones, the empty one included, leaves the automatic
	// choice.
	GlyphChoice = 0;
	if (glyphSet == NHashedString("xbox"))
		GlyphChoice = 1;
	else if (glyphSet == NHashedString("ps"))
		GlyphChoice = 2;
	else if (glyphSet == NHashedString("gen"))
		GlyphChoice = 3;
	const char* const choiceKeys[4] = {"Glyphs_Def", "Glyphs_Xbox", "Glyphs_PS", "Glyphs_Gen"};
	NMenuButton* spinner =
	    AddWidget(*this, new NMenuButton(), Pin_Bottom, 512.0f, 532.0f, 1.0f,
	              NString::ResolveMarkup(SpinnerText(JoyString("GlyphSet"), JoyString(choiceKeys[GlyphChoice]))));
	spinner->ClickKind = Click_Horizontal;
	spinner->Name = NHashedString("Spinner_Override");
	NMenuButton* wizard = AddWidget(*this, new NMenuButton(), Pin_Bottom, 512.0f, 602.0f, 1.0f, JoyString("Wizard"));
	wizard->Name = NHashedString("Wizard");

	const bool showIds = config->GetVariableValue_Bool(InputSection(), NHashedString("ShowDeviceGUIDs"));
	const std::string mark = std::string(Chars(JoyString("Selected"))) + " ";
	for (int32_t k = 0; k < m; ++k)
	{
		std::string text = Chars(pads.Data[k].GetProductName());
		if (showIds)
			text = text + " (" + Chars(pads.Data[k].glyphSet) + ", " + Chars(pads.Data[k].guidText) + ")";
		if (k == selected)
			text = mark + text;
		// The offset of 2 leaves room for the heading at y = 96: pad 0 is at 168.8 and pad 1 at
		// 205.2.
		AddWidget(*this, new NMenuButton(), Pin_TopLeft, 96.0f, 96.0f + (float)(k + 2) * RowStep, 0.65f,
		          NString(text.c_str()));
	}
	// A negative selection means that no controller is in use, so the mark goes to this row.
	const std::string none = (selected < 0 ? mark : std::string()) + Chars(JoyString("None"));
	// This row follows the last pad, so Accept on it passes m to ChooseController. With two pads
	// it is button 5 and passes 2.
	AddWidget(*this, new NMenuButton(), Pin_TopLeft, 96.0f, 96.0f + (float)(m + 2) * RowStep, 0.65f,
	          NString(none.c_str()));
	// Drawn at the top but added last, so that the pads keep starting at index 3.
	AddWidget(*this, new NMenuLabel(), Pin_TopLeft, 96.0f, 96.0f, 1.0f, JoyString("Devices"));

	// The first underlay encloses the device rows with their heading, the second the three buttons
	// at the bottom.
	NUtilVector<NMenuButton*> list;
	for (uint32_t i = 3; i < Buttons.Count; ++i)
		list.push(Buttons.Data[i]);
	WidenAndCentre(AddEncompassingUnderlay(list, NVec2(80.0f, 64.0f)));
	list.clear();
	for (uint32_t i = 0; i < 3; ++i)
		list.push(Buttons.Data[i]);
	WidenAndCentre(AddEncompassingUnderlay(list, NVec2(80.0f, 64.0f)));

	if (!firstBuild)
		SetButtonBackgroundVisibility(true);
}

void NDefaultJoysticksMenu::TrySpin(int step)
{
	GlyphChoice += step;
	// Wraps to the opposite end: -1 from 0 gives 3, and 1 from 3 gives 0.
	if (GlyphChoice < 0)
		GlyphChoice = 3;
	else if (GlyphChoice > 3)
		GlyphChoice = 0;
	// Must keep the same order as choiceKeys and the GlyphSet comparisons in SetUpButtons. The
	// value is stored before the rebuild, because SetUpButtons works out GlyphChoice again from
	// the configuration.
	const char* const sets[4] = {"", "xbox", "ps", "gen"};
	AssignString("GlyphSet", NHashedString(sets[GlyphChoice]));
	SetUpButtons(false);
}

// index is a place in the handler's joystick list, or the list's length for the "None" row. The
// setting is written after the handler has made its choice, and the rebuild comes last so that the
// mark moves to the new row.
void NDefaultJoysticksMenu::ChooseController(int index)
{
	NInputHandler* handler = NInputHandler::GetInstance();
	NBaseGame* game = NBaseGame::GetInstance();
	SDL_Window* window = game != nullptr && game->Window != nullptr ? game->Window->Window : nullptr;
	handler->CreateAvailableEnumedJoystick(window, index);
	AssignString("Controller", NBaseGame::GetControllerConfigText());
	// Ending up without a controller also turns the preferred controller off. Picking a pad does
	// not turn it back on.
	if (handler->SelectedJoystick < 0)
		AssignBool("UsePreferredController", false);
	SetUpButtons(false);
}

void NDefaultJoysticksMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	NMenuButton* selected = GetButton(SelectedIndex);
	if (selected == nullptr)
		return;
	const bool spinner = selected->Name == NHashedString("Spinner_Override");
	// TrySpin and ChooseController rebuild the page and throw away the widget that selected points
	// to, so nothing may use it after they return.
	switch (message.Code)
	{
	case MenuMsg_NavLeft:
		if (spinner)
			TrySpin(-1);
		break;
	case MenuMsg_NavRight:
		if (spinner)
			TrySpin(1);
		break;
	case MenuMsg_Accept:
		// The wizard is told by its name before the index tests. Device rows subtract the three
		// fixed buttons: index 4 chooses pad 1.
		if (selected->Name == NHashedString("Wizard"))
			NMenuMgr::GetInstance()->OpenMenu(new NGlyphWizardMenu(), MenuNav_Forward);
		else if (SelectedIndex == 0)
			NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		else if (SelectedIndex >= 3)
			ChooseController(SelectedIndex - 3);
		else if (spinner)
			TrySpin(1);
		break;
	default:
		break;
	}
}
