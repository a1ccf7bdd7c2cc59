// Render-path files (cooked ".ndd"), applied by name through the stream sources as the framework
// applies them. The pass tree, groups, clears, viewports, setters, anchors and post materials are
// built without a GL context; render targets and quads need one, so their two tags are answered
// with nothing here (the node is then transparent, as for any tag no handler knows). After each
// file the tree must be free of loops, which the frame walk would never leave, and each viewport's
// pixels are computed as a frame computes them. tavrin_renderpath_tests draws a frame of the seeds
// and the saved reproducers on a GL window.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/NUtilMap.h"
#include "presentation/NDefaultRenderPathHandlers.h"
#include "presentation/NPostMaterialApplicator.h"
#include "presentation/NRenderPathApplicator.h"
#include "render/NPostMaterial.h"
#include "render/NRenderPass.h"
#include "render/NRenderer.h"

namespace
{

NRenderPathAsset* HeadlessHandler(NHashedString tag, const NDefFileNode& node,
                                  const NRenderPathApplicator::AssetList& parents)
{
	static const NHashedString RenderTarget("rendertarget");
	static const NHashedString PostQuad("postquad");
	if (tag == RenderTarget || tag == PostQuad)
		return nullptr;
	return NDefaultRenderPathHandlers::DefaultHandler(tag, node, parents);
}

NPostMaterial* AnyPostMaterial(NHashedString, const NDefFileNode&)
{
	return new NPostMaterial(EEnforcement_None);
}

// Each viewport the file left is one a frame can apply: its values fractions of a target (finite,
// within the bound the reader keeps), and its pixels, as a frame sets them on a one-pixel target, on
// the window and on the largest target GL offers, computed without an out-of-range conversion.
void CheckViewports(NRenderer* renderer)
{
	static const int sizes[][2] = {{1, 1}, {1280, 720}, {16384, 16384}};
	for (NUtilMapIter<NRenderPassInterface*, NHashedString> it(renderer->PassMap); it.IsValid(); it.next())
	{
		NRenderPass_SetViewport* pass = Cast<NRenderPass_SetViewport>(it.GetValue());
		if (pass == nullptr)
			continue;
		const NRenderViewport& v = pass->Viewport;
		for (const auto& size : sizes)
		{
			const NViewportPixels pixels = v.ToPixels(size[0], size[1]);
			(void)pixels;
		}
		for (float value : {v.X, v.Y, v.Width, v.Height, v.Near, v.Far})
			if (!(std::fabs(value) <= NRenderViewport::MaxFraction))
				std::abort();
	}
}

// A pass listed under one of its own descendants is a fault of the applicator.
void CheckNoLoops(NRenderer* renderer)
{
	for (NUtilMapIter<NRenderPassInterface*, NHashedString> it(renderer->PassMap); it.IsValid(); it.next())
	{
		NRenderPass_Subpasses* pass = Cast<NRenderPass_Subpasses>(it.GetValue());
		for (uint32_t i = 0; pass != nullptr && i < pass->Subpasses.Count; ++i)
			if (NRenderPathApplicator::WouldCycle(pass, pass->Subpasses.Data[i]))
				std::abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool once = []
	{
		NRenderPathApplicator::AddHandler(HeadlessHandler);
		NPostMaterialApplicator::AddHandler(AnyPostMaterial);
		return true;
	}();
	(void)once;
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "input.ndd");
	NRenderer* renderer = NRenderer::GetInstance();
	renderer->CreateRootPass();
	NRenderPathApplicator::LoadAndApplyRenderPathData("input.ndd");
	CheckNoLoops(renderer);
	CheckViewports(renderer);
	renderer->DestroyAllAssets();
	return 0;
}
