/*
 * Builds a screen-filling picture as a chain of objects: the entity makes the quad, the quad makes
 * its material, and destroying the entity runs down the same chain to the shader. The picture is
 * tied in by name alone, at the moment the material answers a request for its texture parameter.
 * The static release works from the texture manager's binding map instead, so it needs no card to
 * exist.
 */
#include "sequences/IntroCard.h"

#include "presentation/NRenderableComponent.h"
#include "render/NPrimGen.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NTexMgr.h"

const NEntityTableRow IntroCard::CreationRow{"IntroCard", &NEntityTableRow::Construct<IntroCard>};

IntroCardMaterial::IntroCardMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	NShader* shader = NRenderer::GetInstance()->loadShader(ShaderFile, NHashedString(ShaderName, false));
	SetDefaultTechnique(shader, NHashedString("IntroCardTech", false));
}

IntroCardMaterial::~IntroCardMaterial()
{
	// Pairs with the load in the constructor; when the renderer is already gone there is nothing
	// left to unload from.
	if (NRenderer* renderer = NRenderer::Instance)
		renderer->unloadShader(NHashedString(ShaderName, false));
}

bool IntroCardMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	static const NHashedString Tex("IntroCardTex", false), Scroll("Scroll", false);
	if (mapping != nullptr && mapping->Name == Tex)
		mapping->SetStringValue(NHashedString(TextureName, false));
	else if (mapping != nullptr && mapping->Name == Scroll)
		mapping->SetFloatValue(0.0f);
	else
		return NShaderParamInformant::SetParam(mapping, pass, informant);
	return true;
}

void IntroCardMaterial::ReleasePicture()
{
	NTexMgr* textures = NTexMgr::Instance;
	NTexture* picture = textures != nullptr ? textures->get(NHashedString(TextureName, false)) : nullptr;
	if (picture == nullptr)
		return;
	// Collected first: clearing a parameter removes its entry from the map being walked.
	NUtilVector<NShaderParamMapping*> bound;
	// The map runs from parameter to texture, so several parameters can hold this picture and the
	// walk goes on after a match.
	for (NUtilMapIter<NTexture*, NShaderParamMapping*> it(textures->Bindings); it.IsValid(); it.next())
		if (it.GetValue() == picture)
			bound.push(it.GetKey());
	for (uint32_t i = 0; i < bound.Count; ++i)
		bound.Data[i]->Clear();
}

IntroCardQuad::IntroCardQuad(EEnforcement) : NMesh(EEnforcement_None)
{
	NPrimGen::CreateScreenQuad(*this, 0.0f);
	Material = new IntroCardMaterial(EEnforcement_None);
}

IntroCardQuad::~IntroCardQuad()
{
	delete Material;
	// The base destructor still runs after this body and finds null here, not a deleted material.
	Material = nullptr;
	DeleteBuffers();
}

IntroCard::IntroCard(EEnforcement) : NEntity(EEnforcement_None)
{
	NRenderableComponent* renderables = AddComponent<NRenderableComponent>();
	IntroCardQuad* quad = new IntroCardQuad(EEnforcement_None);
	NRenderer::GetInstance()->AddRenderableToRenderGroup(quad, NHashedString(GroupName, false));
	renderables->AddRenderable(quad, gNullStr);
}

IntroCard::~IntroCard()
{
	if (NRenderableComponent* renderables = GetComponent<NRenderableComponent>())
		renderables->DeleteRenderables();
}
