/*
 * Supplies the options menu's entries and the audio and game options pages. The options menu lists
 * its sub-menus by name and opens the CRT and credits ones itself. The two pages work alike: the
 * constructor reads the settings into widgets, Handle lets the base react first and then passes
 * left and right to the selected spinner, and the spinner method writes the new value at once.
 * Closing a page therefore has no spinner value left to store. Spinners are recognised by button
 * name, Back by being widget 0.
 */
#include "frontend/TavrinMenus.h"

#include "crt/MenuTrace.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "frontend/CreditsMenu.h"
#include "frontend/TavrinCRTTopMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlay.h"
#include "ui/NSettingsMenuParts.h"
#include "frontend/FrontEndHost.h"

namespace
{

NString MenuString(const char* file, const char* section, const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString(file), NHashedString(section), NHashedString(key));
}

// One name does two jobs: it is the text key in the file's "OptionsMenu" section and the name that
// HandleSubMenu compares, so a renamed entry must change there too.
NSubMenuDatum Entry(const char* name, const char* file)
{
	NSubMenuDatum entry;
	entry.Name = NHashedString(name);
	entry.File = NHashedString(file);
	entry.Section = NHashedString("OptionsMenu");
	entry.Key = NHashedString(name);
	return entry;
}

// A centred button of the menu font at scale 1.
NMenuButton* NewButton(const NString& text, float x, float y, const char* name, int32_t clickKind)
{
	NMenuButton* button = new NMenuButton();
	button->SetFont(NMenuHost::CallGetDefaultMenuFont());
	button->SetScale(1.0f);
	button->SetLocation(Pin_Center, x, y);
	button->SetText(text);
	if (name != nullptr)
		button->Name = NHashedString(name);
	button->ClickKind = clickKind;
	return button;
}

bool SelectedIs(const NGameMenu& menu, const char* name)
{
	// A selection with no button behind it counts as no match.
	const NMenuButton* selected = menu.GetButton(menu.SelectedIndex);
	return selected != nullptr && selected->Name == NHashedString(name);
}

} // namespace

void TavrinOptionsMenu::Handle(const EMenuMessage& message, void* data)
{
	NDefaultOptionsMenu::Handle(message, data);
	TraceMenuMessage(*this, "Options", message);
}

void TavrinOptionsMenu::AssembleSubMenuData(NUtilVector<NSubMenuDatum>& list)
{
	// CRT and Credits take their texts from "TavrinMenus", the four entries between them from
	// "Menus".
	list.push(Entry("CRT", "TavrinMenus"));
	for (const char* name : {"Video", "Audio", "Controls", "Language"})
		list.push(Entry(name, "Menus"));
	list.push(Entry("Credits", "TavrinMenus"));
}

bool TavrinOptionsMenu::HandleSubMenu(NHashedString name)
{
	// The base gets the first try at a name; CRT and Credits are looked at only when it reports
	// the name as not handled.
	if (NDefaultOptionsMenu::HandleSubMenu(name))
		return true;
	if (name == NHashedString("CRT"))
		NMenuMgr::GetInstance()->OpenMenu(new TavrinCRTTopMenu(), MenuNav_Forward);
	else if (name == NHashedString("Credits"))
		NMenuMgr::GetInstance()->OpenMenu(new CreditsMenu(false), MenuNav_Forward);
	return false;
}

NString TavrinAudioMenu::ReverbText(bool on)
{
	return SpinnerText(MenuString("TavrinMenus", "AudioMenu", "Reverb"),
	                   MenuString("TavrinMenus", "AudioMenu", on ? "On" : "Off"));
}

TavrinAudioMenu::TavrinAudioMenu()
{
	// Cancel closes the page here, not in the base.
	bCancelLocked = true;
	// Back must be the first widget, as Handle closes the page on Accept at index 0.
	AddButton(NewButton(MenuString("Menus", "AudioMenu", "Back"), 512.0f, 576.0f, nullptr, Click_Accept));
	const bool reverb =
	    NConfigFile::GetInstance()->GetVariableValue_Bool(NHashedString("Audio"), NHashedString("Reverb"));
	// The reverb spinner is added before the sliders but stands below them, at 448, so the order
	// of the widgets is not their order on screen.
	AddButton(NewButton(ReverbText(reverb), 512.0f, 448.0f, "Spinner_Reverb", Click_Horizontal));

	const NHashedString audio("Audio");
	const char* const keys[3] = {"Volume", "MusicVolume", "SoundVolume"};
	const char* const names[3] = {"Volume", "VolumeBGM", "VolumeSFX"};
	// The sliders stand at 256, 320 and 384. Setting keys and text keys differ: "MusicVolume" is
	// labelled with "VolumeBGM" and "SoundVolume" with "VolumeSFX", so the two arrays must stay in
	// step.
	for (int i = 0; i < 3; ++i)
		AddSlider(332.8f, 256.0f + 64.0f * (float)i, 0.5f, 0.8f, 1.0f, audio, NHashedString(keys[i]),
		          MenuString("Menus", "AudioMenu", names[i]), NString(""), nullptr, NString("%.2f"), NString("%.2f"));
	AddCentredSettingsUnderlay(*this);
}

void TavrinAudioMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	// Other widgets, the sliders among them, get no left or right handling here beyond what the
	// base has already done.
	if ((message.Code == MenuMsg_NavLeft || message.Code == MenuMsg_NavRight) && SelectedIs(*this, "Spinner_Reverb"))
		TrySpin_Reverb(message.Code == MenuMsg_NavLeft ? -1 : 1);
	else if ((message.Code == MenuMsg_Accept && SelectedIndex == 0) || message.Code == MenuMsg_Cancel)
		TryConfirmChanges();
}

// The direction is unused because with two values either step leads to the other one.
void TavrinAudioMenu::TrySpin_Reverb(int)
{
	NMenuButton* spinner = GetButton(SelectedIndex);
	if (spinner == nullptr || spinner->Name != NHashedString("Spinner_Reverb"))
		return;
	ConfigVariable* reverb = NConfigFile::GetInstance()->Access(NHashedString("Audio"), NHashedString("Reverb"));
	// The text is made from the variable after the assignment, so it shows what was stored.
	reverb->AssignBool(!reverb->Value.Bool);
	spinner->SetText(ReverbText(reverb->Value.Bool));
}

void TavrinAudioMenu::TryConfirmChanges()
{
	// The reverb choice was stored when it was spun, so closing is all that remains.
	NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}

NString TavrinGameOptionsMenu::DialogText(bool opaque)
{
	return SpinnerText(MenuString("TavrinMenus", "GameOptions", "DialogBoxes"),
	                   MenuString("TavrinMenus", "GameOptions", opaque ? "DB_Black" : "DB_BackColor"));
}

TavrinGameOptionsMenu::TavrinGameOptionsMenu()
{
	NMenuButton* back =
	    NewButton(MenuString("Menus", "GameOptionsMenu", "Back"), 512.0f, 640.0f, nullptr, Click_Accept);
	// Back is added first to become widget 0, which Handle relies on.
	AddButton(back);
	bCancelLocked = true;
	// The member holds the page's own copy of the setting, read once here and flipped by
	// TrySpin_DIALOG.
	bOpaqueDialogBoxes =
	    NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("OpaqueDialogBoxes"));
	NMenuButton* spinner =
	    NewButton(DialogText(bOpaqueDialogBoxes), 512.0f, 384.0f, "SpinnerButton_DIALOG", Click_Horizontal);
	AddButton(spinner);

	NUtilVector<NMenuButton*> settings;
	settings.push(spinner);
	NMenuUnderlay* underlay = AddEncompassingUnderlay(settings, NVec2(80.0f, 64.0f));
	// The box is at least 960 wide, and wider if the spinner's text needs it.
	underlay->SetDimensions(underlay->Width > 960.0f ? underlay->Width : 960.0f, underlay->Height);
	NUtilVector<NMenuButton*> backOnly;
	backOnly.push(back);
	AddEncompassingUnderlay(backOnly, NVec2(80.0f, 64.0f));
}

void TavrinGameOptionsMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	// Left and right both just flip the value, so no direction is passed on.
	if ((message.Code == MenuMsg_NavLeft || message.Code == MenuMsg_NavRight) &&
	    SelectedIs(*this, "SpinnerButton_DIALOG"))
		TrySpin_DIALOG();
	else if (message.Code == MenuMsg_Accept && SelectedIndex == 0)
		TryConfirmChanges();
	else if (message.Code == MenuMsg_Cancel)
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}

void TavrinGameOptionsMenu::TrySpin_DIALOG()
{
	NMenuButton* spinner = GetButton(SelectedIndex);
	// This repeats the name test in Handle, so a call made while another widget is selected
	// changes nothing.
	if (spinner == nullptr || spinner->Name != NHashedString("SpinnerButton_DIALOG"))
		return;
	// The member is flipped first, and both the text and the stored setting are then taken from
	// it. The reverb spinner works the other way round, flipping the stored value and reading it
	// back.
	bOpaqueDialogBoxes = !bOpaqueDialogBoxes;
	spinner->SetText(DialogText(bOpaqueDialogBoxes));
	NConfigFile::GetInstance()->Access(gNullStr, NHashedString("OpaqueDialogBoxes"))->AssignBool(bOpaqueDialogBoxes);
}

void TavrinGameOptionsMenu::TryConfirmChanges()
{
	NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}
