#pragma once

#include "ui/NDefaultHUDMaterial.h"

// The engine's font and glyph materials: members of the HUD family that differ only in their shader
// set and atlas. The in-game and console contexts use the screen-placed classes, the menus the menu
// variants; the variants of one family share their shader and texture names, so they share one
// loaded shader and texture. Build them with NHUDMaterialFactory::BuildHUDMaterial<T>().

// The default font's text in screen pixels (in-game and console).
class NDefaultFontMaterial : public NDefaultHUDMaterial
{
	NRTTI_DECLARE(NDefaultFontMaterial, NDefaultHUDMaterial)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_HUD.fxo";
	static constexpr const char* ClassShaderName = "__Default_Font Shader";
	static constexpr const char* ClassElemTexFile = "Font_Tahoma_8_256.dds";
	static constexpr const char* ClassElemTexName = "__Default_Font_Tahoma_8";

	explicit NDefaultFontMaterial(EEnforcement) : NDefaultHUDMaterial(EEnforcement_None) {}
	~NDefaultFontMaterial() override = default;
};

// The default font's text in the menu frame.
class NDefaultMenuFontMaterial : public NDefaultHUDMaterial_Menu
{
	NRTTI_DECLARE(NDefaultMenuFontMaterial, NDefaultHUDMaterial_Menu)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_HUD.fxo";
	static constexpr const char* ClassShaderName = "__Default_Font Shader";
	static constexpr const char* ClassElemTexFile = "Font_Tahoma_8_256.dds";
	static constexpr const char* ClassElemTexName = "__Default_Font_Tahoma_8";

	explicit NDefaultMenuFontMaterial(EEnforcement) : NDefaultHUDMaterial_Menu(EEnforcement_None) {}
	~NDefaultMenuFontMaterial() override = default;
};

// The Xbox controller glyphs in screen pixels.
class NXboxGlyphsMaterial : public NDefaultHUDMaterial
{
	NRTTI_DECLARE(NXboxGlyphsMaterial, NDefaultHUDMaterial)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Glyph.fxo";
	static constexpr const char* ClassShaderName = "__Default_Glyph Shader";
	static constexpr const char* ClassElemTexFile = "xbox_dxt5.dds";
	static constexpr const char* ClassElemTexName = "XBOX_BUTTONS_GLYPHS";

	explicit NXboxGlyphsMaterial(EEnforcement) : NDefaultHUDMaterial(EEnforcement_None) {}
	~NXboxGlyphsMaterial() override = default;
};

// The Xbox controller glyphs in the menu frame.
class NXboxGlyphsMaterial_Menu : public NDefaultHUDMaterial_Menu
{
	NRTTI_DECLARE(NXboxGlyphsMaterial_Menu, NDefaultHUDMaterial_Menu)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Glyph.fxo";
	static constexpr const char* ClassShaderName = "__Default_Glyph Shader";
	static constexpr const char* ClassElemTexFile = "xbox_dxt5.dds";
	static constexpr const char* ClassElemTexName = "XBOX_BUTTONS_GLYPHS";

	explicit NXboxGlyphsMaterial_Menu(EEnforcement) : NDefaultHUDMaterial_Menu(EEnforcement_None) {}
	~NXboxGlyphsMaterial_Menu() override = default;
};

// The PlayStation controller glyphs in screen pixels.
class NPSGlyphsMaterial : public NDefaultHUDMaterial
{
	NRTTI_DECLARE(NPSGlyphsMaterial, NDefaultHUDMaterial)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Glyph.fxo";
	static constexpr const char* ClassShaderName = "__Default_Glyph Shader";
	static constexpr const char* ClassElemTexFile = "ps_dxt5.dds";
	static constexpr const char* ClassElemTexName = "PS_BUTTONS_GLYPHS";

	explicit NPSGlyphsMaterial(EEnforcement) : NDefaultHUDMaterial(EEnforcement_None) {}
	~NPSGlyphsMaterial() override = default;
};

// The PlayStation controller glyphs in the menu frame.
class NPSGlyphsMaterial_Menu : public NDefaultHUDMaterial_Menu
{
	NRTTI_DECLARE(NPSGlyphsMaterial_Menu, NDefaultHUDMaterial_Menu)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Glyph.fxo";
	static constexpr const char* ClassShaderName = "__Default_Glyph Shader";
	static constexpr const char* ClassElemTexFile = "ps_dxt5.dds";
	static constexpr const char* ClassElemTexName = "PS_BUTTONS_GLYPHS";

	explicit NPSGlyphsMaterial_Menu(EEnforcement) : NDefaultHUDMaterial_Menu(EEnforcement_None) {}
	~NPSGlyphsMaterial_Menu() override = default;
};

// The generic controller glyphs in screen pixels.
class NGenGlyphsMaterial : public NDefaultHUDMaterial
{
	NRTTI_DECLARE(NGenGlyphsMaterial, NDefaultHUDMaterial)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Glyph.fxo";
	static constexpr const char* ClassShaderName = "__Default_Glyph Shader";
	static constexpr const char* ClassElemTexFile = "gen_dxt5.dds";
	static constexpr const char* ClassElemTexName = "GEN_BUTTONS_GLYPHS";

	explicit NGenGlyphsMaterial(EEnforcement) : NDefaultHUDMaterial(EEnforcement_None) {}
	~NGenGlyphsMaterial() override = default;
};

// The generic controller glyphs in the menu frame.
class NGenGlyphsMaterial_Menu : public NDefaultHUDMaterial_Menu
{
	NRTTI_DECLARE(NGenGlyphsMaterial_Menu, NDefaultHUDMaterial_Menu)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Glyph.fxo";
	static constexpr const char* ClassShaderName = "__Default_Glyph Shader";
	static constexpr const char* ClassElemTexFile = "gen_dxt5.dds";
	static constexpr const char* ClassElemTexName = "GEN_BUTTONS_GLYPHS";

	explicit NGenGlyphsMaterial_Menu(EEnforcement) : NDefaultHUDMaterial_Menu(EEnforcement_None) {}
	~NGenGlyphsMaterial_Menu() override = default;
};

// The interface glyphs (sliders, check boxes), menus only.
class NUIGlyphsMaterial_Menu : public NDefaultHUDMaterial_Menu
{
	NRTTI_DECLARE(NUIGlyphsMaterial_Menu, NDefaultHUDMaterial_Menu)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Glyph.fxo";
	static constexpr const char* ClassShaderName = "__Default_Glyph Shader";
	static constexpr const char* ClassElemTexFile = "uiglyphs.dds";
	static constexpr const char* ClassElemTexName = "UI_GLYPHS";

	explicit NUIGlyphsMaterial_Menu(EEnforcement) : NDefaultHUDMaterial_Menu(EEnforcement_None) {}
	~NUIGlyphsMaterial_Menu() override = default;
};
