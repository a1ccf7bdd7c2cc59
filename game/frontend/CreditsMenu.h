#pragma once

#include "core/NString.h"
#include "core/NUtilVector.h"
#include "render/NFont.h"
#include "ui/NDefaultHUDMaterial.h"
#include "ui/NGameMenu.h"

// One two-column block of a credits section.
struct CreditsTwoColumn
{
	NUtilVector<NString> Left;
	NUtilVector<NString> Right;
};

// One section of the credits: its title, then its lines, its two-column blocks and its footers, in
// that order whatever their order in the file.
struct CreditsSection
{
	NString Title;
	NUtilVector<NString> Lines;
	NUtilVector<CreditsTwoColumn> TwoColumns;
	NUtilVector<NString> Footers;
};

// The credits' regular font ("OpenSans_36_1024.uv").
class CreditsFont : public NFont
{
	NRTTI_DECLARE(CreditsFont, NFont)

public:
	explicit CreditsFont(EEnforcement) : NFont(EEnforcement_None) {}
	~CreditsFont() override = default;
};

// The credits' bold font, for section titles ("OpenSansBold_36_1024.uv").
class CreditsBoldFont : public NFont
{
	NRTTI_DECLARE(CreditsBoldFont, NFont)

public:
	explicit CreditsBoldFont(EEnforcement) : NFont(EEnforcement_None) {}
	~CreditsBoldFont() override = default;
};

class CreditsFontMaterial : public NDefaultHUDMaterial_Menu
{
	NRTTI_DECLARE(CreditsFontMaterial, NDefaultHUDMaterial_Menu)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_HUD.fxo";
	static constexpr const char* ClassShaderName = "__Default_Font Shader";
	static constexpr const char* ClassElemTexFile = "OpenSans_36_1024.dds";
	static constexpr const char* ClassElemTexName = "FONT_OpenSans_36_1024";

	explicit CreditsFontMaterial(EEnforcement) : NDefaultHUDMaterial_Menu(EEnforcement_None) {}
	~CreditsFontMaterial() override = default;
};

class CreditsBoldFontMaterial : public NDefaultHUDMaterial_Menu
{
	NRTTI_DECLARE(CreditsBoldFontMaterial, NDefaultHUDMaterial_Menu)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_HUD.fxo";
	static constexpr const char* ClassShaderName = "__Default_Font Shader";
	static constexpr const char* ClassElemTexFile = "OpenSansBold_36_1024.dds";
	static constexpr const char* ClassElemTexName = "FONT_OpenSansBold_36_1024";

	explicit CreditsBoldFontMaterial(EEnforcement) : NDefaultHUDMaterial_Menu(EEnforcement_None) {}
	~CreditsBoldFontMaterial() override = default;
};

// The scrolling credits roll, read from "Credits.ndd": it rises from below the screen at 64 menu units
// a second and closes itself once its end has left the top, or earlier on any accept or cancel.
class CreditsMenu : public NGameMenu
{
public:
	// Reads the sections, builds both fonts (with a running renderer) and the invisible widget that
	// takes every click. backdropFollowsMenu: the backdrop fades with this menu.
	explicit CreditsMenu(bool backdropFollowsMenu);
	// Stops "CutsceneTune" when it plays (the game's held-ending flag is cleared), then releases the
	// fonts and their materials.
	~CreditsMenu() override;

	// The base's handling first; Accept closes; each draw draws the roll, moves it up and, once its end
	// is above the top of the screen, closes the menu (once).
	void Handle(const EMenuMessage& message, void* data) override;
	// 1 with flag; else, when built to follow the menu, the manager's opacity; else unchanged.
	void OverrideBackdropOpacity(float& opacity, bool flag) override;
	// 0: the roll never slides sideways.
	void OverrideXOffset(float& offset) override { offset = 0.0f; }

	// Draws the sections from y (nothing is drawn without fonts) and answers the y after the last
	// one. Without a font a footer counts one line.
	float DrawSections(float y);
	// The roll's first y on a screen of aspect ratio a (width over height): 16 below the bottom of the
	// visible area.
	static float StartPosition(float aspect);
	// The top of the visible area in menu units: 0 on 4:3 and wider screens, above 0 on narrower ones.
	static float TopLimit(float aspect);
	// Logs a "Dev Error: " line for every text of the sections that, drawn with the fonts, would run
	// into the right column (a left text) or past the 4:3 screen's right edge less a margin (any other);
	// answers how many. Nothing is measured without fonts.
	int ReportOverflows() const;

	NUtilVector<CreditsSection> Sections;
	// The y of the first line, in menu units.
	float ScrollPosition = 0.0f;
	// Owned; null without a renderer.
	CreditsFont* RegularFont = nullptr;
	CreditsBoldFont* BoldFont = nullptr;
	bool bClosing = false;
	bool bBackdropFollowsMenu = false;

	// The line height, in menu units.
	static constexpr float LineHeight = 56.0f;
	// Menu units a second.
	static constexpr float ScrollSpeed = 64.0f;
	// Where each kind of text starts and where the right column starts, in menu units.
	static constexpr float TitleX = 24.0f;
	static constexpr float TextX = 48.0f;
	static constexpr float RightColumnX = 448.0f;
	// The least room kept between a left text and the right column, and before the right edge of the
	// 1024-unit canvas (the whole width a 4:3 screen shows).
	static constexpr float Margin = 24.0f;
	static constexpr float CanvasWidth = 1024.0f;
};
