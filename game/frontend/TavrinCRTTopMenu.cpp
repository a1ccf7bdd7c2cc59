/*
 * Lets the player switch the CRT display mode and try out presets, with each step written straight
 * to the live settings. The constructor captures those settings in two sets: "Temp" follows later
 * edits, while "TempPrev" keeps the state from opening. Handle passes left and right to TrySpin,
 * which moves the index, refreshes the text and applies the result. When the edit menu closes, the
 * Revealed message captures the live values again so that the spinner and the settings agree. The
 * destructor undoes the quad display that the constructor switched on.
 */
#include "frontend/TavrinCRTTopMenu.h"

#include "core/NLog.h"
#include "crt/MenuTrace.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "frontend/CRTMenuLayout.h"
#include "frontend/CRTPresets.h"
#include "frontend/TavrinCRTMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlay.h"
#include "ui/NSettingsMenuParts.h"
#include "frontend/FrontEndHost.h"

namespace
{

NString GameOptionsString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("TavrinMenus"), NHashedString("GameOptions"),
	                                         NHashedString(key));
}

NMenuButton* NewButton(const NString& text, float y, const char* name, int32_t clickKind)
{
	NMenuButton* button = new NMenuButton();
	button->SetFont(NMenuHost::CallGetDefaultMenuFont());
	button->SetScale(CRTMenuLayout::TextScale);
	button->SetLocation(Pin_Center, CRTMenuLayout::ColumnX, y);
	button->SetText(text);
	if (name != nullptr)
		button->Name = NHashedString(name);
	// The two spinners are built with Click_Horizontal, Back and Edit with Click_Accept.
	button->ClickKind = clickKind;
	return button;
}

// Writes a bool of the live settings, running its callback only when the value changes.
void StoreBool(NHashedString section, const char* key, bool value)
{
	NConfigFile::GetInstance()->Access(section, NHashedString(key))->AssignBool(value);
}

void SetTunerQuadsVisible(bool visible)
{
	if (FrontEndHost* game = FrontEndHost::Installed())
		game->SetTunerQuadsVisible(visible);
}

} // namespace

// "HighPerfMode" is tested first, so it wins even if "Sim" is set as well.
int32_t TavrinCRTTopMenu::CurrentDisplayMode()
{
	NConfigFile* config = NConfigFile::GetInstance();
	if (config->Access(gNullStr, NHashedString("HighPerfMode"))->Value.Bool)
		return 2;
	return config->Access(NHashedString("CRT"), NHashedString("Sim"))->Value.Bool ? 0 : 1;
}

NHashedString TavrinCRTTopMenu::PresetSetName(int32_t index)
{
	static const char* const names[8] = {"TempPrev", "Temp",  "Preset1", "Preset2",
	                                     "Preset3",  "User1", "User2",   "User3"};
	// The table starts at index -1, hence the + 1: index 4 reads names[5], "User1". An index
	// outside -1 to 6 falls back to entry 1, "Temp".
	return NHashedString(names[index < -1 || index > 6 ? 1 : index + 1]);
}

NString TavrinCRTTopMenu::ModeText(int32_t mode)
{
	static const char* const labels[3] = {"On", "Off", "HighPerf"};
	// A mode outside 0 to 2 is shown as "On".
	return SpinnerText(GameOptionsString("CRTSim"), GameOptionsString(labels[mode < 0 || mode > 2 ? 0 : mode]));
}

NString TavrinCRTTopMenu::PresetText(int32_t index)
{
	static const char* const labels[8] = {"PresetP", "Preset0", "Preset1", "Preset2",
	                                      "Preset3", "User1",   "User2",   "User3"};
	// These labels must stay in the order of the table in PresetSetName, or the spinner would name
	// one preset and apply another.
	return SpinnerText(GameOptionsString("Preset"), GameOptionsString(labels[index < -1 || index > 6 ? 1 : index + 1]));
}

TavrinCRTTopMenu::TavrinCRTTopMenu()
{
	// Both captures must happen before any spin, because applying a preset overwrites the live
	// settings they are taken from.
	CRTPresets::CopyCRTSets(gNullStr, NHashedString("Temp"), false);
	CRTPresets::CopyCRTSets(gNullStr, NHashedString("TempPrev"), false);
	// The sets are prepared here so that TrySpin has nothing left to do but copy them.
	for (const char* name : {"Preset1", "Preset2", "Preset3"})
		CRTPresets::PrepCRTSets(NHashedString(name), true);
	for (const char* name : {"User1", "User2", "User3"})
		CRTPresets::PrepCRTSets(NHashedString(name), false);
	SetTunerQuadsVisible(true);

	NMenuButton* back = NewButton(NLocMgr::GetInstance()->GetString(
	                                  NHashedString("Menus"), NHashedString("GameOptionsMenu"), NHashedString("Back")),
	                              640.0f, nullptr, Click_Accept);
	// Back goes in first because Handle closes the menu on Accept at index 0.
	AddButton(back);
	bCancelLocked = true;

	// The mode is read before the widgets are built: it gives the first spinner its text and
	// decides below whether presets can be chosen.
	DisplayMode = CurrentDisplayMode();
	PresetIndex = 0;
	ModeSpinner = NewButton(ModeText(DisplayMode), 128.0f, "SpinnerButton_CRT_SIM", Click_Horizontal);
	AddButton(ModeSpinner);
	PresetSpinner = NewButton(PresetText(PresetIndex), 192.0f, "SpinnerButton_CRT_Preset", Click_Horizontal);
	AddButton(PresetSpinner);
	EditButton = NewButton(GameOptionsString("Edit"), 256.0f, "EditButton", Click_Accept);
	AddButton(EditButton);

	NUtilVector<NMenuButton*> settings;
	settings.push(ModeSpinner);
	settings.push(PresetSpinner);
	settings.push(EditButton);
	NMenuUnderlay* underlay = AddEncompassingUnderlay(settings, NVec2(80.0f, 64.0f));
	underlay->SetDimensions(underlay->Width > CRTMenuLayout::MinBoxWidth ? underlay->Width : CRTMenuLayout::MinBoxWidth,
	                        underlay->Height);
	NUtilVector<NMenuButton*> backOnly;
	backOnly.push(back);
	AddEncompassingUnderlay(backOnly, NVec2(80.0f, 64.0f));

	EditButton->bEnabled = true;
	PresetSpinner->bEnabled = DisplayMode == 0;
}

TavrinCRTTopMenu::~TavrinCRTTopMenu()
{
	SetTunerQuadsVisible(false);
}

void TavrinCRTTopMenu::Handle(const EMenuMessage& message, void* data)
{
	// The selection is read after the base has run, so a change the base makes to it is already
	// taken into account.
	NGameMenu::Handle(message, data);
	const NMenuButton* selected = GetButton(SelectedIndex);
	switch (message.Code)
	{
	case MenuMsg_NavLeft:
	case MenuMsg_NavRight:
		// Left and right on Back or Edit change nothing here.
		if (selected != nullptr && (selected == ModeSpinner || selected == PresetSpinner))
			TrySpin(message.Code == MenuMsg_NavLeft ? -1 : 1);
		break;
	case MenuMsg_Accept:
		if (SelectedIndex == 0)
			NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		else if (selected != nullptr && selected == EditButton)
			NMenuMgr::GetInstance()->OpenMenu(new TavrinCRTMenu(), MenuNav_Forward);
		break;
	case MenuMsg_Cancel:
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		break;
	case MenuMsg_Revealed:
		// Back from the edit menu: its values become the preset shown first.
		CRTPresets::CopyCRTSets(gNullStr, NHashedString("Temp"), false);
		// Index 0 stands for "Temp", which has just been refilled, so the text matches the live
		// settings again. "TempPrev" is left alone and still leads back to the state at opening.
		PresetIndex = 0;
		PresetSpinner->SetText(PresetText(PresetIndex));
		break;
	default:
		break;
	}
	TraceMenuMessage(*this, "CRT top menu", message);
}

void TavrinCRTTopMenu::TrySpin(int direction)
{
	const NMenuButton* selected = GetButton(SelectedIndex);
	if (selected == nullptr)
		return;
	if (selected->Name == NHashedString("SpinnerButton_CRT_SIM"))
	{
		// Left from 0 gives -1 and becomes 2; right from 2 gives 3 and becomes 0.
		DisplayMode += direction;
		if (DisplayMode < 0)
			DisplayMode = 2;
		else if (DisplayMode > 2)
			DisplayMode = 0;
		ModeSpinner->SetText(ModeText(DisplayMode));
		// Mode 0 stores Sim on and HighPerfMode off, mode 1 stores both off, and mode 2 stores Sim
		// off and HighPerfMode on. CurrentDisplayMode turns these pairs back into the same
		// numbers.
		StoreBool(NHashedString("CRT"), "Sim", DisplayMode == 0);
		StoreBool(gNullStr, "HighPerfMode", DisplayMode == 2);
		NLogf("CRT display mode: %d", (int)DisplayMode);
		EditButton->bEnabled = true;
		// Presets can be chosen only while the CRT picture is on, as in the constructor.
		PresetSpinner->bEnabled = DisplayMode == 0;
	}
	else if (selected->Name == NHashedString("SpinnerButton_CRT_Preset"))
	{
		// The eight choices form a ring: left from -1 gives -2 and becomes 6, right from 6 gives 7
		// and becomes -1.
		PresetIndex += direction;
		if (PresetIndex < -1)
			PresetIndex = 6;
		else if (PresetIndex > 6)
			PresetIndex = -1;
		PresetSpinner->SetText(PresetText(PresetIndex));
		// The copy runs from the set to the live sections, the reverse of the captures. "Temp" is
		// not touched, so spinning back to 0 restores the captured values.
		CRTPresets::CopyCRTSets(PresetSetName(PresetIndex), gNullStr, false);
		NLogf("CRT preset: %s applied", PresetSetName(PresetIndex).getString());
	}
}

void TavrinCRTTopMenu::OverrideBackdropOpacity(float& opacity, bool)
{
	const NMenuMgr* mgr = NMenuMgr::GetInstance();
	// The two pairs cover entering this menu from below and leaving it again. Moving to the edit
	// menu or returning from it matches neither, so no backdrop flashes up between the CRT menus.
	const bool fadingIn = mgr->GetState() == MenuState_FadingIn && mgr->Navigation == MenuNav_Forward;
	const bool fadingOut = mgr->GetState() == MenuState_FadingOut && mgr->Navigation == MenuNav_Back;
	// The backdrop runs against the menu: at a menu opacity of 0.25 it is 0.75, and it is gone
	// once the menu is fully shown.
	opacity = fadingIn || fadingOut ? 1.0f - mgr->GetOpacity() : 0.0f;
}
