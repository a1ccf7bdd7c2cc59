#pragma once

#include "render/NCloneable.h"
#include "render/NRenderPathAsset.h"
#include "render/NResource.h"
#include "render/NShaderParamInformant.h"

class NMaterialInterface;
class NRenderable;
class NRenderableInst;
class NRenderer;

// Everything a render group draws. Carries the visible flag and the material, and answers the
// renderer's parameter scopes 2 and 3 through its informant part. Owned by its creator, which
// removes it from every group (NRenderer::RemoveRenderableFromAll) before deleting it.
class NRenderableInterface : public NRenderPathAsset, public NShaderParamInformant, public NCloneable
{
	NRTTI_DECLARE(NRenderableInterface, NRenderPathAsset)

public:
	explicit NRenderableInterface(EEnforcement);
	// Deinitialize, then the bases.
	~NRenderableInterface() override;

	// The material field (an instance falls back to its template's).
	virtual NMaterialInterface* GetMaterial() const;
	// The instance this entry stands for, or null for a template.
	virtual NRenderableInst* GetInstance();
	// The template that draws this entry; null in this base.
	virtual NRenderable* GetTemplate();
	// Draws the entry with the renderer's draw operations; called by the renderer inside a
	// technique pass. Must not add or remove renderables of the group being drawn.
	virtual void RenderWith(NRenderer* renderer, NRenderableInst* instance);
	// True only when RenderWith(renderer, instance) would now issue no draw call and leave every
	// target as it is; the renderer then may call RenderWith outside a begun technique pass (it must
	// still be called, for what it drops or resets). Asked once per frame before the pass begins;
	// must not change anything. False in this base.
	virtual bool DrawsNothing(NRenderableInst* instance);
	// A new renderable with the same visible flag and material pointer; the caller owns it.
	NCloneable* Clone() override;

	// Visible becomes true and the material null.
	void Deinitialize();
	// The material's FlushParams when there is a material.
	void FlushParams();

	// Cleared entries are skipped by the renderer.
	bool bVisible = true;
	// Not owned.
	NMaterialInterface* Material = nullptr;
};

// A renderable template: draws itself and every instance bound to it, and counts them.
class NRenderable : public NRenderableInterface, public NResource
{
	NRTTI_DECLARE(NRenderable, NRenderableInterface)

public:
	explicit NRenderable(EEnforcement);
	~NRenderable() override = default;

	NRenderableInst* GetInstance() override;
	NRenderable* GetTemplate() override;
	void RenderWith(NRenderer* renderer, NRenderableInst* instance) override;
	NCloneable* Clone() override;

	// Runs when the instance count rises from 0; may be called again after a later fall to 0.
	virtual void OnFirstInstanceAdded();
	// Runs when the instance count falls to exactly 0.
	virtual void OnLastInstanceReleased();
	// Device-reset hooks of the NResource part; nothing in this class.
	void ReleaseDynamic() override;
	void RenewDynamic() override;

	// A new instance bound to this template; the caller owns it.
	NRenderableInst* CreateInstance();
	// Binds an existing instance (its previous template is not looked at).
	void AddInstance(NRenderableInst* instance);
	// Counts one binding less; the instance clears its own template field.
	void ReleaseInstance(NRenderableInst* instance);
	void Deinitialize() {}

	int32_t InstanceCount = 0;
};

// A light renderable drawn by its template, with an optional material of its own.
class NRenderableInst : public NRenderableInterface
{
	NRTTI_DECLARE(NRenderableInst, NRenderableInterface)

public:
	explicit NRenderableInst(EEnforcement);
	// Deinitialize (releases the template binding), then the base.
	~NRenderableInst() override;

	// Its own material when set, else its template's; null without either.
	NMaterialInterface* GetMaterial() const override;
	NRenderableInst* GetInstance() override;
	NRenderable* GetTemplate() override;
	// Draws nothing: the template draws the instance.
	void RenderWith(NRenderer* renderer, NRenderableInst* instance) override;
	// A plain instance bound to the same template; the caller owns it.
	NCloneable* Clone() override;

	// Releases the old template (when bound) and binds to renderable (when not null).
	void SetTemplate(NRenderable* renderable);
	// Releases the template binding.
	void Deinitialize();

	// Not owned.
	NRenderable* Template = nullptr;
};
