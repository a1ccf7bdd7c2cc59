#pragma once

#include <cstdint>

#include "core/NColor.h"
#include "core/NUtilVector.h"

class NGameMenu;

// The menu manager: the process-wide owner of the menu stack and of the fade and slide that the
// menu-frame materials read while they draw. Today it only keeps the menus opened on it (they
// neither update nor draw yet), so it answers as an idle stack does: no slide, opaque white, the
// backdrop opaque while a menu is open, and the menu overrides leave their values. Main thread only.
class NMenuMgr
{
public:
	// The manager; created on first use. Never null.
	static NMenuMgr* GetInstance();
	// Deletes the manager and clears Instance; nothing when none exists.
	static void DestroyInstance();
	static NMenuMgr* Instance;

	NMenuMgr() = default;
	// Deletes the menus on the stack.
	~NMenuMgr();
	NMenuMgr(const NMenuMgr&) = delete;
	NMenuMgr& operator=(const NMenuMgr&) = delete;

	// The top menu's sideways offset during a fade, in the units of the menu frame's x offset
	// (fractions of the half screen); 0 while no menu fades.
	float GetSlideOffset() const { return SlideOffset; }
	// The colour menus multiply their drawing by: opaque white with the top menu's fade in alpha.
	NColor8 GetColor() const { return Color; }
	// Let the top menu change a frame offset of the menu materials; nothing when no menu is open.
	void OverrideXOffset(float& offset);
	void OverrideYOffset(float& offset);
	void OverrideTitleYOffset(float& offset);
	// The opacity of the backdrop behind the menus, 0 to 1: 0 while no menu is open, else 1. The
	// flag travels on to the top menu's override.
	float GetOpacityForBackdrop(bool flag);

	// Puts menu on top of the stack, which owns it from then on; navigation tells how it was reached
	// (0: opened directly). A null menu does nothing; a menu already on the stack stays where it is.
	void OpenMenu(NGameMenu* menu, int32_t navigation);
	// True while no menu is open.
	bool Empty() const { return Menus.Count == 0; }
	// The top menu, or null.
	NGameMenu* GetTopMenu() const { return Menus.Count != 0 ? Menus.Data[Menus.Count - 1] : nullptr; }

	// The open menus, bottom first; owned.
	NUtilVector<NGameMenu*> Menus;

	// The top menu's fade value in [0, 1].
	float Opacity = 1.0f;
	NColor8 Color = NColor8(255, 255, 255, 255);
	float SlideOffset = 0.0f;
};
