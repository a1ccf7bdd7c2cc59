#pragma once

#include "core/NHashedString.h"
#include "core/NVector.h"

class NFont;
class NMaterialInterface;
class NTextEntryBackend;

// The calls the menu framework makes up into the application, which installs them at start-up (the
// base game answers with its methods of the same names). A null entry takes the default named
// beside it, which is what tests without a game see.
struct NMenuHooks
{
	// The engine time in seconds, the clock fades start from; default: 0.
	static float (*GetEngineTime)();
	// The application's counted pause; default: nothing.
	static void (*PauseGame)(bool paused);
	// Whether the game is paused; default: true while the menu manager holds or queues a menu.
	static bool (*GamePaused)();
	// Whether the console is open; default: false.
	static bool (*IsConsoleOpen)();
	// The mouse in render pixels, origin top left; default: (0, 0).
	static NVec2 (*GetGameMousePos)();
	// The factors from render pixels to menu space: menu = (pixel + offset) x scale; default:
	// offset 0, scale 1.
	static void (*GetMenuTransform)(NVec2& offset, NVec2& scale);
	// The default menu font, not owned; default: null (widgets then measure and draw nothing).
	static NFont* (*GetDefaultMenuFont)();
	// Whether menus show their underlay panels; default: true.
	static bool (*GameWantsMenuUnderlays)();
	// A new material for the underlay template, owned by the caller; default: a new
	// NMenuUnderlayMaterial.
	static NMaterialInterface* (*GetMeshUnderlayMaterial)();
	// Render group names; defaults "__Vorn_Menu_Backdrop_Group" and "__Vorn_Menu_Underlay_Group".
	static NHashedString (*GetMenuBackdropGroupName)();
	static NHashedString (*GetMenuUnderlayGroupName)();
	// Registers or removes a text field as a receiver of text events; default: nothing.
	static void (*AddTextInput)(NTextEntryBackend* backend);
	static void (*RemoveTextInput)(NTextEntryBackend* backend);

	static float CallGetEngineTime();
	static void CallPauseGame(bool paused);
	static bool CallGamePaused();
	static bool CallIsConsoleOpen();
	static NVec2 CallGetGameMousePos();
	static void CallGetMenuTransform(NVec2& offset, NVec2& scale);
	static NFont* CallGetDefaultMenuFont();
	static bool CallGameWantsMenuUnderlays();
	static NMaterialInterface* CallGetMeshUnderlayMaterial();
	static NHashedString CallGetMenuBackdropGroupName();
	static NHashedString CallGetMenuUnderlayGroupName();
	static void CallAddTextInput(NTextEntryBackend* backend);
	static void CallRemoveTextInput(NTextEntryBackend* backend);
	// Restores every hook to null.
	static void Reset();
};
