#pragma once

#include "ui/NDefaultHUDMaterial.h"

// The material of the panels drawn under menu items: a member of the menu HUD-material family with
// its own shader set and texture. Build it with NHUDMaterialFactory::BuildHUDMaterial<T>().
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

	// The menu family's answers (the underlay's own parameters come with the menus).
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};
