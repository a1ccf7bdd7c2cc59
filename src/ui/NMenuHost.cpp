/*
 * Forwards the menu code's static calls to one installed host object and answers with fixed
 * defaults while there is none. Installing a host switches all the answers together, because the
 * one pointer decides for every call.
 */
#include "ui/NMenuHost.h"

#include "ui/NDefaultHUDMaterial.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlayMaterial.h"

namespace
{
// Nothing here deletes the host or notices its destruction, so Install(nullptr) or another host
// has to replace it before it goes away.
NMenuHost* InstalledHost = nullptr;
}

NMenuHost* NMenuHost::Installed()
{
	return InstalledHost;
}

void NMenuHost::Install(NMenuHost* host)
{
	InstalledHost = host;
}

float NMenuHost::CallGetEngineTime()
{
	return InstalledHost != nullptr ? InstalledHost->GetEngineTime() : 0.0f;
}

void NMenuHost::CallPauseGame(bool paused)
{
	if (InstalledHost != nullptr)
		InstalledHost->PauseGame(paused);
}

bool NMenuHost::CallGamePaused()
{
	if (InstalledHost != nullptr)
		return InstalledHost->GamePaused();
	// The manager is only looked at, not created. A queued open already counts as paused, before
	// the menu is on the stack.
	return NMenuMgr::Instance != nullptr && !NMenuMgr::Instance->Empty();
}

bool NMenuHost::CallIsConsoleOpen()
{
	return InstalledHost != nullptr && InstalledHost->IsConsoleOpen();
}

NVec2 NMenuHost::CallGetGameMousePos()
{
	return InstalledHost != nullptr ? InstalledHost->GetGameMousePos() : NVec2(0.0f, 0.0f);
}

void NMenuHost::CallGetMenuTransform(NVec2& offset, NVec2& scale)
{
	// The host receives the neutral transform and may change just one part of it.
	offset = NVec2(0.0f, 0.0f);
	scale = NVec2(1.0f, 1.0f);
	if (InstalledHost != nullptr)
		InstalledHost->GetMenuTransform(offset, scale);
}

NFont* NMenuHost::CallGetDefaultMenuFont()
{
	return InstalledHost != nullptr ? InstalledHost->GetDefaultMenuFont() : nullptr;
}

bool NMenuHost::CallGameWantsMenuUnderlays()
{
	// Without a host the first test already yields true, so the host is not called through a null
	// pointer.
	return InstalledHost == nullptr || InstalledHost->GameWantsMenuUnderlays();
}

NMaterialInterface* NMenuHost::CallGetMeshUnderlayMaterial()
{
	if (InstalledHost != nullptr)
		return InstalledHost->GetMeshUnderlayMaterial();
	return NHUDMaterialFactory::BuildHUDMaterial<NMenuUnderlayMaterial>();
}

NHashedString NMenuHost::CallGetMenuBackdropGroupName()
{
	return InstalledHost != nullptr ? InstalledHost->GetMenuBackdropGroupName()
	                                : NHashedString("__Vorn_Menu_Backdrop_Group");
}

NHashedString NMenuHost::CallGetMenuUnderlayGroupName()
{
	return InstalledHost != nullptr ? InstalledHost->GetMenuUnderlayGroupName()
	                                : NHashedString("__Vorn_Menu_Underlay_Group");
}

void NMenuHost::CallAddTextInput(NTextEntryBackend* backend)
{
	if (InstalledHost != nullptr)
		InstalledHost->AddTextInput(backend);
}

void NMenuHost::CallRemoveTextInput(NTextEntryBackend* backend)
{
	if (InstalledHost != nullptr)
		InstalledHost->RemoveTextInput(backend);
}
