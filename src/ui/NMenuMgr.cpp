#include "ui/NMenuMgr.h"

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

// Without a menu stack there is no top menu to ask, so the values pass through unchanged.
void NMenuMgr::OverrideXOffset(float&) {}

void NMenuMgr::OverrideYOffset(float&) {}

void NMenuMgr::OverrideTitleYOffset(float&) {}

float NMenuMgr::GetOpacityForBackdrop(bool)
{
	return 0.0f;
}
