/*
 * Builds an entity that draws a textured quad over the screen in the renderer's debug background
 * group. CRTRef makes the quad, the quad makes its material, and the material loads the shader and
 * texture and supplies their parameters. Teardown follows the same chain, and the material unloads
 * by the names it loaded under.
 */
#include "crt/CRTRef.h"

#include "presentation/NRenderableComponent.h"
#include "render/NImage.h"
#include "render/NPrimGen.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"

namespace
{
const char* const ShaderName = "CRT Reference Shader";
const char* const TextureName = "CRT Reference Texture";
} // namespace

const NEntityTableRow CRTRef::CreationRow{"CRTRef", &NEntityTableRow::Construct<CRTRef>};

CRTRefMaterial::CRTRefMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	NRenderer* renderer = NRenderer::GetInstance();
	NShader* shader = renderer->loadShader("crtref.fxo", NHashedString(ShaderName));
	SetDefaultTechnique(shader, NHashedString("CRTRefTech"));
	renderer->loadTexture("crtref.bmp", NHashedString(TextureName), &CRTRefMaterial::LoadNTSCPalette);
}

CRTRefMaterial::~CRTRefMaterial()
{
	// Reads Instance directly and checks it, because the renderer may be gone before the material;
	// there is then nothing to unload from.
	if (NRenderer* renderer = NRenderer::Instance)
	{
		renderer->unloadShader(NHashedString(ShaderName));
		renderer->unloadTexture(NHashedString(TextureName));
	}
}

void CRTRefMaterial::LoadNTSCPalette(NImage& image)
{
	// Read apart, so a missing or refused file leaves the card as it was read.
	NImage replacement;
	if (replacement.loadBMP("ntsc.pal") && replacement.Compression == 0)
		image = replacement;
}

bool CRTRefMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	static const NHashedString Tex("CRTRefTex"), Scroll("Scroll");
	// A null mapping, or one with another name, falls through to the base handler.
	if (mapping != nullptr && mapping->Name == Tex)
		mapping->SetStringValue(NHashedString(TextureName));
	else if (mapping != nullptr && mapping->Name == Scroll)
		mapping->SetFloatValue(0.0f);
	else
		return NShaderParamInformant::SetParam(mapping, pass, informant);
	return true;
}

CRTRefQuad::CRTRefQuad(EEnforcement) : NMesh(EEnforcement_None)
{
	NPrimGen::CreateScreenQuad(*this, 0.0f);
	Material = new CRTRefMaterial(EEnforcement_None);
}

CRTRefQuad::~CRTRefQuad()
{
	delete Material;
	// Cleared so that the base destructor, which runs next, does not find a deleted material.
	Material = nullptr;
	DeleteBuffers();
}

CRTRef::CRTRef(EEnforcement) : NEntity(EEnforcement_None)
{
	NRenderableComponent* renderables = AddComponent<NRenderableComponent>();
	CRTRefQuad* quad = new CRTRefQuad(EEnforcement_None);
	NRenderer::GetInstance()->AddRenderableToRenderGroup(quad, NHashedString("Debug Background Group"));
	renderables->AddRenderable(quad, gNullStr);
}

CRTRef::~CRTRef()
{
	if (NRenderableComponent* renderables = GetComponent<NRenderableComponent>())
		renderables->DeleteRenderables();
}
