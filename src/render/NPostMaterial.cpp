/*
 * Binds the post pass's source texture by name and leaves every other parameter, or a null
 * mapping, to the base.
 */
#include "render/NPostMaterial.h"

#include "render/NShaderParam.h"

bool NPostMaterial::SetParam(NShaderParamMapping* mapping, NHashedString renderPass, NShaderParamInformant* informant)
{
	if (mapping && mapping->Name == SourceParam)
	{
		mapping->SetStringValue(SourceTexture);
		return true;
	}
	return NShaderParamInformant::SetParam(mapping, renderPass, informant);
}
