#include "crt/TavrinSpriteMaterials.h"

#include "core/NVector.h"
#include "render/NIndBuf.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NVertBuf.h"

namespace
{
const char* const SpritesFile = "sprites.fxo";
const char* const SpritesName = "Sprites Shader";
const char* const SpritesNoDepthName = "Sprites Shader No Depth Test";
const char* const HUDClearFile = "hudclear.fxo";
const char* const HUDClearName = "HUD Clear Shader";

void UseShader(NMaterial& material, const char* file, const char* name, const char* technique)
{
	NShader* shader = NRenderer::GetInstance()->loadShader(file, NHashedString(name));
	material.SetDefaultTechnique(shader, NHashedString(technique));
}
} // namespace

bool SpriteMaterialBase::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	static const NHashedString MaskColor("MaskColor");
	if (mapping != nullptr && mapping->Name == MaskColor)
	{
		mapping->SetVectorValue(NVec4(1.0f, 0.0f, 1.0f, 1.0f));
		return true;
	}
	return NMaterial::SetParam(mapping, pass, requester);
}

SpriteMaterial::SpriteMaterial(EEnforcement) : SpriteMaterialBase(EEnforcement_None)
{
	UseShader(*this, SpritesFile, SpritesName, "SpriteTech");
}

SpriteMaterial::~SpriteMaterial()
{
	NRenderer::GetInstance()->unloadShader(NHashedString(SpritesName));
}

SpriteMaterialNoDepthTest::SpriteMaterialNoDepthTest(EEnforcement) : SpriteMaterialBase(EEnforcement_None)
{
	UseShader(*this, SpritesFile, SpritesNoDepthName, "SpriteTechNoDepthTest");
}

SpriteMaterialNoDepthTest::~SpriteMaterialNoDepthTest()
{
	NRenderer::GetInstance()->unloadShader(NHashedString(SpritesNoDepthName));
}

HUDClearMaterial::HUDClearMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	UseShader(*this, HUDClearFile, HUDClearName, "HUDClear");
}

HUDClearMaterial::~HUDClearMaterial()
{
	NRenderer::GetInstance()->unloadShader(NHashedString(HUDClearName));
}

bool HUDClearQuad::DrawsNothing(NRenderableInst* instance)
{
	if (NMesh::DrawsNothing(instance))
		return true;
	// Before anything is drawn over the scene's clear (the title, the splash and the cards that hide the
	// room) the whole frame's depth is already the far plane the strip would write.
	NRenderer* renderer = NRenderer::Instance;
	return renderer != nullptr && renderer->IsDrawTargetDepthFilledWith(1.0f);
}

void HUDClearQuad::RenderWith(NRenderer* renderer, NRenderableInst* instance)
{
	if (!DrawsNothing(instance))
		NMesh::RenderWith(renderer, instance);
}

TavrinSprite::TavrinSprite(EEnforcement) : NMesh(EEnforcement_None)
{
	if (NRenderer::Instance == nullptr || !NRenderer::Instance->IsInitialised())
		return;
	float positions[4][3] = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
	float texCoords[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
	NVertStr streams[2];
	streams[0].Data = positions;
	streams[0].ElementSize = 12;
	streams[0].Usage = SU_POSITION;
	streams[1].Data = texCoords;
	streams[1].ElementSize = 8;
	streams[1].Usage = SU_TEXCOORD0;
	VertBuf = new NVertBuf(streams, 2, 4, false);
	unsigned short indices[6] = {0, 2, 1, 1, 2, 3};
	IndBuf = new NIndBuf(indices, 6, false);
}

TavrinSprite::~TavrinSprite()
{
	DeleteBuffers();
}
