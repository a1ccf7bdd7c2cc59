#pragma once

#include "core/NString.h"
#include "ui/NGameMenu.h"

class NConfigSlider;
class NMenuLabel;
class NMenuTextEntry;

// A menu around one text field: a header, Accept (and Cancel), the field, a configuration slider
// row and a bare slider. It reports nothing back; Accept and Cancel only close it. It hides the
// menu backdrop while on top.
class NDefaultTextEntryMenu : public NGameMenu
{
public:
	explicit NDefaultTextEntryMenu(bool hasCancel);
	~NDefaultTextEntryMenu() override = default;

	void Handle(const EMenuMessage& message, void* data) override;
	void MoveSelection(EMoveDirection direction) override { NGameMenu::MoveSelection(direction); }
	// The backdrop is fully transparent under this menu.
	void OverrideBackdropOpacity(float& opacity, bool) override { opacity = 0.0f; }
	// Sets the header's text; the underlay stays as built.
	void SetHeaderText(NString text);

	// All owned through the widget list.
	NMenuLabel* HeaderLabel = nullptr;
	NMenuTextEntry* EntryField = nullptr;
	NConfigSlider* ConfigSliderRow = nullptr;
	bool bHasCancel = false;
};
