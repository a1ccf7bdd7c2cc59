/*
 * Implements drawable entries as templates and the instances bound to them. An instance holds a
 * pointer to its template, while the template keeps only a count, so binding and releasing must go
 * in pairs for the first-added and last-released hooks to run at the right moments. The drawing
 * methods here are empty, leaving the draw calls to derived classes.
 */
#include "render/NRenderable.h"

#include "render/NMaterial.h"

NRenderableInterface::NRenderableInterface(EEnforcement) : NRenderPathAsset(EEnforcement_None) {}

NRenderableInterface::~NRenderableInterface()
{
	Deinitialize();
}

NMaterialInterface* NRenderableInterface::GetMaterial() const
{
	return Material;
}

NRenderableInst* NRenderableInterface::GetInstance()
{
	return nullptr;
}

NRenderable* NRenderableInterface::GetTemplate()
{
	return nullptr;
}

void NRenderableInterface::RenderWith(NRenderer*, NRenderableInst*) {}

bool NRenderableInterface::DrawsNothing(NRenderableInst*)
{
	return false;
}

NCloneable* NRenderableInterface::Clone()
{
	NRenderableInterface* clone = new NRenderableInterface(EEnforcement_None);
	clone->bVisible = bVisible;
	clone->Material = Material;
	return clone;
}

void NRenderableInterface::Deinitialize()
{
	bVisible = true;
	Material = nullptr;
}

void NRenderableInterface::FlushParams()
{
	// Looks at the entry's own field, not GetMaterial(), so an instance using its template's
	// material flushes nothing here.
	if (Material)
		Material->FlushParams();
}

NRenderable::NRenderable(EEnforcement) : NRenderableInterface(EEnforcement_None) {}

NRenderableInst* NRenderable::GetInstance()
{
	return nullptr;
}

NRenderable* NRenderable::GetTemplate()
{
	return this;
}

void NRenderable::RenderWith(NRenderer*, NRenderableInst*) {}

NCloneable* NRenderable::Clone()
{
	return new NRenderable(EEnforcement_None);
}

void NRenderable::OnFirstInstanceAdded() {}

void NRenderable::OnLastInstanceReleased() {}

void NRenderable::ReleaseDynamic() {}

void NRenderable::RenewDynamic() {}

NRenderableInst* NRenderable::CreateInstance()
{
	NRenderableInst* instance = new NRenderableInst(EEnforcement_None);
	AddInstance(instance);
	return instance;
}

void NRenderable::AddInstance(NRenderableInst* instance)
{
	// The hook runs before the binding is made: it still sees a count of 0 and the instance's old
	// Template.
	if (InstanceCount == 0)
		OnFirstInstanceAdded();
	if (instance)
		instance->Template = this;
	++InstanceCount;
}

void NRenderable::ReleaseInstance(NRenderableInst*)
{
	--InstanceCount;
	// On a fall from 1 to 0 the hook runs while the instance still points here, since callers
	// clear Template afterwards.
	if (InstanceCount == 0)
		OnLastInstanceReleased();
}

NRenderableInst::NRenderableInst(EEnforcement) : NRenderableInterface(EEnforcement_None) {}

NRenderableInst::~NRenderableInst()
{
	// Reaches through Template, so a bound template must outlive its instances.
	Deinitialize();
}

NMaterialInterface* NRenderableInst::GetMaterial() const
{
	if (Material)
		return Material;
	// An unbound instance without its own material has none.
	return Template ? Template->GetMaterial() : nullptr;
}

NRenderableInst* NRenderableInst::GetInstance()
{
	return this;
}

NRenderable* NRenderableInst::GetTemplate()
{
	return Template;
}

void NRenderableInst::RenderWith(NRenderer*, NRenderableInst*) {}

NCloneable* NRenderableInst::Clone()
{
	NRenderableInst* clone = new NRenderableInst(EEnforcement_None);
	if (Template)
		Template->AddInstance(clone);
	return clone;
}

void NRenderableInst::SetTemplate(NRenderable* renderable)
{
	if (Template)
	{
		// Releasing comes first, so rebinding a sole instance to the same template takes the count
		// 1, 0, 1 and runs both hooks.
		Template->ReleaseInstance(this);
		Template = nullptr;
	}
	if (renderable)
		renderable->AddInstance(this);
}

void NRenderableInst::Deinitialize()
{
	if (Template)
	{
		Template->ReleaseInstance(this);
		// Cleared so that a repeated call, such as the destructor's, does not lower the count
		// twice.
		Template = nullptr;
	}
}
