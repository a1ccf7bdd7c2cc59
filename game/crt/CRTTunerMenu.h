#pragma once

#include "ui/NGameMenu.h"

class NConfigSlider;
class NMenuLabel;

// One CRT tuner page: Back, a hint label and one slider row per value of the picture, each slider
// writing its configuration variable the moment it moves. The page hides the menu backdrop so the
// picture behind it shows every change. Built in two steps: construct, then SetUpButtons once.
class CRTTunerMenu : public NGameMenu
{
public:
	CRTTunerMenu() = default;
	~CRTTunerMenu() override = default;

	// The base's handling (navigation, sliders, Cancel) first; Accept on Back closes the page.
	void Handle(const EMenuMessage& message, void* data) override;
	// Always 0.
	void OverrideBackdropOpacity(float& opacity, bool) override { opacity = 0.0f; }
	// Builds the page's widgets; called once, right after construction. Empty here.
	virtual void SetUpButtons() {}

	// One slider row of a page.
	struct Row
	{
		const char* Section;
		const char* Key;
		const char* Caption;
		float Exponent;
		const char* PresentationFormat;
		const char* CommitFormat;
	};

protected:
	// Back, the hint label, the rows at y 64 + 28 (n - 1) with their sliders at x 160 (further right
	// on a screen too narrow for the widest caption there), then the underlay under Back and the hint
	// (at least 960 wide). Extra rules run between the rows and the underlay.
	void BuildPage(const Row* rows, int count);
	// Adds the pages' extra rules; called by BuildPage after the rows.
	virtual void AddExtraRules() {}
	// The slider of row n (1-based), or null.
	NConfigSlider* RowSlider(int row) const;

	NMenuLabel* HintLabel = nullptr;
};

// Field of view, overscan, barrel, pixel aspect ratio and pixel sharpness. Without the CRT picture the
// first three are disabled and the aspect row binds "PixelAspectRatioNoCRT"; with "HighPerfMode" the
// sharpness row is disabled.
class CRTTunerMenu_Shape : public CRTTunerMenu
{
public:
	void SetUpButtons() override;

protected:
	void AddExtraRules() override;
};

// Scanlines, the composite signal and the NTSC colour.
class CRTTunerMenu_Color : public CRTTunerMenu
{
public:
	void SetUpButtons() override;

protected:
	void AddExtraRules() override;
};

// The screen's and the casing's lighting and reflections.
class CRTTunerMenu_Lighting : public CRTTunerMenu
{
public:
	void SetUpButtons() override;
};

// Bloom.
class CRTTunerMenu_Post : public CRTTunerMenu
{
public:
	void SetUpButtons() override;
};

// The camera effects (developer mode only).
class CRTTunerMenu_Camera : public CRTTunerMenu
{
public:
	void SetUpButtons() override;
};
