#pragma once

#include "render/NMesh.h"
#include "ui/NDefaultHUDMaterial.h"

// The unit quad (0, 0) to (1, 1) with texture coordinates, the mesh template behind every widget's
// background. It owns neither its buffers nor its material: whoever builds it deletes its material,
// its vertex buffer and its index buffer, then the quad.
class NMenuQuad : public NMesh
{
	NRTTI_DECLARE(NMenuQuad, NMesh)

public:
	// Builds the buffers of the unit quad; needs a current GL context. No material.
	explicit NMenuQuad(EEnforcement);
	~NMenuQuad() override = default;

	// Fills a mesh's buffers with the unit quad: positions (0, 0, 0) (1, 0, 0) (0, 1, 0) (1, 1, 0),
	// texture coordinates alike, indices 0, 2, 1, 1, 2, 3.
	static void BuildUnitQuad(NMesh& mesh);
};

// The material of widget backgrounds: the menu HUD material with the menus' fade colour.
class NMenuQuadMaterial : public NDefaultHUDMaterial_Menu
{
	NRTTI_DECLARE(NMenuQuadMaterial, NDefaultHUDMaterial_Menu)

public:
	static constexpr const char* ClassShaderFile = "__Vorn_Default_Menu_Quad.fxo";
	static constexpr const char* ClassShaderName = "__Default_Menu_Quad Shader";
	static constexpr const char* ClassElemTexFile = "menu_quad.dds";
	static constexpr const char* ClassElemTexName = "MENU_QUAD_TEXTURE";

	explicit NMenuQuadMaterial(EEnforcement) : NDefaultHUDMaterial_Menu(EEnforcement_None) {}
	~NMenuQuadMaterial() override = default;

	// "OpacityColor": the menu manager's colour as a float colour; other names as the menu family.
	bool SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester) override;
};
