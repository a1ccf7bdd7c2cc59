/*
 * Supplies the unit square that widget backgrounds and underlay panels are drawn from, and tints
 * the background material with the menus' current colour.
 */
#include "ui/NMenuQuad.h"

#include "core/NColor.h"
#include "core/NVector.h"
#include "render/NIndBuf.h"
#include "render/NPrimGen.h"
#include "render/NShaderParam.h"
#include "render/NVertBuf.h"
#include "ui/NMenuMgr.h"

NMenuQuad::NMenuQuad(EEnforcement) : NMesh(EEnforcement_None)
{
	BuildUnitQuad(*this);
}

void NMenuQuad::BuildUnitQuad(NMesh& mesh)
{
	const float corners[4][3] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}};
	NPrimGen::CreateTexturedQuad(mesh, corners);
}

bool NMenuQuadMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString OpacityColor("OpacityColor");
	if (mapping->Name != OpacityColor)
		return NDefaultHUDMaterial_Menu::SetParam(mapping, pass, requester);
	// The colour is fetched at each request, not stored, so a menu fade reaches the backgrounds
	// without anyone updating the material.
	const NColor32f c(NMenuMgr::GetInstance()->GetColor());
	mapping->SetVectorValue(NVec4(c.r, c.g, c.b, c.a));
	return true;
}
