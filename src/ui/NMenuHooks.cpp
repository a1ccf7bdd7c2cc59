/*
 * Routes the menu code's calls to the application through static function pointers, each of which
 * can be set or left null on its own. A matching Call function tests its pointer on every call and
 * supplies a fallback, so callers need no null check and a hook may be installed or removed
 * between calls. The pointers are the only state here, shared by the whole process, and Reset puts
 * them back to how they start.
 */
#include "ui/NMenuHooks.h"

#include "ui/NDefaultHUDMaterial.h"
#include "ui/NMenuMgr.h"
#include "ui/NMenuUnderlayMaterial.h"

float (*NMenuHooks::GetEngineTime)() = nullptr;
void (*NMenuHooks::PauseGame)(bool) = nullptr;
bool (*NMenuHooks::GamePaused)() = nullptr;
bool (*NMenuHooks::IsConsoleOpen)() = nullptr;
NVec2 (*NMenuHooks::GetGameMousePos)() = nullptr;
void (*NMenuHooks::GetMenuTransform)(NVec2&, NVec2&) = nullptr;
NFont* (*NMenuHooks::GetDefaultMenuFont)() = nullptr;
bool (*NMenuHooks::GameWantsMenuUnderlays)() = nullptr;
NMaterialInterface* (*NMenuHooks::GetMeshUnderlayMaterial)() = nullptr;
NHashedString (*NMenuHooks::GetMenuBackdropGroupName)() = nullptr;
NHashedString (*NMenuHooks::GetMenuUnderlayGroupName)() = nullptr;
void (*NMenuHooks::AddTextInput)(NTextEntryBackend*) = nullptr;
void (*NMenuHooks::RemoveTextInput)(NTextEntryBackend*) = nullptr;

float NMenuHooks::CallGetEngineTime()
{
	return GetEngineTime != nullptr ? GetEngineTime() : 0.0f;
}

void NMenuHooks::CallPauseGame(bool paused)
{
	if (PauseGame != nullptr)
		PauseGame(paused);
}

bool NMenuHooks::CallGamePaused()
{
	if (GamePaused != nullptr)
		return GamePaused();
	// Instance is read directly, since GetInstance would create a manager just to answer the
	// question. Empty also counts queued opens, so this turns true as soon as an open is
	// requested.
	return NMenuMgr::Instance != nullptr && !NMenuMgr::Instance->Empty();
}

bool NMenuHooks::CallIsConsoleOpen()
{
	return IsConsoleOpen != nullptr && IsConsoleOpen();
}

NVec2 NMenuHooks::CallGetGameMousePos()
{
	return GetGameMousePos != nullptr ? GetGameMousePos() : NVec2(0.0f, 0.0f);
}

void NMenuHooks::CallGetMenuTransform(NVec2& offset, NVec2& scale)
{
	// Both outputs are set before the hook runs, so a hook that writes only one of them leaves the
	// neutral value in the other.
	offset = NVec2(0.0f, 0.0f);
	scale = NVec2(1.0f, 1.0f);
	if (GetMenuTransform != nullptr)
		GetMenuTransform(offset, scale);
}

NFont* NMenuHooks::CallGetDefaultMenuFont()
{
	return GetDefaultMenuFont != nullptr ? GetDefaultMenuFont() : nullptr;
}

bool NMenuHooks::CallGameWantsMenuUnderlays()
{
	return GameWantsMenuUnderlays == nullptr || GameWantsMenuUnderlays();
}

NMaterialInterface* NMenuHooks::CallGetMeshUnderlayMaterial()
{
	if (GetMeshUnderlayMaterial != nullptr)
		return GetMeshUnderlayMaterial();
	return NHUDMaterialFactory::BuildHUDMaterial<NMenuUnderlayMaterial>();
}

NHashedString NMenuHooks::CallGetMenuBackdropGroupName()
{
	return GetMenuBackdropGroupName != nullptr ? GetMenuBackdropGroupName()
	                                           : NHashedString("__Vorn_Menu_Backdrop_Group");
}

NHashedString NMenuHooks::CallGetMenuUnderlayGroupName()
{
	return GetMenuUnderlayGroupName != nullptr ? GetMenuUnderlayGroupName()
	                                           : NHashedString("__Vorn_Menu_Underlay_Group");
}

void NMenuHooks::CallAddTextInput(NTextEntryBackend* backend)
{
	if (AddTextInput != nullptr)
		AddTextInput(backend);
}

void NMenuHooks::CallRemoveTextInput(NTextEntryBackend* backend)
{
	if (RemoveTextInput != nullptr)
		RemoveTextInput(backend);
}

void NMenuHooks::Reset()
{
	// Every hook has to be listed here: one that is left out would stay installed after a reset.
	GetEngineTime = nullptr;
	PauseGame = nullptr;
	GamePaused = nullptr;
	IsConsoleOpen = nullptr;
	GetGameMousePos = nullptr;
	GetMenuTransform = nullptr;
	GetDefaultMenuFont = nullptr;
	GameWantsMenuUnderlays = nullptr;
	GetMeshUnderlayMaterial = nullptr;
	GetMenuBackdropGroupName = nullptr;
	GetMenuUnderlayGroupName = nullptr;
	AddTextInput = nullptr;
	RemoveTextInput = nullptr;
}
