#pragma once

#include "core/NHashedString.h"
#include "core/NVector.h"

class NFont;
class NMaterialInterface;
class NTextEntryBackend;

// What the menu framework asks of the application above it: its clocks and pause, the console, the
// mouse and the menu space, the menu font and underlays, and the receivers of text events. The base
// game installs its host with its menu hooks; without a host each static call answers the default
// named beside it, which is what tests without a game see. Main thread only.
class NMenuHost
{
public:
	virtual ~NMenuHost() = default;

	// The engine time in seconds, the clock fades start from.
	virtual float GetEngineTime() = 0;
	// The application's counted pause.
	virtual void PauseGame(bool paused) = 0;
	// Whether the game is paused.
	virtual bool GamePaused() = 0;
	// Whether the console is open.
	virtual bool IsConsoleOpen() = 0;
	// The mouse in render pixels, origin top left.
	virtual NVec2 GetGameMousePos() = 0;
	// The factors from render pixels to menu space: menu = (pixel + offset) x scale.
	virtual void GetMenuTransform(NVec2& offset, NVec2& scale) = 0;
	// The default menu font, not owned; null: widgets measure and draw nothing.
	virtual NFont* GetDefaultMenuFont() = 0;
	// Whether menus show their underlay panels.
	virtual bool GameWantsMenuUnderlays() = 0;
	// A new material for the underlay template, owned by the caller.
	virtual NMaterialInterface* GetMeshUnderlayMaterial() = 0;
	// The render group names of the menu backdrop and of the underlays.
	virtual NHashedString GetMenuBackdropGroupName() = 0;
	virtual NHashedString GetMenuUnderlayGroupName() = 0;
	// Registers or removes a text field as a receiver of text events.
	virtual void AddTextInput(NTextEntryBackend* backend) = 0;
	virtual void RemoveTextInput(NTextEntryBackend* backend) = 0;

	// The installed host (not owned), or null.
	static NMenuHost* Installed();
	// Installs host (null removes it).
	static void Install(NMenuHost* host);

	// The installed host's answers. Without one: time 0; no pause; paused while the menu manager
	// holds or queues a menu; console closed; mouse (0, 0); offset 0 and scale 1; no font;
	// underlays shown; a new NMenuUnderlayMaterial; "__Vorn_Menu_Backdrop_Group" and
	// "__Vorn_Menu_Underlay_Group"; text fields registered nowhere.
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
};
