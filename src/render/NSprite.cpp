/*
 * Ties a texture name to a renderable: LoadTex stores the name, SetParam hands it to the diffuse
 * map parameter when asked, and the destructor releases it.
 */
#include "render/NSprite.h"

#include "render/NMaterial.h"
#include "render/NRenderer.h"
#include "render/NShader.h"
#include "render/NShaderParam.h"
#include "render/NTexture.h"

NSprite::NSprite(EEnforcement) : NRenderableInst(EEnforcement_None) {}

NSprite::~NSprite()
{
	// The sprite's own material wins over the template's, and either may be missing.
	NMaterialInterface* material = Material ? Material : (Template ? Template->GetMaterial() : nullptr);
	NTechnique* technique = material ? material->GetTechniqueForPass(gNullStr) : nullptr;
	if (technique && technique->Shader)
		technique->Shader->ClearAllParams();
	NRenderer::GetInstance()->unloadTexture(TextureName);
}

NTexture* NSprite::LoadTex(const NString& file, NHashedString name, void (*prepare)(NImage&))
{
	// Stored before loading and kept even if that fails, so SetParam and the destructor use this
	// name either way.
	TextureName = name;
	Texture = NRenderer::GetInstance()->loadTexture(file.getString(), name, prepare);
	return Texture;
}

bool NSprite::SetParam(NShaderParamMapping* mapping, NHashedString name, NShaderParamInformant* informant)
{
	// Hashed once, on the first call, since the comparison runs for each mapping offered.
	static const NHashedString DiffuseMap("DiffuseMap");
	if (mapping && mapping->Name == DiffuseMap)
	{
		mapping->SetStringValue(TextureName);
		return true;
	}
	return NShaderParamInformant::SetParam(mapping, name, informant);
}

NVec2 NSprite::GetTextureDimensions() const
{
	// A texture whose file failed to load has no GL object and no known size.
	if (!Texture || !Texture->Texture || Texture->Width < 0 || Texture->Height < 0)
		return NVec2(0.0f, 0.0f);
	return NVec2((float)Texture->Width, (float)Texture->Height);
}
