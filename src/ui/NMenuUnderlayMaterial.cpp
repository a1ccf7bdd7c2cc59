#include "ui/NMenuUnderlayMaterial.h"

bool NMenuUnderlayMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	return NDefaultHUDMaterial_Menu::SetParam(mapping, pass, requester);
}
