#pragma once

#include "core/NHashedString.h"

class NMaterialInterface;
class NRenderableInterface;

// What the depth backdrop asks of the game above it: the renderable of a backdrop entity, the
// material of a backdrop quad and the render group a backdrop joins. The base game installs its host
// with its engine hooks (answering with its virtual getters of the same names); without a host each
// static call answers the default named beside it. Main thread only.
class NDepthBackdropHost
{
public:
	virtual ~NDepthBackdropHost() = default;

	// A new renderable for a backdrop entity, owned by the entity from then on, or null.
	virtual NRenderableInterface* GetNewDepthBackdropRenderable() = 0;
	// A new material for a backdrop quad, owned by the quad.
	virtual NMaterialInterface* GetNewDepthBackdropMaterial() = 0;
	// The render group the backdrop's renderable joins.
	virtual NHashedString GetDefaultBackdropGroupName() = 0;

	// The engine's backdrop render group.
	static constexpr const char* DefaultBackdropGroupName = "__Vorn_Default_Backdrop_Group";

	// The installed host (not owned), or null.
	static NDepthBackdropHost* Installed();
	// Installs host (null removes it).
	static void Install(NDepthBackdropHost* host);

	// The installed host's answers; without one: no renderable, so a backdrop made without a game
	// (tools, headless tests) draws nothing; a new NDepthBackdropMaterial (which needs the renderer);
	// DefaultBackdropGroupName.
	static NRenderableInterface* CallGetNewDepthBackdropRenderable();
	static NMaterialInterface* CallGetNewDepthBackdropMaterial();
	static NHashedString CallGetDefaultBackdropGroupName();
};
