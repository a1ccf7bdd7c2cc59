#pragma once

#include "core/NHashedString.h"
#include "core/NUtilMap.h"
#include "presentation/NRenderPathApplicator.h"

class NDefFileNode;
class NRenderPathAsset;

// The place for render-path node kinds of the game's own, asked after the engine's handlers. The game
// defines none: the table stays empty and answers no tag, so the engine's handlers alone build both
// render paths. Static members only; main thread only.
class TavrinRenderPathHandlers
{
public:
	using Handler = NRenderPathAsset* (*)(const NDefFileNode& node, const NRenderPathApplicator::AssetList& parents);

	// The asset of the game's node kind tag, or null: always null, as TagMap is empty.
	static NRenderPathAsset* ExtendedHandler(NHashedString tag, const NDefFileNode& node,
	                                         const NRenderPathApplicator::AssetList& parents);
	// Enters nothing: the game has no node kinds of its own.
	static void TryInitMap() {}
	static NUtilMap<Handler, NHashedString> TagMap;
};
