/*
 * Connects the sprite and HUD-clear materials to their shaders and supplies the meshes drawn with
 * them. Each material's constructor loads a shader through the renderer under a fixed name and
 * makes one technique its default; the destructor unloads by that same name, so the two must stay
 * in step. HUDClearQuad leaves out its draw when it would change nothing, and TavrinSprite builds
 * its quad once, in its constructor.
 */
#include "crt/TavrinSpriteMaterials.h"

#include "core/NVector.h"
#include "render/NPrimGen.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"

namespace
{
const char* const SpritesFile = "sprites.fxo";
const char* const SpritesName = "Sprites Shader";
// The same file is loaded under a second name, so each sprite material unloads its own entry and
// not the other's.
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
	// A null mapping skips the name test and is passed on to NMaterial.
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
	// Without a renderer the answer is false, so the strip counts as something to draw.
	return renderer != nullptr && renderer->IsDrawTargetDepthFilledWith(1.0f);
}

void HUDClearQuad::RenderWith(NRenderer* renderer, NRenderableInst* instance)
{
	// Asked here too, so a caller that goes straight to RenderWith still leaves the strip out.
	if (!DrawsNothing(instance))
		NMesh::RenderWith(renderer, instance);
}

TavrinSprite::TavrinSprite(EEnforcement) : NMesh(EEnforcement_None)
{
	if (NRenderer::Instance == nullptr || !NRenderer::Instance->IsInitialised())
		return;
	// A unit square about the origin, (u, v) = (0, 0) at its (-0.5, -0.5) corner.
	const float corners[4][3] = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
	// The corners go row by row, not round the edge: both at y -0.5, then both at y 0.5, x rising
	// in each pair.
	NPrimGen::CreateTexturedQuad(*this, corners);
}

TavrinSprite::~TavrinSprite()
{
	DeleteBuffers();
}
