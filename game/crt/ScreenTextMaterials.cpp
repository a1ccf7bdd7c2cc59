/*
 * Fixes the placement of text and glyphs to the game screen instead of the window. Every material
 * here tries the shared helper first and leaves the names it does not know to the HUD base class.
 */
#include "crt/ScreenTextMaterials.h"

#include "render/NShaderParam.h"

namespace
{

// The game screen's placement: 256 x 240 pixels from its top-left corner. True when the name was one
// of the four placement parameters.
bool SetGameScreenParam(NShaderParamMapping* mapping)
{
	static const NHashedString XOffset("xOffset"), YOffset("yOffset"), InvHalfWidth("invHalfScreenWidth"),
	    InvHalfHeight("invHalfScreenHeight");
	// The name is read at once, so the mapping must not be null.
	const NHashedString name = mapping->Name;
	// Multiplying by 1/128 turns 256 pixels into 2, the full width of clip space from -1 to 1;
	// 1/120 does the same for 240 rows.
	if (name == InvHalfWidth)
		mapping->SetFloatValue(1.0f / 128.0f);
	else if (name == InvHalfHeight)
		mapping->SetFloatValue(1.0f / 120.0f);
	else if (name == XOffset || name == YOffset)
		mapping->SetFloatValue(0.0f);
	else
		return false;
	return true;
}

} // namespace

bool GameFontMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	// The base is asked only when the helper returns false; otherwise its window-based answer
	// would overwrite the fixed one.
	return SetGameScreenParam(mapping) || NDefaultHUDMaterial::SetParam(mapping, pass, requester);
}

bool HUDGlyphsMaterial_Screen::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                        NShaderParamInformant* requester)
{
	return SetGameScreenParam(mapping) || NDefaultHUDMaterial::SetParam(mapping, pass, requester);
}

bool GenGlyphsMaterial_Screen::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                        NShaderParamInformant* requester)
{
	return SetGameScreenParam(mapping) || NDefaultHUDMaterial::SetParam(mapping, pass, requester);
}

bool PSGlyphsMaterial_Screen::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                       NShaderParamInformant* requester)
{
	return SetGameScreenParam(mapping) || NDefaultHUDMaterial::SetParam(mapping, pass, requester);
}

// As in the other four materials, the helper has to come first.
bool XboxGlyphsMaterial_Screen::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                         NShaderParamInformant* requester)
{
	return SetGameScreenParam(mapping) || NDefaultHUDMaterial::SetParam(mapping, pass, requester);
}
