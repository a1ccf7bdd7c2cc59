#pragma once

#include <cstdint>

#include "ui/NGameMenu.h"

class NMenuButton;

// The CRT edit menu: one button per tuner page (Shape, Color, Post, Lighting, and Camera in developer
// mode) and Save, which opens the preset save menu. The pages other than Shape need the CRT picture
// (mode 0); Save needs "CRT"/"Sim". Both are decided once, when the menu is built.
class TavrinCRTMenu : public NGameMenu
{
public:
	TavrinCRTMenu();
	~TavrinCRTMenu() override = default;

	// The base's handling first; Accept on Back and Cancel close the menu; Accept on a page button opens
	// that page, on Save the save menu.
	void Handle(const EMenuMessage& message, void* data) override;
	// Always 0: no backdrop behind this menu, its fades included.
	void OverrideBackdropOpacity(float& opacity, bool) override { opacity = 0.0f; }

	NMenuButton* ShapeButton = nullptr;
	NMenuButton* ColorButton = nullptr;
	NMenuButton* LightingButton = nullptr;
	NMenuButton* PostButton = nullptr;
	// Null outside developer mode.
	NMenuButton* CameraButton = nullptr;
	NMenuButton* SaveButton = nullptr;
	// As TavrinCRTTopMenu::CurrentDisplayMode at construction.
	int32_t DisplayMode = 0;
};
