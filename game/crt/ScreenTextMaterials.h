#pragma once

#include "ui/NDefaultHUDMaterial.h"

// The materials of the game's own text and of the glyphs drawn inside the game picture: members of
// the engine's HUD family (build them with NHUDMaterialFactory::BuildHUDMaterial<T>()) that place
// their quads in the 256 x 240 game screen, whatever the window's size, so the HUD scales with the
// picture. Each answers "invHalfScreenWidth" 1/128, "invHalfScreenHeight" 1/120, "xOffset" and
// "yOffset" 0; every other name as NDefaultHUDMaterial answers it.

// The game font's text.
class GameFontMaterial : public NDefaultHUDMaterial
{
	NRTTI_DECLARE(GameFontMaterial, NDefaultHUDMaterial)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_HUD.fxo";
	static constexpr const char* ClassShaderName = "__Default_Font Shader";
	static constexpr const char* ClassElemTexFile = "PressStart2P_6_Var.dds";
	static constexpr const char* ClassElemTexName = "Game Font Texture";

	explicit GameFontMaterial(EEnforcement) : NDefaultHUDMaterial(EEnforcement_None) {}
	~GameFontMaterial() override = default;

	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};

// The HUD icons of HUDGlyphs.
class HUDGlyphsMaterial_Screen : public NDefaultHUDMaterial
{
	NRTTI_DECLARE(HUDGlyphsMaterial_Screen, NDefaultHUDMaterial)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Glyph.fxo";
	static constexpr const char* ClassShaderName = "__Default_Glyph Shader";
	static constexpr const char* ClassElemTexFile = "hud_glyphs.dds";
	static constexpr const char* ClassElemTexName = "HUD_GLYPHS";

	explicit HUDGlyphsMaterial_Screen(EEnforcement) : NDefaultHUDMaterial(EEnforcement_None) {}
	~HUDGlyphsMaterial_Screen() override = default;

	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};

// The generic controller glyphs in their pixel style.
class GenGlyphsMaterial_Screen : public NDefaultHUDMaterial
{
	NRTTI_DECLARE(GenGlyphsMaterial_Screen, NDefaultHUDMaterial)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Glyph.fxo";
	static constexpr const char* ClassShaderName = "__Default_Glyph Shader";
	static constexpr const char* ClassElemTexFile = "gen_pixel.dds";
	static constexpr const char* ClassElemTexName = "GEN_BUTTONS_GLYPHS_PIXEL";

	explicit GenGlyphsMaterial_Screen(EEnforcement) : NDefaultHUDMaterial(EEnforcement_None) {}
	~GenGlyphsMaterial_Screen() override = default;

	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};

// The PlayStation controller glyphs in their pixel style.
class PSGlyphsMaterial_Screen : public NDefaultHUDMaterial
{
	NRTTI_DECLARE(PSGlyphsMaterial_Screen, NDefaultHUDMaterial)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Glyph.fxo";
	static constexpr const char* ClassShaderName = "__Default_Glyph Shader";
	static constexpr const char* ClassElemTexFile = "ps_pixel.dds";
	static constexpr const char* ClassElemTexName = "PS_BUTTONS_GLYPHS_PIXEL";

	explicit PSGlyphsMaterial_Screen(EEnforcement) : NDefaultHUDMaterial(EEnforcement_None) {}
	~PSGlyphsMaterial_Screen() override = default;

	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};

// The Xbox controller glyphs in their pixel style.
class XboxGlyphsMaterial_Screen : public NDefaultHUDMaterial
{
	NRTTI_DECLARE(XboxGlyphsMaterial_Screen, NDefaultHUDMaterial)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Glyph.fxo";
	static constexpr const char* ClassShaderName = "__Default_Glyph Shader";
	static constexpr const char* ClassElemTexFile = "xbox_pixel.dds";
	static constexpr const char* ClassElemTexName = "XBOX_BUTTONS_GLYPHS_PIXEL";

	explicit XboxGlyphsMaterial_Screen(EEnforcement) : NDefaultHUDMaterial(EEnforcement_None) {}
	~XboxGlyphsMaterial_Screen() override = default;

	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};
