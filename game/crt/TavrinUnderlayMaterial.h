#pragma once

#include "ui/NMenuUnderlayMaterial.h"

// The panel under the game's menu items: the engine's menu underlay (placed in the menu frame, cut in
// nine, faded with the menus) drawn from the game's own panel picture "tavrin_underlay.dds", a
// 256-pixel square in the engine panel's layout. Build it with NHUDMaterialFactory::BuildHUDMaterial.
class TavrinUnderlayMaterial : public NMenuUnderlayMaterial
{
	NRTTI_DECLARE(TavrinUnderlayMaterial, NMenuUnderlayMaterial)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Menu_Underlay.fxo";
	static constexpr const char* ClassShaderName = "__Default_Menu_Underlay Shader";
	static constexpr const char* ClassElemTexFile = "tavrin_underlay.dds";
	static constexpr const char* ClassElemTexName = "MENU_UNDERLAY_TEXTURE";
	// The picture's side in pixels.
	static constexpr float TexSize = 256.0f;

	explicit TavrinUnderlayMaterial(EEnforcement) : NMenuUnderlayMaterial(EEnforcement_None) {}
	~TavrinUnderlayMaterial() override = default;

	// "OpacityColor" (the menu manager's colour: white, its alpha the menus' opacity), "TexSize" 256,
	// "TexSplit" 0.25, "CenterScale" 3; every other name as the engine's underlay answers it.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};
