#pragma once

#include "ui/NGameMenu.h"
#include "ui/NSettingsMenuParts.h"

// The brightness page: one slider bound to "Video" "Brightness" (applied as it moves) and Back, over
// the calibration picture, which shows exactly while this menu is on top.
class NDefaultBrightnessMenu : public NGameMenu
{
public:
	// The calibration picture, Back, the slider row and the two underlays.
	NDefaultBrightnessMenu();
	~NDefaultBrightnessMenu() override = default;

	// The base's handling first; then Back and the picture's visibility.
	void Handle(const EMenuMessage& message, void* data) override;
	// Closes the menu: the value is already stored.
	void TryConfirmChanges();

	NCalibrationPreview Calibration;
};
