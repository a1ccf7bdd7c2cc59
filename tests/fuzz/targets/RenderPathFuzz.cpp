// Render-path files (cooked ".ndd"), applied by name through the stream sources as the framework
// applies them. The pass tree, groups, clears, viewports, setters, anchors and post materials are
// built without a GL context; render targets and quads need one, so their two tags are answered
// with nothing here (the node is then transparent, as for any tag no handler knows). After each
// file the tree must be free of loops, which the frame walk would never leave.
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
	renderer->DestroyAllAssets();
	return 0;
}
