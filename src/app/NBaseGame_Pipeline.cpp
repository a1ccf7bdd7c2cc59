/*
 * Keeps the final render passes in step with the configuration and the window size. Settings are
 * read from the configuration at each call and passes are looked up in the renderer by name, so a
 * pass that is not there is skipped. A new resolution leads through OnSetScreenRes to
 * SetViewports, which fits the picture into the window. A change of high performance mode leads to
 * OnRenderPipelineChanged, which redirects the render targets and informs the final material.
 */
#include "app/NBaseGame.h"

#include <algorithm>
#include <cmath>

#include "core/NColor.h"
#include "data/NConfigFile.h"
#include "presentation/NFinalPassMaterial.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

namespace
{
// A function-local static is built on first use, so the name does not depend on the order in which
// static objects of different files are constructed.
const NHashedString& VideoSection()
{
	static const NHashedString name("Video");
	return name;
}

// The render target that owns the named texture; null (the back buffer) when there is none.
NRenderTarget* TargetOwningTexture(const char* textureName)
{
	NTexture* texture = NTexMgr::GetInstance()->get(NHashedString(textureName));
	return texture != nullptr ? texture->Target : nullptr;
}
} // namespace

NHashedString NBaseGame::GetPreHUDPassName()
{
	return NHashedString("__Vorn_PreHUD_Pass");
}

NHashedString NBaseGame::GetPreHUDRTSetterName()
{
	return NHashedString("__Vorn_PreHUD_RT_Setter");
}

NHashedString NBaseGame::GetActualRTSetterName()
{
	return NHashedString("__Vorn_Actual_RT_Setter");
}

int NBaseGame::GetTate()
{
	// Clamped on each read, so a stored 7 counts as 3 and a stored -2 as 0 even while the variable
	// itself is still uncorrected.
	return std::clamp(NConfigFile::GetInstance()->GetVariableValue_Int(VideoSection(), NHashedString("Tate")), 0, 3);
}

void NBaseGame::SetViewports()
{
	NRenderPass_SetViewport* pass =
	    NRenderer::GetInstance()->GetRenderPass<NRenderPass_SetViewport>(NHashedString("__Vorn_Final_Pass_Viewport"));
	if (pass == nullptr)
		return;

	NConfigFile* config = NConfigFile::GetInstance();
	float aspect = config->GetVariableValue_Float(VideoSection(), NHashedString("FixedAspectRatio"));
	// The negated comparison also catches NaN, for which every ordered comparison is false.
	if (!(aspect > 0.0f) || !std::isfinite(aspect))
		aspect = RenderAspect;
	// Values 1 and 3 swap the sides of the picture: 16:9 (1.778) becomes 9:16 (0.5625).
	if ((GetTate() & 1) != 0)
		aspect = 1.0f / aspect;

	// An output without area (a window minimised to nothing) has no fit: the viewport stays as it was.
	const float outW = static_cast<float>(WindowWidth);
	const float outH = static_cast<float>(WindowHeight);
	if (!(outW > 0.0f) || !(outH > 0.0f) || !(aspect > 0.0f) || !std::isfinite(aspect))
		return;

	NRenderViewport& viewport = pass->Viewport;
	if (aspect > outW / outH)
	{
		// Wider than the output: bars above and below.
		viewport.X = 0.0f;
		viewport.Width = 1.0f;
		// Viewport values are fractions of the output. A 16:9 picture in an 800 by 600 window is
		// 450 high and leaves 150, so Y is 75 / 600 = 0.125 and Height is 0.75.
		viewport.Y = (outH - outW / aspect) * 0.5f / outH;
		viewport.Height = 1.0f - 2.0f * viewport.Y;
	}
	else
	{
		// Narrower or equal: bars left and right (none when equal).
		viewport.Y = 0.0f;
		viewport.Height = 1.0f;
		// A 4:3 picture in a 1920 by 1080 window is 1440 wide and leaves 480, so X is 240 / 1920 =
		// 0.125 and Width is 0.75.
		viewport.X = (outW - aspect * outH) * 0.5f / outW;
		viewport.Width = 1.0f - 2.0f * viewport.X;
	}
}

void NBaseGame::ConfigCallback_BackgroundColor()
{
	if (GetInstance() == nullptr)
		return;
	const NVec4 colour =
	    NConfigFile::GetInstance()->GetVariableValue_Vector(VideoSection(), NHashedString("BackgroundColor"));
	NRenderPass_Clear* clear =
	    NRenderer::GetInstance()->GetRenderPass<NRenderPass_Clear>(NHashedString("__Vorn_Final_Pass_Clear"));
	if (clear == nullptr)
		return;
	// Each component times 255, truncated and clamped to 0..255.
	clear->Color = NColor8(NColor32f(colour.x, colour.y, colour.z, colour.w));
}

void NBaseGame::OnRenderPipelineChanged()
{
	const bool bHighPerf = NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("HighPerfMode"));
	NRenderer* renderer = NRenderer::GetInstance();

	if (NRenderPassInterface* preHUD = renderer->GetRenderPass<NRenderPassInterface>(GetPreHUDPassName()))
		preHUD->bVisible = !bHighPerf;

	// Changes together with the visibility above: while the pre-HUD pass is hidden, drawing goes
	// to the final pass's texture instead of the pre-HUD one.
	if (NRenderPass_SetTarget* setter = renderer->GetRenderPass<NRenderPass_SetTarget>(GetPreHUDRTSetterName()))
		setter->Target = TargetOwningTexture(bHighPerf ? "__Vorn_Final_Pass_Texture" : "__Vorn_PreHUD_Pass_Texture");

	if (NRenderPass_SetTarget* actual = renderer->GetRenderPass<NRenderPass_SetTarget>(GetActualRTSetterName()))
		actual->Target = nullptr;

	NRenderableInterface* quad = renderer->ExpectSingleItemInGroup(NHashedString("__Vorn_Final_Group"));
	if (quad == nullptr)
		return;
	NMaterialInterface* material = quad->GetMaterial();
	// The class test is what makes the cast below valid; a final material of another class is left
	// as it is.
	if (material != nullptr && material->IsA(NFinalPassMaterial::StaticGetClassName()))
		static_cast<NFinalPassMaterial*>(material)->SetHighPerf(bHighPerf);
}

void NBaseGame::OnSetScreenRes()
{
	SetViewports();
}
