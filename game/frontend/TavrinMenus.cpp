#include "frontend/TavrinMenus.h"

#include "ui/NMenuButton.h"
#include "world/TavrinGameServices.h"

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
	TavrinGameServices* game = TavrinGameServices::Get();
	if (game != nullptr && (message.Code == MenuMsg_Closed || message.Code == MenuMsg_Covered))
		game->StopTitleTheme();
	else if (game != nullptr && message.Code == MenuMsg_Revealed)
		game->PlayTitleTheme();
	NMenuButton* selected = message.Code == MenuMsg_Accept ? GetButton(SelectedIndex) : nullptr;
	if (selected == nullptr || selected->Name != NHashedString("NewGame"))
	{
		NDefaultTitleScreenMenu::Handle(message, data);
		return;
	}
	NGameMenu::Handle(message, data);
	if (game != nullptr)
		game->StartNewGameFromTitle();
}
