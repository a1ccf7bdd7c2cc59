#include "core/NEntity.h"

#include "core/NCollisionOwnerHost.h"

namespace NResolveDetail
{
NRTTIBase* CollisionOwnerOf(NRTTIBase* primitive)
{
	return NCollisionOwnerHost::CallCollisionOwnerOf(primitive);
}

bool IsCollisionInterface(const NRTTIBase* object)
{
	static const NHashedString CollisionInterfaceName("NCollisionInterface", false);
	return object != nullptr && object->IsA(CollisionInterfaceName);
}
} // namespace NResolveDetail

NEntity::NEntity(EEnforcement) : NRTTIBase(EEnforcement_None) {}

NEntity::~NEntity()
{
	if (ComponentsTakenOver != nullptr)
	{
		NUtilVector<NComponent*> all;
		FillOutComponentList(all);
		for (uint32_t i = 0; i < all.Count; ++i)
		{
			NComponent* component = all.Data[i];
			bool bListed = component == nullptr;
			for (uint32_t j = 0; j < ComponentsTakenOver->Count && !bListed; ++j)
				bListed = ComponentsTakenOver->Data[j] == component;
			if (!bListed)
				ComponentsTakenOver->push(component);
		}
		ComponentMap.clear();
	}
	RemoveAllComponents();
	TemplateDefFiles.free();
	DefFiles.free();
	ComponentMap.clear();
}

void NEntity::PostBuildEntity() {}

NComponent* NEntity::FindComponent(const NHashedString& name)
{
	// An entry under the name decides alone, even when it is null or not of the class.
	if (NComponent* const* entry = ComponentMap(name))
	{
		NComponent* component = *entry;
		return (component != nullptr && component->IsA(name)) ? component : nullptr;
	}
	for (NUtilMapIter<NComponent*, NHashedString> it(ComponentMap); it.IsValid(); it.next())
	{
		NComponent* component = it.GetValue();
		if (component != nullptr && component->IsA(name))
		{
			ComponentMap.insert(component, name);
			return component;
		}
	}
	return nullptr;
}

void NEntity::AdoptComponent(NComponent* component, const NHashedString& name)
{
	component->Owner = this;
	component->OnSetOwner();
	ComponentMap.insert(component, name);
}

void NEntity::RemoveAllComponents()
{
	// A component's destructor may look up (and so cache) or even add components of this
	// entity; walk again until a walk deletes nothing, so nothing is leaked or deleted twice.
	bool bDeleted = true;
	while (bDeleted)
	{
		bDeleted = false;
		for (NUtilMapIter<NComponent*, NHashedString> it(ComponentMap); it.IsValid(); it.next())
		{
			NComponent* component = it.GetValue();
			if (component == nullptr)
				continue;
			// Null every name the component is filed under before deleting it once.
			for (NUtilMapIter<NComponent*, NHashedString> other(ComponentMap); other.IsValid(); other.next())
			{
				if (other.GetValue() == component)
					other.GetValue() = nullptr;
			}
			delete component;
			bDeleted = true;
		}
	}
	ComponentMap.clear();
}

void NEntity::FillOutComponentList(NUtilVector<NComponent*>& list) const
{
	for (NUtilMapIter<NComponent*, NHashedString> it(ComponentMap); it.IsValid(); it.next())
		list.push(it.GetValue());
}
