#pragma once

#include <cstdint>

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "ui/NDefaultMenuHost.h"
#include "ui/NGameMenu.h"

// The video page: resolution, windowing and vertical-sync spinners, and the ways to the brightness
// and accessibility pages. The choices are kept here and applied together through the game's
// SetAllVideoOptions when the player leaves and answers Yes; No drops them. Cancel is handled here
// (the base's is locked) as leaving.
class NDefaultVideoMenu : public NGameMenu
{
public:
	// Reads the video variables and the resolutions, then builds Back, the spinners, Brightness,
	// ColorBlind and an underlay at least 960 units wide.
	NDefaultVideoMenu();
	~NDefaultVideoMenu() override = default;

	// The base's handling first; then left and right step the selected spinner, Accept acts by the
	// selected widget's name, Cancel leaves.
	void Handle(const EMenuMessage& message, void* data) override;
	// Sets ResolutionIndex to the last resolution not above the configured one in (width, height)
	// order, 0 when every one is above.
	void FindBestAvailResIndex();
	// "< label: WxH (ratio) >" of the resolution at ResolutionIndex.
	void GetResSpinnerText(NString& out);
	// Marks the menu changed, then steps the selected spinner (wrapping) and sets its text.
	void TrySpin(int delta);
	// Closes at once when nothing changed; otherwise asks with Yes, No and Cancel (preselected).
	void TryConfirmChanges();
	// Yes: applies the choices, then closes the menu. No: closes without applying.
	static void OnAcceptedChanges(NGameMenu* menu);
	static void OnRejectedChanges(NGameMenu* menu);
	// The ratio part of a resolution's text: prefix ("~" or empty) and the reduced width and height.
	static void GetAspectRatio(int32_t width, int32_t height, const char*& prefix, int32_t& a, int32_t& b);

	bool bChanged = false;
	int32_t ResolutionIndex = -1;
	int32_t Windowing = 0;
	int32_t AntiAliasing = 0;
	bool bVSync = false;
	int32_t Rotation = 0;
	// The resolutions offered, read when the menu is built; never empty (see the constructor).
	NUtilVector<NMenuResolution> Resolutions;

private:
	NString GetWindowingText() const;
	NString GetVSyncText() const;
};
