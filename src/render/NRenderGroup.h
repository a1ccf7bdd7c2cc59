#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "render/NRenderPathAsset.h"

class NRenderableInterface;

// A named list of renderables drawn together by a draw-groups pass. The group does not own
// its renderables.
class NRenderGroup : public NRenderPathAsset
{
	NRTTI_DECLARE(NRenderGroup, NRenderPathAsset)

public:
	NRenderGroup(EEnforcement, NHashedString name);
	~NRenderGroup() override = default;

	// Appends r unless the group holds it already.
	void AddRenderable(NRenderableInterface* r);
	// Removes r when held, keeping the order of the others.
	void RemoveRenderable(NRenderableInterface* r);
	// Sorts by shader, technique, material template, material instance, renderable template and
	// renderable instance (each by address) when sorting is set and there are renderables.
	void SortRenderableList(NHashedString passName);
	// The comparison of the sort; context is the address of the pass name.
	static int SortRenderables(NRenderableInterface* const* a, NRenderableInterface* const* b, void* context);

	// An invisible group is not drawn.
	bool bVisible = true;
	// Only a sorting group is sorted before drawing.
	bool bSorting = true;
	NUtilVector<NRenderableInterface*> Renderables;
	NHashedString Name;
};
