#pragma once

#include "core/NColor.h"
#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "render/NRenderPathAsset.h"
#include "render/NRenderViewport.h"

class NRenderGroup;
class NRenderTarget;

// A node of the render-pass tree that NRenderer::RenderAll walks each frame. The renderer
// recognises the pass classes by IsA with their class names.
class NRenderPassInterface : public NRenderPathAsset
{
	NRTTI_DECLARE(NRenderPassInterface, NRenderPathAsset)

public:
	explicit NRenderPassInterface(EEnforcement) : NRenderPathAsset(EEnforcement_None) {}
	~NRenderPassInterface() override = default;

	// Invisible passes are skipped with their whole subtree (the root pass always runs).
	bool bVisible = true;
	// Not owned.
	NRenderPassInterface* Parent = nullptr;
	NHashedString Name;
};

// A pass with an ordered list of sub-passes. The list does not own the sub-passes: named passes
// belong to the renderer's pass map.
class NRenderPass_Subpasses : public NRenderPassInterface
{
	NRTTI_DECLARE(NRenderPass_Subpasses, NRenderPassInterface)

public:
	explicit NRenderPass_Subpasses(EEnforcement) : NRenderPassInterface(EEnforcement_None) {}
	~NRenderPass_Subpasses() override = default;

	// Appends a sub-pass and makes this pass its parent.
	void AddSubpass(NRenderPassInterface* pass)
	{
		if (!pass)
			return;
		pass->Parent = this;
		Subpasses.push(pass);
	}

	NUtilVector<NRenderPassInterface*> Subpasses;
	bool bAnchored = false;
};

// Commits the pending target and viewport and draws its groups in order; its own sub-passes
// are not visited.
class NRenderPass_DrawGroups : public NRenderPass_Subpasses
{
	NRTTI_DECLARE(NRenderPass_DrawGroups, NRenderPass_Subpasses)

public:
	explicit NRenderPass_DrawGroups(EEnforcement) : NRenderPass_Subpasses(EEnforcement_None) {}
	~NRenderPass_DrawGroups() override = default;

	// Not owned; a group is listed once.
	NUtilVector<NRenderGroup*> Groups;
};

// Draws its sub-passes into a render target (null: the back buffer).
class NRenderPass_SetTarget : public NRenderPass_Subpasses
{
	NRTTI_DECLARE(NRenderPass_SetTarget, NRenderPass_Subpasses)

public:
	explicit NRenderPass_SetTarget(EEnforcement) : NRenderPass_Subpasses(EEnforcement_None) {}
	~NRenderPass_SetTarget() override = default;

	// Not owned.
	NRenderTarget* Target = nullptr;
};

// Draws its sub-passes within a viewport.
class NRenderPass_SetViewport : public NRenderPass_Subpasses
{
	NRTTI_DECLARE(NRenderPass_SetViewport, NRenderPass_Subpasses)

public:
	explicit NRenderPass_SetViewport(EEnforcement) : NRenderPass_Subpasses(EEnforcement_None) {}
	~NRenderPass_SetViewport() override = default;

	NRenderViewport Viewport;
};

// Commits the pending target and viewport and clears colour and/or depth; sub-passes are not visited.
class NRenderPass_Clear : public NRenderPass_Subpasses
{
	NRTTI_DECLARE(NRenderPass_Clear, NRenderPass_Subpasses)

public:
	explicit NRenderPass_Clear(EEnforcement) : NRenderPass_Subpasses(EEnforcement_None) {}
	~NRenderPass_Clear() override = default;

	bool bClearColor = false;
	bool bClearDepth = false;
	NColor8 Color;
	float Depth = 1.0f;
};
