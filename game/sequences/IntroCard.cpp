#include "sequences/IntroCard.h"

#include "presentation/NRenderableComponent.h"
#include "render/NIndBuf.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NTexMgr.h"
#include "render/NVertBuf.h"
#include "render/NVertStr.h"

const NEntityTableRow IntroCard::CreationRow{"IntroCard", &NEntityTableRow::Construct<IntroCard>};

IntroCardMaterial::IntroCardMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	NShader* shader = NRenderer::GetInstance()->loadShader(ShaderFile, NHashedString(ShaderName, false));
	SetDefaultTechnique(shader, NHashedString("IntroCardTech", false));
}

IntroCardMaterial::~IntroCardMaterial()
{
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
	for (NUtilMapIter<NTexture*, NShaderParamMapping*> it(textures->Bindings); it.IsValid(); it.next())
		if (it.GetValue() == picture)
			bound.push(it.GetKey());
	for (uint32_t i = 0; i < bound.Count; ++i)
		bound.Data[i]->Clear();
}

IntroCardQuad::IntroCardQuad(EEnforcement) : NMesh(EEnforcement_None)
{
	// The buffers copy the data.
	float positions[4][3] = {{-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}};
	float texCoords[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
	NVertStr streams[2];
	streams[0].Data = positions;
	streams[0].ElementSize = 12;
	streams[0].Usage = SU_POSITION;
	streams[1].Data = texCoords;
	streams[1].ElementSize = 8;
	streams[1].Usage = SU_TEXCOORD0;
	VertBuf = new NVertBuf(streams, 2, 4, false);
	unsigned short indices[6] = {0, 1, 2, 0, 2, 3};
	IndBuf = new NIndBuf(indices, 6, false);
	Material = new IntroCardMaterial(EEnforcement_None);
}

IntroCardQuad::~IntroCardQuad()
{
	delete Material;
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
