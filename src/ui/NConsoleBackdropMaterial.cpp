/*
 * Supplies the backdrop shader with its screen scale and opacity. The constructor loads the shader
 * under a fixed name and the destructor unloads it by that same name, so the two must stay in
 * step. SetParam computes both values afresh at each call.
 */
#include "ui/NConsoleBackdropMaterial.h"

#include "presentation/NGameView.h"
#include "render/NRenderer.h"
#include "render/NShaderParam.h"
#include "ui/NMenuMgr.h"

namespace
{

const char* const ShaderFile = "__Vorn_Console_Backdrop.fxo";
const char* const ShaderName = "__Console_Backdrop Shader";

} // namespace

NConsoleBackdropMaterial::NConsoleBackdropMaterial(EEnforcement, bool followsMenuOpacity)
    : NMaterial(EEnforcement_None), FollowsMenuOpacity(followsMenuOpacity)
{
	NShader* shader = NRenderer::GetInstance()->loadShader(ShaderFile, NHashedString(ShaderName));
	SetDefaultTechnique(shader, NHashedString("Backdrop"));
}

NConsoleBackdropMaterial::~NConsoleBackdropMaterial()
{
	NRenderer::GetInstance()->unloadShader(NHashedString(ShaderName));
}

bool NConsoleBackdropMaterial::SetParam(NShaderParamMapping* mapping, NHashedString pass,
                                        NShaderParamInformant* requester)
{
	static const NHashedString InvHalfHeight("invHalfScreenHeight"), Opacity("BackdropOpacity");
	const NHashedString name = mapping->Name;
	// The factor turns pixels into units of a screen 2 units high: at 720 pixels it is 2 / 720,
	// about 0.0028.
	if (name == InvHalfHeight)
		mapping->SetFloatValue(2.0f / (float)NGameView::Get().GetRenderHeight());
	else if (name == Opacity)
		mapping->SetFloatValue(FollowsMenuOpacity ? NMenuMgr::GetInstance()->GetOpacityForBackdrop(false) : 1.0f);
	else
		return NMaterial::SetParam(mapping, pass, requester);
	// Reached for the two names handled above; others have returned the base's answer.
	return true;
}
