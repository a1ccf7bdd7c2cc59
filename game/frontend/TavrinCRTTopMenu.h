#pragma once

#include <cstdint>

#include "core/NString.h"
#include "ui/NGameMenu.h"

class NMenuButton;

// The first page of the CRT settings: the display mode spinner (CRT on, off, high performance), the
// preset spinner (the settings live at opening, the captured edit, three shipped and three user
// presets) and Edit, which opens the CRT edit menu. Every change applies at once. While it exists the
// tuner's test quads show and the menu backdrop is hidden.
class TavrinCRTTopMenu : public NGameMenu
{
public:
	// Rebuilds the eight preset sets ("Temp", "TempPrev", "Preset1".."3", "User1".."3", writing missing
	// user files), shows the tuner quads and builds the widgets.
	TavrinCRTTopMenu();
	// Hides the tuner quads.
	~TavrinCRTTopMenu() override;

	// The base's handling first; left and right spin the selected spinner; Accept on Back and Cancel
	// close the menu, on Edit open the edit menu; becoming the top menu again recaptures "Temp" and
	// returns the preset spinner to its first preset.
	void Handle(const EMenuMessage& message, void* data) override;
	// 1 - the manager's opacity while this menu fades in after a forward move or out on a back move,
	// else 0.
	void OverrideBackdropOpacity(float& opacity, bool flag) override;
	// Steps the selected spinner by direction (-1 or +1), wrapping, and applies the result.
	void TrySpin(int direction);

	// The mode of the live settings: 2 with "HighPerfMode", else 0 with "CRT"/"Sim", else 1.
	static int32_t CurrentDisplayMode();
	// The set a preset index applies (-1 "TempPrev", 0 "Temp", 1..3 "Preset1".."3", 4..6 "User1".."3").
	static NHashedString PresetSetName(int32_t index);
	static NString ModeText(int32_t mode);
	static NString PresetText(int32_t index);

	NMenuButton* EditButton = nullptr;
	NMenuButton* ModeSpinner = nullptr;
	// 0 CRT on, 1 CRT off, 2 high performance.
	int32_t DisplayMode = 0;
	NMenuButton* PresetSpinner = nullptr;
	// -1 to 6.
	int32_t PresetIndex = 0;
};
