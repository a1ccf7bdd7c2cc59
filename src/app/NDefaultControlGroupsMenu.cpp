/*
 * Builds the controls page as one flat list of widgets and rebuilds all of it whenever its content
 * changes. SetUpButtons reads the groups, controls and bound inputs from the control config,
 * places the widgets and links them for navigation by their position in that list. Two maps tie
 * the group buttons and control rows back to config indices, and Handle uses them to turn an
 * accepted widget into a group switch or a binding page. Reset and Clear go through a confirmation
 * menu, whose answer comes back to a static handler that changes the config and rebuilds.
 */
#include "app/NDefaultControlGroupsMenu.h"

#include <string>

#include "app/NBaseGame.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"

namespace
{

// Widgets added before the first group button, and so that button's index. It has to match the
// number of AddWidget calls at the top of SetUpButtons, or every link is shifted.
constexpr int32_t FixedWidgets = 5;
constexpr float RowStep = 28.0f * 1.2f;
// The page's columns and rows in the 1024 x 768 canvas, which every screen shape shows whole: the
// underlay's 80 x 64 margins around them stay inside it too. Group names end before the control
// column; the heading and the buttons are small enough not to reach the next column or row.
constexpr float GroupColumn = 80.0f;
constexpr float ControlColumn = 288.0f;
constexpr float HeadingY = 72.0f;
constexpr float ButtonsBottom = 700.0f;
constexpr float ClearBottom = 660.0f;
constexpr float HeadingScale = 0.65f;
// A control row longer than this is cut, so the panel never passes the canvas's right edge.
constexpr float RowMaxWidth = 1024.0f - 80.0f - ControlColumn;

NString MenuString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("ControlGroupsMenu"),
	                                         NHashedString(key));
}

NHashedString GroupFile(const NControlGroup* group)
{
	// A null group falls through to "Controls", because && binds tighter than the conditional.
	return NHashedString(group != nullptr && group->engineGroup ? "EngineControls" : "Controls");
}

const char* Chars(const NString& text)
{
	// The pointer belongs to text, so use or copy it before text goes away.
	return text.getString() != nullptr ? text.getString() : "";
}

// The menu holds the widget from here on. The returned pointer is good only until the next
// ClearButtons, and the widget's index follows from the order of these calls.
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

// Shortens the widget's text until it is at most maxWidth wide, ending it with "..." when cut.
void CutToWidth(NMenuButton* widget, float maxWidth)
{
	if (widget->Width <= maxWidth)
		return;
	// Width is read again after each SetText, so the dots count towards the limit. If even "..."
	// is too wide, the loop stops with just the dots.
	std::string text = Chars(widget->Text);
	while (!text.empty() && widget->Width > maxWidth)
	{
		// Whole UTF-8 characters go: continuation bytes are dropped with their lead byte.
		while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
			text.pop_back();
		// Removes the lead byte or a plain ASCII character: for "é" (C3 A9) the inner loop took A9
		// and this takes C3.
		if (!text.empty())
			text.pop_back();
		widget->SetText(NString((text + "...").c_str()));
	}
}

void SetLinks(NMenuButton* widget, int32_t up, int32_t down, int32_t left, int32_t right)
{
	// Links are widget indices, not pointers, so a widget can be linked to one that is added
	// later.
	widget->Links[0] = up;
	widget->Links[1] = down;
	widget->Links[2] = left;
	widget->Links[3] = right;
}

// Which inputs a row shows: a controller's only while it is driven as a game controller, a plain
// joystick's only while one is open and no game controller is, the keyboard's and mouse's always.
bool IsShown(const NDefinedInput& input, bool gameController, bool joystick)
{
	if (input.type == EIT_Button)
	{
		if (input.input == 4)
			return gameController;
		if (input.input == 3)
			return joystick;
		return true;
	}
	if (input.type == EIT_Axis)
	{
		// Axis numbers outside both ranges, such as 2 or 40, fall through and are shown.
		if (input.input >= 34 && input.input <= 39)
			return gameController;
		if (input.input >= 4 && input.input <= 33)
			return joystick;
	}
	return true;
}

NString ControlRowText(const NControlGroup* group, NNamedControl* control)
{
	NLocMgr* loc = NLocMgr::GetInstance();
	std::string text = Chars(loc->GetString(GroupFile(group), group->name, control->name));
	text += ": ";
	NInputHandler* handler = NInputHandler::GetInstance();
	const bool gameController = handler != nullptr && handler->IsGameControllerSelected();
	// At most one of the two flags is true, so a selected game controller hides the plain joystick
	// inputs.
	const bool joystick = handler != nullptr && !gameController && handler->SelectedJoystick >= 0;
	bool anyGlyph = false;
	bool first = true;
	const NUtilVector<NDefinedInput>& inputs = control->inputs.boundInputs;
	for (uint32_t i = 0; i < inputs.Count; ++i)
	{
		if (!IsShown(inputs.Data[i], gameController, joystick))
			continue;
		NHashedString section;
		NHashedString key;
		bool glyph = false;
		inputs.Data[i].GetDisplayString(section, key, glyph);
		anyGlyph = anyGlyph || glyph;
		if (!first)
			text += ", ";
		first = false;
		text += Chars(loc->GetString(NHashedString("Input"), section, key));
	}
	const NString row(text.c_str());
	// One glyph is enough to send the whole row, control name included, through the markup pass.
	return anyGlyph ? NString::ResolveMarkup(row) : row;
}

} // namespace

NDefaultControlGroupsMenu::NDefaultControlGroupsMenu()
{
	if (NBaseGame* game = NBaseGame::GetInstance())
	{
		// Restarted before the build, because ControlRowText asks the input handler which device
		// is in use.
		game->InputDeinit();
		game->InputInit();
	}
	SelectedGroup = 0;
	SetUpButtons(true);
}

NDefaultControlGroupsMenu::~NDefaultControlGroupsMenu()
{
	GroupButtons.clear();
	ControlButtons.clear();
}

void NDefaultControlGroupsMenu::SetUpButtons(bool alreadyShown)
{
	ClearButtons();
	ClearUnderlays();
	// The maps hold pointers to the widgets just thrown away, so they are emptied in the same
	// step.
	GroupButtons.clear();
	ControlButtons.clear();

	// The order fixes the indices that Handle and the links rely on: 0 and 1 are the headings, 2
	// Back, 3 Reset, 4 Clear.
	AddWidget(*this, new NMenuLabel(), Pin_TopLeft, GroupColumn, HeadingY, HeadingScale, MenuString("Groups"));
	NMenuButton* header =
	    AddWidget(*this, new NMenuLabel(), Pin_TopLeft, ControlColumn, HeadingY, HeadingScale, NString(""));
	NMenuButton* back = AddWidget(*this, new NMenuButton(), Pin_BottomLeft, GroupColumn, ButtonsBottom, HeadingScale,
	                              MenuString("Back"));
	NMenuButton* reset = AddWidget(*this, new NMenuButton(), Pin_BottomLeft, ControlColumn, ButtonsBottom, HeadingScale,
	                               MenuString("Reset"));
	NMenuButton* clearButton = AddWidget(*this, new NMenuButton(), Pin_BottomLeft, ControlColumn, ClearBottom,
	                                     HeadingScale, MenuString("Clear"));
	const int32_t B = FixedWidgets;

	NControlConfig* config = NControlConfig::GetInstance();
	NLocMgr* loc = NLocMgr::GetInstance();
	const NHashedString groupName = config->GetGroupName(SelectedGroup);
	const NControlGroup* group = config->GetGroup(groupName);
	if (group != nullptr)
	{
		// Numbered placeholders let a translation put the two names in either order.
		NString text = MenuString("ControlsHeader").Replace(NString("%1"), MenuString("Controls"));
		text = text.Replace(NString("%2"), loc->GetString(GroupFile(group), gNullStr, groupName));
		header->SetText(text);
	}

	// Must equal the number of groups the loop below does not skip, since the links to the last
	// group are computed from it.
	const int32_t G = config->GetNumVisibleGroups();
	// Without a registered group there are no rows to bind: the group's name reads as null.
	const int32_t C = group != nullptr ? config->GetNumVisibleControls(groupName) : 0;
	// With three visible groups they sit at 5 to 7: up from Back leads to 7, down to 5, and either
	// side to Reset.
	SetLinks(back, B + G - 1, B, 3, 3);
	SetLinks(reset, 4, B, 2, 2);
	SetLinks(clearButton, B + G - 1, 3, 2, 2);

	bool bindable = false;
	if (group != nullptr)
	{
		bindable = group->userRebindable;
		if (!bindable)
		{
			bindable = NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("DevMode"));
		}
	}

	int32_t u = 0;
	NControlGroup* each = nullptr;
	// i counts registered groups and u only visible ones. If group 1 is hidden, group 2 gets u =
	// 1, widget index 6 and y = 177.6, while the map still stores 2.
	for (int i = 0; config->GetNextGroup(each, i); ++i)
	{
		if (each->hidden)
			continue;
		NMenuButton* button = AddWidget(*this, new NMenuButton(), Pin_TopLeft, GroupColumn, 144.0f + (float)u * RowStep,
		                                0.5f, loc->GetString(GroupFile(each), gNullStr, each->name));
		GroupButtons.insert(i, button);
		const int32_t side = bindable ? B + G : -1;
		SetLinks(button, u == 0 ? 2 : B + u - 1, u == G - 1 ? 2 : B + u + 1, side, side);
		++u;
	}

	int32_t s = 0;
	if (group != nullptr && !bindable)
	{
		CutToWidth(
		    AddWidget(*this, new NMenuLabel(), Pin_TopLeft, ControlColumn, 144.0f, 0.5f, MenuString("CannotBind")),
		    RowMaxWidth);
		// Leaves an empty row under the notice, so the first control starts at 144 + 2 * 33.6 =
		// 211.2.
		s = 2;
	}

	if (group != nullptr)
	{
		int32_t c = 0;
		NNamedControl* control = nullptr;
		for (int j = 0; config->GetNextControl(groupName, control, j); ++j)
		{
			if (control->hidden)
				continue;
			NMenuButton* row =
			    AddWidget(*this, bindable ? new NMenuButton() : new NMenuLabel(), Pin_TopLeft, ControlColumn,
			              144.0f + (float)(s + c) * RowStep, 0.5f, ControlRowText(group, control));
			CutToWidth(row, RowMaxWidth);
			ControlButtons.insert(j, row);
			// With three groups and two controls the rows are 8 and 9: 8 leads down to 9, 9 down
			// to Back, and both sideways to the first group. The notice label would shift these
			// indices, but it exists only when rows get no links.
			if (bindable)
				SetLinks(row, c == 0 ? 2 : c + B + G - 1, c == C - 1 ? 2 : c + B + G + 1, B, B);
			++c;
		}
	}

	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
	if (!alreadyShown)
		SetButtonBackgroundVisibility(true);
}

void NDefaultControlGroupsMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	switch (message.Code)
	{
	case MenuMsg_Opened:
		Select(2);
		break;
	case MenuMsg_Revealed:
		SetUpButtons(false);
		break;
	case MenuMsg_Accept:
	{
		NMenuButton* selected = GetButton(SelectedIndex);
		if (selected == nullptr)
			break;
		// Looks the key up by its widget; null means the widget is not in that map.
		if (const int* group = GroupButtons(selected))
		{
			// Copied out before the rebuild, which clears the map this pointer leads into.
			SelectedGroup = *group;
			SetUpButtons(false);
		}
		else if (const int* control = ControlButtons(selected))
		{
			NControlConfig* config = NControlConfig::GetInstance();
			const NHashedString groupName = config->GetGroupName(SelectedGroup);
			NBaseGame* game = NBaseGame::GetInstance();
			NGameMenu* page = game != nullptr
			                      ? game->GetControlBindingsMenu(groupName, config->GetControlName(groupName, *control))
			                      : nullptr;
			if (page != nullptr)
				NMenuMgr::GetInstance()->OpenMenu(page, MenuNav_Forward);
		}
		else if (SelectedIndex == 2)
			NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		else if (SelectedIndex == 3)
			AskConfirmation("ConfirmResetControls", &OnConfirmedResetControls);
		else if (SelectedIndex == 4)
			AskConfirmation("ConfirmClearControls", &OnConfirmedClearControls);
		break;
	}
	default:
		break;
	}
}

void NDefaultControlGroupsMenu::AskConfirmation(const char* key, void (*yes)(NGameMenu*))
{
	NBaseGame* game = NBaseGame::GetInstance();
	NDefaultConfirmationMenu* confirmation = game != nullptr ? game->GetConfirmationMenu(false) : nullptr;
	if (confirmation == nullptr)
		return;
	confirmation->SetConfirmationText(MenuString(key));
	// Handed to the yes handler as its menu, so this page has to outlive the confirmation.
	confirmation->CallbackMenu = this;
	confirmation->YesCallback = yes;
	NMenuMgr::GetInstance()->OpenMenu(confirmation, MenuNav_Forward);
}

void NDefaultControlGroupsMenu::OnConfirmedResetControls(NGameMenu* menu)
{
	NControlConfig::GetInstance()->ResetToDefaults();
	// The cast holds because AskConfirmation registers these handlers only with this page as the
	// callback menu.
	static_cast<NDefaultControlGroupsMenu*>(menu)->SetUpButtons(true);
}

void NDefaultControlGroupsMenu::OnConfirmedClearControls(NGameMenu* menu)
{
	NControlConfig::GetInstance()->ClearAll();
	static_cast<NDefaultControlGroupsMenu*>(menu)->SetUpButtons(true);
}
