#include "frontend/TavrinMenus.h"

void TavrinOptionsMenu::AssembleSubMenuData(NUtilVector<NSubMenuDatum>& list)
{
	NDefaultOptionsMenu::AssembleSubMenuData(list);
}

bool TavrinOptionsMenu::HandleSubMenu(NHashedString name)
{
	return NDefaultOptionsMenu::HandleSubMenu(name);
}
