#pragma once

#include "render/NFont.h"
#include "ui/NDefaultHUDMaterial.h"

// The game's menu fonts and their materials: engine fonts and HUD materials under the game's class
// names. Both fonts read "Structia_40_1024.uv" (a 40-pixel line) and draw in the menu group; their
// materials are built with NHUDMaterialFactory::BuildHUDMaterial<T>() and deleted before the fonts.

// The menus' font.
class FuturaFont : public NFont
{
	NRTTI_DECLARE(FuturaFont, NFont)

public:
	// The NFont constructor (needs a current GL context); no mapping yet.
	explicit FuturaFont(EEnforcement) : NFont(EEnforcement_None) {}
	~FuturaFont() override = default;
};

// The font of the demo mode's hashtag line.
class DemoHashtagFont : public NFont
{
	NRTTI_DECLARE(DemoHashtagFont, NFont)

public:
	explicit DemoHashtagFont(EEnforcement) : NFont(EEnforcement_None) {}
	~DemoHashtagFont() override = default;
};

// FuturaFont's text in the menu frame, lit by the game's font overlay.
class FuturaFontMaterial : public NDefaultHUDMaterial_Menu
{
	NRTTI_DECLARE(FuturaFontMaterial, NDefaultHUDMaterial_Menu)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_HUD.fxo";
	static constexpr const char* ClassShaderName = "__Default_Font Shader";
	static constexpr const char* ClassElemTexFile = "Structia_40_1024.dds";
	static constexpr const char* ClassElemTexName = "FONT_Structia_40_1024";
	static constexpr const char* ClassModTexFile = "tavrin_font_overlay.dds";
	static constexpr const char* ClassModTexName = "TAVRIN_FONT_MOD_TEX";

	explicit FuturaFontMaterial(EEnforcement) : NDefaultHUDMaterial_Menu(EEnforcement_None) {}
	~FuturaFontMaterial() override = default;
};

// DemoHashtagFont's text in screen pixels.
class DemoHashtagFontMaterial : public NDefaultHUDMaterial
{
	NRTTI_DECLARE(DemoHashtagFontMaterial, NDefaultHUDMaterial)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_HUD.fxo";
	static constexpr const char* ClassShaderName = "__Default_Font Shader";
	static constexpr const char* ClassElemTexFile = "Structia_40_1024.dds";
	static constexpr const char* ClassElemTexName = "FONT_Structia_40_1024";

	explicit DemoHashtagFontMaterial(EEnforcement) : NDefaultHUDMaterial(EEnforcement_None) {}
	~DemoHashtagFontMaterial() override = default;
};
