#pragma once

#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "presentation/NRenderPathApplicator.h"

class NDefFileNode;
class NRenderPathAsset;

// The engine's render-path vocabulary: one tag handler per tag of a render-path file ("pass",
// "draw", "settarget", "setviewport", "clear", "group", "renderable", "postquad", "material",
// "postmaterial", "rendertarget"). Each reads its node's keys, makes or finds its asset and
// registers it with the renderer, which owns it from then on. Static members only.
class NDefaultRenderPathHandlers
{
public:
	using AssetList = NRenderPathApplicator::AssetList;
	using TagHandler = NRenderPathAsset* (*)(const NDefFileNode& node, const AssetList& parents);

	// Fills the tag map when it is empty.
	static void TryInitMap();
	// The render-path handler the engine registers first: the tag's handler's answer; null for a
	// tag that is not in the map.
	static NRenderPathAsset* DefaultHandler(NHashedString tag, const NDefFileNode& node, const AssetList& parents);

	// Find or create the pass of the node's Name (an empty Name gets an automatic name); null when
	// the name belongs to a pass of another kind.
	static NRenderPathAsset* Handle_Subpasses(const NDefFileNode& node, const AssetList& parents);
	static NRenderPathAsset* Handle_DrawGroups(const NDefFileNode& node, const AssetList& parents);
	static NRenderPathAsset* Handle_SetTarget(const NDefFileNode& node, const AssetList& parents);
	static NRenderPathAsset* Handle_SetViewport(const NDefFileNode& node, const AssetList& parents);
	static NRenderPathAsset* Handle_Clear(const NDefFileNode& node, const AssetList& parents);
	// The render group of the node's Name, created when absent.
	static NRenderPathAsset* Handle_Group(const NDefFileNode& node, const AssetList& parents);
	// Always null: the node is transparent.
	static NRenderPathAsset* Handle_Renderable(const NDefFileNode& node, const AssetList& parents);
	static NRenderPathAsset* Handle_Material(const NDefFileNode& node, const AssetList& parents);
	// A full-screen quad sized after the nearest render target, added to the managed quads; null
	// when no size can be found.
	static NRenderPathAsset* Handle_PostQuad(const NDefFileNode& node, const AssetList& parents);
	// The post material of the node's Class (through NPostMaterialApplicator), added to the managed
	// materials, with Source as its source texture; null (logged) for a class no handler knows.
	static NRenderPathAsset* Handle_PostMaterial(const NDefFileNode& node, const AssetList& parents);
	// A fixed-size or resolution-sensitive render target; null for mixed or too large sizes.
	static NRenderPathAsset* Handle_RenderTarget(const NDefFileNode& node, const AssetList& parents);

	// Tag -> tag handler; filled on first use, kept until exit.
	static NUtilMap<TagHandler, NHashedString> TagMap;
};
