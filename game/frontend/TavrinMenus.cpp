#include "frontend/TavrinMenus.h"

#include "app/TavrinGame.h"
#include "ui/NMenuButton.h"

void TavrinOptionsMenu::AssembleSubMenuData(NUtilVector<NSubMenuDatum>& list)
{
	NDefaultOptionsMenu::AssembleSubMenuData(list);
}

bool TavrinOptionsMenu::HandleSubMenu(NHashedString name)
{
	return NDefaultOptionsMenu::HandleSubMenu(name);
}

void TavrinTitleScreenMenu::Handle(const EMenuMessage& message, void* data)
{
	// The theme plays while the title shows: it stops when the title closes or a menu covers it.
	if (message.Code == MenuMsg_Closed || message.Code == MenuMsg_Covered)
		TavrinGame::GetInstance()->StopTitleTheme();
	else if (message.Code == MenuMsg_Revealed)
		TavrinGame::GetInstance()->PlayTitleTheme();
	NMenuButton* selected = message.Code == MenuMsg_Accept ? GetButton(SelectedIndex) : nullptr;
	if (selected == nullptr || selected->Name != NHashedString("NewGame"))
	{
		NDefaultTitleScreenMenu::Handle(message, data);
		return;
	}
	NGameMenu::Handle(message, data);
	TavrinGame::GetInstance()->StartNewGameFromTitle();
}
