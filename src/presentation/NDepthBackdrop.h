#pragma once

#include "core/NEntity.h"
#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"

class NMaterialInterface;
class NRenderableInterface;

// The screen-filling quad drawn behind everything at depth 1, in the backdrop render group: an
// entity whose one renderable (the host's renderable, registered with its renderable component
// under the null name) carries the colour in its material. The renderable belongs to the entity's
// renderable component, which takes it out of its groups and deletes it with the entity; the quad
// in turn deletes whatever material it holds then.
class NDepthBackdrop : public NEntity
{
	NRTTI_DECLARE(NDepthBackdrop, NEntity)

public:
	// Adds the renderable component, then asks the host for the renderable, puts it into the
	// backdrop group and registers it under the null name (nothing of that when there is none).
	explicit NDepthBackdrop(EEnforcement);
	// Deletes the renderables (out of every group first), then the entity.
	~NDepthBackdrop() override;

	// The renderable registered under the null name, or null.
	NRenderableInterface* GetBackdropRenderable();

	// The engine's entity-table row: "NDepthBackdrop".
	static const NEntityTableRow CreationRow;
};
