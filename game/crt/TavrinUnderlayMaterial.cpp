/*
 * Answers the four shader parameters that fit the underlay to the game's own panel picture and
 * leaves the others to the engine's class.
 */
#include "crt/TavrinUnderlayMaterial.h"

#include "core/NColor.h"
#include "core/NVector.h"
#include "render/NShaderParam.h"
#include "ui/NMenuMgr.h"

bool TavrinUnderlayMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                      NShaderParamInformant* requester)
{
	// The local is called Size because a local TexSize would hide the class constant that answers
	// it.
	static const NHashedString OpacityColor("OpacityColor"), Size("TexSize"), TexSplit("TexSplit"),
	    CenterScale("CenterScale");
	const NHashedString name = mapping->Name;
	if (name == OpacityColor)
	{
		// Read again on each call, so the panel follows the menus' fade.
		const NColor32f c(NMenuMgr::GetInstance()->GetColor());
		mapping->SetVectorValue(NVec4(c.r, c.g, c.b, c.a));
	}
	else if (name == Size)
		mapping->SetFloatValue(TexSize);
	else if (name == TexSplit)
		mapping->SetFloatValue(0.25f);
	else if (name == CenterScale)
		mapping->SetFloatValue(3.0f);
	else
		return NMenuUnderlayMaterial::SetParam(mapping, pass, requester);
	return true;
}
