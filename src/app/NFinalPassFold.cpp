#include "app/NFinalPassFold.h"

#include <cmath>

#include "app/NBaseGame.h"
#include "data/NConfigFile.h"
#include "presentation/NFinalPassMaterial.h"
#include "render/NRenderPass.h"
#include "render/NRenderTarget.h"
#include "render/NRenderer.h"
#include "render/NTexMgr.h"
#include "render/NTexture.h"

bool NFinalPassFold::Update()
{
	NRenderer* renderer = NRenderer::GetInstance();
	if (renderer == nullptr)
		return false;
	NRenderPass_SetTarget* setter =
	    renderer->GetRenderPass<NRenderPass_SetTarget>(NHashedString("__Vorn_Final_RT_Setter"));
	NRenderPassInterface* finalPass = renderer->GetRenderPass<NRenderPassInterface>(NHashedString("__Vorn_Final_Pass"));
	NRenderPass_SetViewport* letterbox =
	    renderer->GetRenderPass<NRenderPass_SetViewport>(NHashedString("__Vorn_Final_Pass_Viewport"));
	NTexture* finalTexture = NTexMgr::GetInstance()->get(NHashedString("__Vorn_Final_Pass_Texture"));
	NRenderTarget* finalTarget = finalTexture != nullptr ? finalTexture->Target : nullptr;
	if (setter == nullptr || finalPass == nullptr || letterbox == nullptr || finalTarget == nullptr)
		return false;

	// The high-performance mode draws the scene itself into the final texture through the pre-HUD
	// setter: only the full pipeline's final target can move to the window.
	bool bFold = !NConfigFile::GetInstance()->GetVariableValue_Bool(gNullStr, NHashedString("HighPerfMode")) &&
	             NBaseGame::GetTate() == 0 && NFinalPassMaterial::IsNeutral();
	if (bFold)
	{
		// The letterbox in back-buffer pixels, rounded as the renderer rounds it: the passes drawn into
		// the window in place of the final texture must find a surface of the same size, wholly shown,
		// so that no pixel is scaled, moved or left to the bars' clear.
		const int width = renderer->BackBufferWidth, height = renderer->BackBufferHeight;
		const NRenderViewport& v = letterbox->Viewport;
		const auto pixels = [](float fraction, int size)
		{ return static_cast<int>(std::floor(static_cast<double>(fraction) * size + 0.5)); };
		bFold = width > 0 && height > 0 && finalTarget->Width == width && finalTarget->Height == height &&
		        pixels(v.X, width) == 0 && pixels(1.0f - (v.Y + v.Height), height) == 0 &&
		        pixels(v.Width, width) == width && pixels(v.Height, height) == height;
	}
	if (bFold)
	{
		setter->Target = nullptr;
		finalPass->bVisible = false;
	}
	else if (setter->Target == nullptr)
	{
		setter->Target = finalTarget;
		finalPass->bVisible = true;
	}
	return bFold;
}
