#pragma once

#include <cstdint>

#include "ui/NGameMenu.h"
#include "ui/NSettingsMenuParts.h"

// The accessibility page: a colour-blind mode spinner, the strengths of colour-blind correction and
// simulation, screen shake and flashing, over the calibration picture (shown exactly while this menu
// is on top). Every change is stored at once; Back only closes. The spinner and the two colour-blind
// sliders are disabled while post effects cannot be adjusted.
class NDefaultAccessibilityMenu : public NGameMenu
{
public:
	// The calibration picture, Back, the four slider rows, the mode spinner and the two underlays.
	NDefaultAccessibilityMenu();
	~NDefaultAccessibilityMenu() override = default;

	// The base's handling first; then the spinner's steps, Back and the picture's visibility.
	void Handle(const EMenuMessage& message, void* data) override;
	// Steps "Accessibility" "ColorBlindType" by delta (its callback wraps it into 0..4) and shows the
	// new mode; only while the spinner is selected.
	void TrySpin_Mode(int delta);
	// Closes the menu: every value is already stored.
	void TryConfirmChanges();
	// The spinner's text for the current mode.
	NString GetModeText() const;

	// The colour-blind mode the spinner shows, read back from the variable after every change.
	int32_t CurrentMode = 0;
	NCalibrationPreview Calibration;
};
