#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"

class NDefFileNode;
class NRenderPassInterface;
class NRenderPathAsset;

// Builds the renderer's pass tree from render-path definition files. Every node of a file is
// offered to an ordered chain of handlers, which make or find the node's asset (pass, group,
// target, quad, material) and register it with the renderer; the assets of a node's children are
// then linked to the node's asset, and the file's free top-level passes hang under the root pass.
// Keeps nothing once a file is applied. Static members only; main thread only.
class NRenderPathApplicator
{
public:
	// The enclosing nodes' assets, outermost first.
	using AssetList = NUtilVector<NRenderPathAsset*>;
	// Answers the tag of a node with the asset it made or found, or null when the tag is not its own.
	using Handler = NRenderPathAsset* (*)(NHashedString tag, const NDefFileNode& node, const AssetList& parents);

	// Appends a handler; no check for duplicates. The engine's comes first, then the game's.
	static void AddHandler(Handler handler);
	// The first non-null answer of the handlers in registration order (null entries skipped); null
	// when none answers.
	static NRenderPathAsset* TryHandle(NHashedString tag, const NDefFileNode& node, const AssetList& parents);
	// Links child to parent: a group into a draw pass, a pass into a pass's sub-passes, a material
	// onto a renderable, a renderable into a group. Any other pairing leaves the child unlinked.
	// A link that would put a pass inside itself is refused and logged.
	static void TryAttach(NRenderPathAsset* parent, NRenderPathAsset* child);
	// Handles a node and its subtree, depth-first in file order. Returns the node's asset, or, for a
	// node that made none, its children's results (the node is transparent).
	static AssetList RecHandleNode(const NDefFileNode& node, const AssetList& parents);
	// Applies one cooked render-path file read through the stream sources: its tree is handled and
	// every top-level pass that is not anchored joins the renderer's root pass once. A missing or
	// unreadable file makes nothing.
	static void LoadAndApplyRenderPathData(const char* path);
	// The path of the file LoadAndApplyRenderPathData is applying, for the handlers' messages; ""
	// outside it.
	static const char* ApplyingPath();

	// Whether making pass a sub-pass of parent would close a loop: parent is pass itself or lies
	// somewhere in pass's sub-pass tree.
	static bool WouldCycle(NRenderPassInterface* parent, NRenderPassInterface* pass);
	// Forgets every handler (for tests and the end of the program).
	static void ClearHandlers();

	static NUtilVector<Handler> Handlers;

private:
	static const char* CurrentPath;
};
