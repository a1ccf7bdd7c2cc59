/*
 * Offers resume, options and a return to the title from a paused game. The constructor names each
 * button by its key, and Handle acts on that name. Title does not act at once: it opens a question
 * whose Yes callback ends and resets the game and swaps the open menus for a new title menu. The
 * DemoMode variable decides whether Options appears and how the title menu comes in.
 */
#include "ui/NDefaultPauseMenu.h"

#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "presentation/NSubPalMgr.h"
#include "ui/NDefaultConfirmationMenu.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NMenuButton.h"
#include "ui/NMenuHost.h"
#include "ui/NMenuMgr.h"

namespace
{

NString PauseString(const char* key)
{
	return NLocMgr::GetInstance()->GetString(NHashedString("Menus"), NHashedString("PauseMenu"), NHashedString(key));
}

bool DemoMode()
{
	return NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("DemoMode"));
}

} // namespace

NDefaultPauseMenu::NDefaultPauseMenu()
{
	const bool demo = DemoMode();
	float y = 328.0f;
	for (const char* key : {"Resume", "Options", "Title"})
	{
		// Skipped before y advances, so no gap is left: normally the buttons sit at 328, 384 and
		// 440, in demo mode Resume at 328 and Title at 384.
		if (demo && NHashedString(key) == NHashedString("Options"))
			continue;
		NMenuButton* button = new NMenuButton();
		button->SetFont(NMenuHost::CallGetDefaultMenuFont());
		button->SetScale(1.0f);
		button->SetLocation(Pin_Center, 512.0f, y);
		button->SetText(PauseString(key));
		button->Name = NHashedString(key);
		AddButton(button);
		y += 56.0f;
	}
	AddEncompassingUnderlay(NVec2(80.0f, 64.0f));
}

void NDefaultPauseMenu::Handle(const EMenuMessage& message, void* data)
{
	NGameMenu::Handle(message, data);
	if (message.Code != MenuMsg_Accept)
		return;
	NMenuButton* selected = GetButton(SelectedIndex);
	if (selected == nullptr)
		return;
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	if (selected->Name == NHashedString("Resume"))
		mgr->CloseMenu(MenuNav_Back);
	else if (selected->Name == NHashedString("Options"))
		mgr->OpenMenu(NDefaultMenuHost::CallGetOptionsMenu(), MenuNav_Forward);
	else if (selected->Name == NHashedString("Title"))
	{
		NString text = PauseString("ConfirmReset");
		const NString extra = NDefaultMenuHost::CallGetAdditionalDataForReset();
		if (!extra.IsEmpty())
			text = text + "\n\n" + extra;
		NDefaultConfirmationMenu* question = NDefaultMenuHost::CallGetConfirmationMenu(false);
		// A host may answer null; nothing is opened then and the game is left as it was.
		if (question == nullptr)
			return;
		question->SetConfirmationText(text);
		question->CallbackMenu = this;
		question->YesCallback = &NDefaultPauseMenu::OnConfirmedReset;
		mgr->OpenMenu(question, MenuNav_Forward);
	}
}

void NDefaultPauseMenu::OnConfirmedReset(NGameMenu*)
{
	// Read once, ahead of the reset, so the flag given to the title menu and the branch at the end
	// use the same value.
	const bool demo = DemoMode();
	NDefaultMenuHost::CallTerminateGameInProgress();
	NDefaultMenuHost::CallResetGame(true);
	NMenuMgr* mgr = NMenuMgr::GetInstance();
	// Comes before OpenMenu so that the new title menu is not among the menus told to close.
	mgr->CloseAll(MenuNav_Back);
	mgr->OpenMenu(NDefaultMenuHost::CallGetTitleScreenMenu(!demo), MenuNav_Forward);
	if (!demo)
		mgr->FakeContinuity(true, true);
	else
		NSubPalMgr::GetInstance()->SetFadePct(1.0f);
}
