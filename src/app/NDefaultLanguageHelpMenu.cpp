/*
 * Shows a help text with two buttons, Export and Back. The constructor prepares the text once and
 * Handle draws it on each Draw message. Accept on Export has the game dump its string table, then
 * opens a message box that names the folder. When that box closes, its callback closes this page
 * as well, so the user does not return to the help text.
 */
#include "app/NDefaultLanguageHelpMenu.h"

#include "app/NBaseGame.h"
#include "core/NCore.h"
#include "data/NFileIO.h"
#include "data/NPath.h"
#include "data/NLocMgr.h"
#include "render/NFont.h"
#include "ui/NDefaultMessageBoxMenu.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlay.h"

namespace
{

NString LanguageString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("LanguageMenu"), NHashedString(key));
}

} // namespace

NDefaultLanguageHelpMenu::NDefaultLanguageHelpMenu()
{
	// Each key serves twice: it looks up the label and becomes the button's Name, which Handle
	// compares. Renaming one here means changing Handle too.
	const char* const keys[2] = {"Export", "Back"};
	const float xs[2] = {320.0f, 704.0f};
	for (int i = 0; i < 2; ++i)
	{
		NMenuButton* button = new NMenuButton();
		button->SetFont(NMenuHost::CallGetDefaultMenuFont());
		button->SetScale(0.65f);
		button->SetLocation(Pin_Center, xs[i], 640.0f);
		button->SetText(LanguageString(keys[i]));
		button->Name = NHashedString(keys[i]);
		AddButton(button);
	}
	if (NMenuUnderlay* underlay = AddEncompassingUnderlay(NVec2(80.0f, 64.0f)))
	{
		// The underlay was fitted to the two buttons; this stretches it over the whole 1024 by 768
		// page, centred at 512, 384.
		underlay->SetDimensions(1024.0f, 768.0f);
		underlay->SetLocation(Pin_Center, 512.0f, 384.0f);
	}
	NBaseGame* game = NBaseGame::GetInstance();
	const char* project = game != nullptr ? game->GetProjectName() : "";
	HelpText = NString::ResolveEscapeChars(LanguageString("ExportHelp").Replace(NString("%s"), NString(project)));
}

void NDefaultLanguageHelpMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	if (message.Code == MenuMsg_Draw)
	{
		NFont* font = NMenuHost::CallGetDefaultMenuFont();
		// The header word is the divisor below, so zero must not get through.
		if (font != nullptr && font->HeaderWords[0] > 0)
		{
			// Scales the font to half of a 56-unit line, that is 28 units: a header word of 56
			// gives 0.5, and 28 gives 1.
			const float s = 0.5f * 56.0f / (float)font->HeaderWords[0];
			const NColor8 white(255, 255, 255, 255);
			font->DrawShadowedText_Legacy(HelpText.getString(), HelpText.GetLength(), 64.0f, 64.0f, s, s, white, white,
			                              false, 896.0f, 2000.0f, 1.0f, 1.0f, 1.0f);
		}
		return;
	}
	if (message.Code != MenuMsg_Accept)
		return;
	NMenuButton* selected = GetButton(SelectedIndex);
	if (selected == nullptr)
		return;
	if (selected->Name == NHashedString("Back"))
	{
		NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
		return;
	}
	if (selected->Name != NHashedString("Export"))
		return;
	NBaseGame* game = NBaseGame::GetInstance();
	if (game != nullptr)
		game->DumpStringTable();
	// The folder is built as a string of its own length, so a long user path is shown whole.
	NCore* core = NCore::GetInstance();
	// With the fallback name the relative part is "Localization/English/".
	const NString folder =
	    GetGameDataPath(NString(core != nullptr ? core->GetLocalizationFolderName() : "Localization/") + "English/",
	                    PATH_TARGET_FOLDER);
	NDefaultMessageBoxMenu* box = new NDefaultMessageBoxMenu();
	// Escapes are resolved before the folder is put in, so a backslash in the path is not read as
	// the start of an escape.
	box->SetConfirmationText(NString::ResolveEscapeChars(LanguageString("Exported")).Replace(NString("%s"), folder));
	// Both callback fields are set before the box is opened, so it cannot close without them.
	box->CallbackMenu = this;
	box->ClosedCallback = &OnClosedMsgBox;
	NMenuMgr::GetInstance()->OpenMenu(box, MenuNav_Forward);
}

void NDefaultLanguageHelpMenu::OnClosedMsgBox(NGameMenu*)
{
	NMenuMgr::GetInstance()->CloseMenu(MenuNav_Back);
}
