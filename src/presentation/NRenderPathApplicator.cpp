/*
 * Turns a definition tree into linked render assets in one recursive walk, then hangs the free
 * top-level passes under the root pass. LoadAndApplyRenderPathData loads the file and starts
 * RecHandleNode, which gets each node's asset from TryHandle, walks the children and gives their
 * results to TryAttach. TryAttach chooses the link by the runtime types of both sides and asks
 * WouldCycle before nesting passes. Handlers have to be added before a file is applied, since a
 * node that none answers makes no asset.
 */
#include "presentation/NRenderPathApplicator.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/NLog.h"
#include "data/NDefFile.h"
#include "render/NMaterial.h"
#include "render/NRenderGroup.h"
#include "render/NRenderPass.h"
#include "render/NRenderable.h"
#include "render/NRenderer.h"

NUtilVector<NRenderPathApplicator::Handler> NRenderPathApplicator::Handlers;
const char* NRenderPathApplicator::CurrentPath = "";

namespace
{

const char* NameText(NHashedString name)
{
	// The text goes to a %s in the log, which needs a non-null string.
	const char* text = name.getString();
	return text != nullptr ? text : "";
}

} // namespace

void NRenderPathApplicator::AddHandler(Handler handler)
{
	Handlers.push(handler);
}

NRenderPathAsset* NRenderPathApplicator::TryHandle(NHashedString tag, const NDefFileNode& node,
                                                   const AssetList& parents)
{
	for (uint32_t i = 0; i < Handlers.Count; ++i)
	{
		if (Handlers.Data[i] == nullptr)
			continue;
		if (NRenderPathAsset* asset = Handlers.Data[i](tag, node, parents))
			return asset;
	}
	return nullptr;
}

bool NRenderPathApplicator::WouldCycle(NRenderPassInterface* parent, NRenderPassInterface* pass)
{
	if (parent == nullptr || pass == nullptr)
		return false;
	// Depth-first over pass's subtree; a pass listed under several parents is visited once, so a
	// large shared subtree costs its size, not its size squared.
	std::vector<NRenderPassInterface*> pending{pass};
	std::unordered_set<NRenderPassInterface*> visited;
	while (!pending.empty())
	{
		NRenderPassInterface* current = pending.back();
		pending.pop_back();
		// With A holding B and B holding C, putting A under C starts at A, reaches C through B and
		// returns true. A pass put under itself matches on the first round.
		if (current == parent)
			return true;
		if (!visited.insert(current).second)
			continue;
		if (NRenderPass_Subpasses* list = Cast<NRenderPass_Subpasses>(current))
			for (uint32_t i = 0; i < list->Subpasses.Count; ++i)
				if (list->Subpasses.Data[i] != nullptr)
					pending.push_back(list->Subpasses.Data[i]);
	}
	return false;
}

void NRenderPathApplicator::TryAttach(NRenderPathAsset* parent, NRenderPathAsset* child)
{
	if (parent == nullptr || child == nullptr)
		return;
	// A child that is not a group falls through to the checks below, unlike in the sub-pass and
	// renderable cases, which return either way.
	if (NRenderPass_DrawGroups* draw = Cast<NRenderPass_DrawGroups>(parent))
	{
		if (NRenderGroup* group = Cast<NRenderGroup>(child))
		{
			draw->Groups.pushUniqueElement(group);
			return;
		}
	}
	if (NRenderPass_Subpasses* pass = Cast<NRenderPass_Subpasses>(parent))
	{
		if (NRenderPassInterface* sub = Cast<NRenderPassInterface>(child))
		{
			// The frame walk recurses through sub-passes; a pass inside its own tree never ends.
			if (WouldCycle(pass, sub))
			{
				NLogDevErrorf("render path: pass '%s' cannot be a sub-pass of '%s', which it contains; link refused",
				              NameText(sub->Name), NameText(pass->Name));
				return;
			}
			pass->Subpasses.pushUniqueElement(sub);
			// Parent holds only the latest link; an earlier parent still lists the pass.
			sub->Parent = pass;
		}
		return;
	}
	if (NRenderableInterface* renderable = Cast<NRenderableInterface>(parent))
	{
		if (NMaterialInterface* material = Cast<NMaterialInterface>(child))
			renderable->Material = material;
		return;
	}
	if (NRenderGroup* group = Cast<NRenderGroup>(parent))
	{
		if (NRenderableInterface* renderable = Cast<NRenderableInterface>(child))
			group->AddRenderable(renderable);
	}
}

NRenderPathApplicator::AssetList NRenderPathApplicator::RecHandleNode(const NDefFileNode& node,
                                                                      const AssetList& parents)
{
	NRenderPathAsset* asset = TryHandle(node.Name, node, parents);
	// A copy, so this node's asset is seen by its descendants but not by its siblings.
	AssetList childParents(parents);
	AssetList result;
	if (asset != nullptr)
	{
		childParents.push(asset);
		result.push(asset);
	}
	for (uint32_t i = 0; i < node.Children.Count; ++i)
	{
		const AssetList made = RecHandleNode(node.Children.Data[i], childParents);
		if (asset != nullptr)
		{
			// Each child's subtree is already linked here, so the loop check sees all of it.
			for (uint32_t j = 0; j < made.Count; ++j)
				TryAttach(asset, made.Data[j]);
		}
		else
		{
			// If this node made nothing and its children gave P and Q, both go up for the
			// enclosing node to link.
			result.append(made);
		}
	}
	return result;
}

void NRenderPathApplicator::LoadAndApplyRenderPathData(const char* path)
{
	NDefFile root;
	root.LoadCooked(path);
	// Saved and put back, so a handler that applies another file leaves the outer path in place.
	const char* const outerPath = CurrentPath;
	// Only the pointer is kept, so the caller's string must last until the walk ends.
	CurrentPath = path != nullptr ? path : "";
	const AssetList top = RecHandleNode(root, AssetList());
	CurrentPath = outerPath;
	NRenderPass_Subpasses* rootPass = NRenderer::GetInstance()->RootPass;
	for (uint32_t i = 0; i < top.Count; ++i)
	{
		NRenderPass_Subpasses* pass = Cast<NRenderPass_Subpasses>(top.Data[i]);
		if (pass == nullptr || pass->bAnchored)
			continue;
		// Without a root pass (no renderer yet) the tree is built but nothing runs it.
		if (rootPass != nullptr)
			rootPass->Subpasses.pushUniqueElement(pass);
	}
}

const char* NRenderPathApplicator::ApplyingPath()
{
	return CurrentPath;
}

void NRenderPathApplicator::ClearHandlers()
{
	Handlers.free();
}
