/*
 * Gives the underlay shader its fade colour and fixed nine-slice numbers, passing other names on
 * to the base material.
 */
#include "ui/NMenuUnderlayMaterial.h"

#include "core/NColor.h"
#include "core/NVector.h"
#include "render/NShaderParam.h"
#include "ui/NMenuMgr.h"

bool NMenuUnderlayMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	// Static, so the names are hashed on the first call only.
	static const NHashedString OpacityColor("OpacityColor"), TexSize("TexSize"), TexSplit("TexSplit"),
	    CenterScale("CenterScale");
	const NHashedString name = mapping->Name;
	if (name == OpacityColor)
	{
		// Asked for at each request, so the panels follow a fade as it runs.
		const NColor32f c(NMenuMgr::GetInstance()->GetColor());
		mapping->SetVectorValue(NVec4(c.r, c.g, c.b, c.a));
	}
	else if (name == TexSize)
		mapping->SetFloatValue(64.0f);
	else if (name == TexSplit)
		mapping->SetFloatValue(0.25f);
	else if (name == CenterScale)
		mapping->SetFloatValue(3.0f);
	else
		return NDefaultHUDMaterial_Menu::SetParam(mapping, pass, requester);
	return true;
}
