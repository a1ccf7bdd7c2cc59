#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NDefFileNode;
class NRenderableInterface;

// An entity's renderables under names, and the entity's visibility. Whatever the entity draws is
// registered here by the code that made it, so that the entity is hidden, shown, flushed and torn
// down as one. Made by the definition tags "Renderable" and "Render"; its block in definitions and
// saves is "Renderable", and it saves only whether the entity is hidden. Main thread only.
//
// Ownership: every registered renderable belongs to the component, which deletes those still
// registered when it is destroyed. A caller that keeps its renderables takes them out with
// RemoveRenderables first. Walks over the renderables visit them in ascending name id order.
class NRenderableComponent : public NSerialComponent
{
	NRTTI_DECLARE(NRenderableComponent, NSerialComponent)

public:
	// The creation-table row: the tags "Renderable" and "Render".
	static const NComponentTableRow CreationRow;
	// The action row of "render" entity enable|disable.
	static void AddActionRows();

	// No renderables; visible.
	explicit NRenderableComponent(EEnforcement);
	// DeleteRenderables.
	~NRenderableComponent() override;

	// Stores the renderable under name. An earlier entry of that name is overwritten; its renderable
	// is neither deleted nor taken out of its render groups. The renderable's visible flag and
	// render groups are left as they are.
	void AddRenderable(NRenderableInterface* renderable, NHashedString name);
	// The renderable stored under name; null when there is none (no entry is made).
	NRenderableInterface* GetRenderableByName(NHashedString name) const;
	// The name of the first entry that holds renderable; gNullStr when none does.
	NHashedString GetNameByRenderable(NRenderableInterface* renderable) const;

	// Records visible as the entity's visibility and sets every renderable's visible flag to it.
	void SetVisibility(bool visible);
	// True when at least one registered renderable is visible; false without renderables, whatever
	// the recorded visibility.
	bool GetVisibility() const;
	// Has every renderable's material forget its parameter values, so the next draw asks again.
	void FlushParams();
	// Takes every renderable out of all render groups and forgets them; deletes nothing.
	void RemoveRenderables();
	// Takes every renderable out of all render groups and deletes it (once, however many names it
	// was registered under); then forgets them.
	void DeleteRenderables();

	// The generic part, then "bPreservedVis" from the block's "EZNode" when present. Leaves the
	// renderables alone: PostLoad applies the flag.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// Pushes the recorded visibility to every renderable registered by now.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Renderable".
	NHashedString GetSerialDataTag() override;
	// Writes "bPreservedVis" "false" when the entity is hidden; nothing at all when it is visible.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Registered renderables by name; owned.
	NUtilMap<NRenderableInterface*, NHashedString> Renderables;
	// The entity's visibility as last set or loaded.
	bool bPreservedVis = true;
};
