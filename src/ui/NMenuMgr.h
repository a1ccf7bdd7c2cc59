#pragma once

#include "core/NColor.h"

// The menu manager: the process-wide owner of the menu stack and of the fade and slide that the
// menu-frame materials read while they draw. Today it holds no menus, so it answers as an empty
// stack does: no slide, opaque white, no backdrop, and the menu overrides leave their values.
// Main thread only.
class NMenuMgr
{
public:
	// The manager; created on first use. Never null.
	static NMenuMgr* GetInstance();
	// Deletes the manager and clears Instance; nothing when none exists.
	static void DestroyInstance();
	static NMenuMgr* Instance;

	NMenuMgr() = default;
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
	// The opacity of the backdrop behind the menus, 0 to 1: 0 while no menu is open. The flag
	// travels on to the top menu's override.
	float GetOpacityForBackdrop(bool flag);

	// The top menu's fade value in [0, 1].
	float Opacity = 1.0f;
	NColor8 Color = NColor8(255, 255, 255, 255);
	float SlideOffset = 0.0f;
};
