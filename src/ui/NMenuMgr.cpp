#include "ui/NMenuMgr.h"

#include "ui/NGameMenu.h"

NMenuMgr* NMenuMgr::Instance = nullptr;

NMenuMgr* NMenuMgr::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NMenuMgr();
	return Instance;
}

void NMenuMgr::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

NMenuMgr::~NMenuMgr()
{
	for (uint32_t i = Menus.Count; i > 0; --i)
		delete Menus.Data[i - 1];
	Menus.free();
}

void NMenuMgr::OpenMenu(NGameMenu* menu, int32_t)
{
	if (menu == nullptr)
		return;
	for (uint32_t i = 0; i < Menus.Count; ++i)
	{
		if (Menus.Data[i] == menu)
			return;
	}
	Menus.push(menu);
}

// Without menus that answer there is no top menu to ask, so the values pass through unchanged.
void NMenuMgr::OverrideXOffset(float&) {}

void NMenuMgr::OverrideYOffset(float&) {}

void NMenuMgr::OverrideTitleYOffset(float&) {}

float NMenuMgr::GetOpacityForBackdrop(bool)
{
	return Empty() ? 0.0f : 1.0f;
}
