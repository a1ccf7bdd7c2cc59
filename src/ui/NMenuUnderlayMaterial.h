#pragma once

#include "ui/NDefaultHUDMaterial.h"

// The material of the panels drawn under menu items: the menu HUD material with the nine-slice
// parameters of the underlay shader and the menus' fade colour. Build it with
// NHUDMaterialFactory::BuildHUDMaterial<T>().
class NMenuUnderlayMaterial : public NDefaultHUDMaterial_Menu
{
	NRTTI_DECLARE(NMenuUnderlayMaterial, NDefaultHUDMaterial_Menu)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Menu_Underlay.fxo";
	static constexpr const char* ClassShaderName = "__Default_Menu_Underlay Shader";
	static constexpr const char* ClassElemTexFile = "menu_underlay.dds";
	static constexpr const char* ClassElemTexName = "MENU_UNDERLAY_TEXTURE";

	explicit NMenuUnderlayMaterial(EEnforcement) : NDefaultHUDMaterial_Menu(EEnforcement_None) {}
	~NMenuUnderlayMaterial() override = default;

	// "OpacityColor" (the menu manager's colour as a float colour), "TexSize" 64, "TexSplit" 0.25,
	// "CenterScale" 3; every other name as the menu family answers it.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};
