#pragma once

#include "ui/NGameMenu.h"

// The preset save menu: three slots ("User1" to "User3"). Choosing one copies the live CRT sections
// into that slot's set, writes its user preset file and closes; Back and Cancel write nothing.
class TavrinCRTSaveMenu : public NGameMenu
{
public:
	// Shows the tuner quads (the top menu below hides them) and builds Back and the three slots.
	TavrinCRTSaveMenu();
	~TavrinCRTSaveMenu() override = default;

	// The base's handling first; Accept on a slot saves it and closes; Accept on Back and Cancel close.
	void Handle(const EMenuMessage& message, void* data) override;
	// Always 0: no backdrop behind this menu, its fades included.
	void OverrideBackdropOpacity(float& opacity, bool) override { opacity = 0.0f; }
};
