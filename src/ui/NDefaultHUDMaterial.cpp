/*
 * Supplies text and interface quads with their shader, textures and placement. Init loads by name
 * what the destructor later unloads by the same names. At draw time SetParam answers the shader's
 * parameters by name, and each class passes names it does not know down to its base: menu
 * material, HUD material, then NMaterial.
 */
#include "ui/NDefaultHUDMaterial.h"

#include "core/NVector.h"
#include "presentation/NGameView.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "ui/NMenuMgr.h"

NDefaultHUDMaterial::NDefaultHUDMaterial(EEnforcement) : NMaterial(EEnforcement_None) {}

NDefaultHUDMaterial::~NDefaultHUDMaterial()
{
	// Balances the three loads made by Init, so the name fields must not change in between.
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->unloadShader(ShaderName);
	renderer->unloadTexture(ElemTexName);
	renderer->unloadTexture(ModTexName);
}

void NDefaultHUDMaterial::Init()
{
	NRenderer* renderer = NRenderer::GetInstance();
	NShader* shader = renderer->loadShader(ShaderFile, ShaderName);
	SetDefaultTechnique(shader, Technique);
	renderer->loadTexture(ElemTexFile, ElemTexName, nullptr);
	renderer->loadTexture(ModTexFile, ModTexName, nullptr);
}

bool NDefaultHUDMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* requester)
{
	// Static, so the names are hashed on the first call only.
	static const NHashedString ElemTex("elemTex"), ModTex("modTex"), ModColor("modColor"), XOffset("xOffset"),
	    YOffset("yOffset"), InvHalfWidth("invHalfScreenWidth"), InvHalfHeight("invHalfScreenHeight");
	const NHashedString name = mapping->Name;
	// The size is read on each call, so a new resolution needs no new material. At a render width
	// of 1280 the factor is 2 / 1280 = 0.0015625, which makes the full width span the 2 units of
	// clip space.
	const NGameView& view = NGameView::Get();
	if (name == ElemTex)
		mapping->SetStringValue(ElemTexName);
	else if (name == ModTex)
		mapping->SetStringValue(ModTexName);
	else if (name == ModColor)
		mapping->SetVectorValue(NVec4(1.0f, 1.0f, 1.0f, 1.0f));
	else if (name == XOffset || name == YOffset)
		mapping->SetFloatValue(0.0f);
	// The vertex programs map pixels to clip space with these.
	else if (name == InvHalfWidth)
		mapping->SetFloatValue(2.0f / (float)view.GetRenderWidth());
	else if (name == InvHalfHeight)
		mapping->SetFloatValue(2.0f / (float)view.GetRenderHeight());
	else
		return NMaterial::SetParam(mapping, pass, requester);
	return true;
}

bool NDefaultHUDMaterial_Menu::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                        NShaderParamInformant* requester)
{
	static const NHashedString XOffset("xOffset"), YOffset("yOffset"), InvHalfWidth("invHalfScreenWidth"),
	    InvHalfHeight("invHalfScreenHeight");
	// 4:3 as the float the screen maths compares with.
	constexpr float FrameAspect = 1.3333334f;
	const NHashedString name = mapping->Name;
	const NGameView& view = NGameView::Get();
	if (name == XOffset)
	{
		NMenuMgr* menus = NMenuMgr::GetInstance();
		float slide = menus->GetSlideOffset();
		// Takes the slide by reference and may change it. As this comes before the narrowing
		// below, an overridden slide is scaled too.
		menus->OverrideXOffset(slide);
		// On a wide screen the frame is narrower than the screen; the slide narrows with it, so a
		// menu moves by the same share of its frame at every aspect ratio.
		const float aspect = view.GetRenderAspect();
		// At 16:9 the factor is 1.3333 / 1.7778 = 0.75, so a slide of 100 becomes 75. At 4:3 or
		// narrower the slide stays as it is.
		if (aspect > FrameAspect)
			slide *= FrameAspect / aspect;
		mapping->SetFloatValue(view.GetMenuXOffset() + slide);
	}
	else if (name == YOffset)
	{
		// There is no vertical slide, so the override starts from 0.
		float offset = 0.0f;
		NMenuMgr::GetInstance()->OverrideYOffset(offset);
		mapping->SetFloatValue(view.GetMenuYOffset() + offset);
	}
	else if (name == InvHalfWidth)
		mapping->SetFloatValue(view.GetMenuInvHalfWidth());
	else if (name == InvHalfHeight)
		mapping->SetFloatValue(view.GetMenuInvHalfHeight());
	else
		return NDefaultHUDMaterial::SetParam(mapping, pass, requester);
	return true;
}
