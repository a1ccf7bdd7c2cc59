/*
 * Draws the backdrop quad, but skips the draw when it would leave the target unchanged. The
 * constructor builds the geometry and then takes a material; RenderWith first asks DrawsNothing,
 * which reads the colour by handing the material a probe in place of a real shader parameter. The
 * default material answers that query with a fixed half-transparent grey, so a quad holding it is
 * drawn unless the mesh itself reports nothing to draw.
 */
#include "presentation/NDepthBackdropQuad.h"

#include <cmath>
#include <cstdint>

#include "core/NColor.h"
#include "core/NVector.h"
#include "presentation/NDepthBackdrop.h"
#include "presentation/NDepthBackdropHost.h"
#include "render/NIndBuf.h"
#include "render/NPrimGen.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "render/NVertBuf.h"

NDepthBackdropQuad::NDepthBackdropQuad(EEnforcement) : NMesh(EEnforcement_None)
{
	NPrimGen::CreateScreenQuad(*this, 1.0f);

	Material = NDepthBackdropHost::CallGetNewDepthBackdropMaterial();
}

NDepthBackdropQuad::~NDepthBackdropQuad()
{
	delete Material;
	Material = nullptr;
	DeleteBuffers();
}

namespace
{

// Catches the vector a material answers for one parameter; sends nothing to GL.
class NColourProbe : public NShaderParamMapping
{
public:
	explicit NColourProbe(const char* name) : NShaderParamMapping(name, nullptr, SPT_VECTOR, 1) {}
	void SetVectorValue(const NVec4& value) override
	{
		Value = value;
		bAnswered = true;
	}

	NVec4 Value;
	bool bAnswered = false;
};

uint8_t Unorm8(float value)
{
	// Out-of-range values are clamped before scaling, so 1.7 gives 255; halves round up, so 0.5
	// becomes 127.5 and then 128.
	const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
	return static_cast<uint8_t>(std::lround(clamped * 255.0f));
}

} // namespace

bool NDepthBackdropQuad::DrawsNothing(NRenderableInst* instance)
{
	if (NMesh::DrawsNothing(instance))
		return true;
	// With no material there is no colour to judge by, so the decision is left to the mesh's draw.
	if (Material == nullptr)
		return false;
	NColourProbe probe("BackdropColor");
	// Both checks matter: a material may return true without having called SetVectorValue, and
	// Value would then hold no answer.
	if (!Material->SetParam(&probe, gNullStr, this) || !probe.bAnswered)
		return false;
	// The quad is blended by its alpha over what lies behind it.
	const NVec4& c = probe.Value;
	// Written as a negation so that a NaN alpha also counts as transparent.
	if (!(c.w > 0.0f))
		return true;
	// A partly transparent colour mixes with what is already there, so an alpha of 0.5 stops here
	// and the quad is drawn.
	if (c.w < 1.0f)
		return false;
	// An opaque colour replaces the target outright, so the draw is redundant only if the target
	// already holds the same colour in 8-bit channels.
	NRenderer* renderer = NRenderer::GetInstance();
	return renderer != nullptr && renderer->IsDrawTargetFilledWith(NColor8(Unorm8(c.x), Unorm8(c.y), Unorm8(c.z), 255));
}

void NDepthBackdropQuad::RenderWith(NRenderer* renderer, NRenderableInst* instance)
{
	if (!DrawsNothing(instance))
		NMesh::RenderWith(renderer, instance);
}

void NDepthBackdropQuad::AssignBackdropMaterial(NEntity* backdrop, NMaterialInterface* material)
{
	NRenderableInterface* renderable = nullptr;
	// The class check is what makes the downcast below valid; any other entity is treated like a
	// missing backdrop.
	if (backdrop != nullptr && backdrop->IsA(NDepthBackdrop::StaticGetClassName()))
		renderable = static_cast<NDepthBackdrop*>(backdrop)->GetBackdropRenderable();
	if (renderable == nullptr)
	{
		delete material;
		return;
	}
	// Assigning the material already held must not delete it, because the same pointer is stored
	// again below.
	if (renderable->Material != material)
		delete renderable->Material;
	renderable->Material = material;
}

NDepthBackdropMaterial::NDepthBackdropMaterial(EEnforcement) : NMaterial(EEnforcement_None)
{
	NShader* shader = NRenderer::GetInstance()->loadShader(ShaderFile, NHashedString(ShaderName));
	SetDefaultTechnique(shader, NHashedString("BackdropTech"));
}

NDepthBackdropMaterial::~NDepthBackdropMaterial()
{
	NRenderer::GetInstance()->unloadShader(NHashedString(ShaderName));
}

bool NDepthBackdropMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                      NShaderParamInformant* requester)
{
	static const NHashedString BackdropColor("BackdropColor");
	if (mapping->Name != BackdropColor)
		return NMaterial::SetParam(mapping, pass, requester);
	mapping->SetVectorValue(NVec4(0.5f, 0.5f, 0.5f, 0.5f));
	return true;
}
