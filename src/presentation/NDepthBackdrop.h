#pragma once

#include "core/NEntity.h"
#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"

class NMaterialInterface;
class NRenderableInterface;

// The calls the depth backdrop makes up into the game, which installs them at start-up (the base
// game answers with its virtual getters of the same names). A null entry takes the default named
// beside it.
struct NDepthBackdropHooks
{
	// A new renderable for a backdrop entity, owned by the entity from then on (the base game answers
	// a new NDepthBackdropQuad). Default: none, so a backdrop made without a game (tools, headless
	// tests) draws nothing.
	static NRenderableInterface* (*GetNewDepthBackdropRenderable)();
	// A new material for a backdrop quad, owned by the quad (the base game answers a new
	// NDepthBackdropMaterial; a game may answer its own). Default: a new NDepthBackdropMaterial.
	static NMaterialInterface* (*GetNewDepthBackdropMaterial)();
	// The render group the backdrop's renderable joins. Default: DefaultBackdropGroupName.
	static NHashedString (*GetDefaultBackdropGroupName)();

	// The engine's backdrop render group.
	static constexpr const char* DefaultBackdropGroupName = "__Vorn_Default_Backdrop_Group";

	// Calls through the hooks with their defaults (GetNewDepthBackdropMaterial's default needs the
	// renderer and is answered by NDepthBackdropQuad).
	static NRenderableInterface* CallGetNewDepthBackdropRenderable();
	static NHashedString CallGetDefaultBackdropGroupName();
	// Restores every hook to null.
	static void Reset();
};

// The screen-filling quad drawn behind everything at depth 1, in the backdrop render group: an
// entity whose one renderable (the hooks' renderable, registered with its renderable component
// under the null name) carries the colour in its material. The renderable belongs to the entity's
// renderable component, which takes it out of its groups and deletes it with the entity; the quad
// in turn deletes whatever material it holds then.
class NDepthBackdrop : public NEntity
{
	NRTTI_DECLARE(NDepthBackdrop, NEntity)

public:
	// Adds the renderable component, then asks the hooks for the renderable, puts it into the
	// backdrop group and registers it under the null name (nothing of that when there is none).
	explicit NDepthBackdrop(EEnforcement);
	// Deletes the renderables (out of every group first), then the entity.
	~NDepthBackdrop() override;

	// The renderable registered under the null name, or null.
	NRenderableInterface* GetBackdropRenderable();

	// The engine's entity-table row: "NDepthBackdrop".
	static const NEntityTableRow CreationRow;
};
