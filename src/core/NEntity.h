#pragma once

#include "core/NComponent.h"
#include "core/NHashedString.h"
#include "core/NRTTIBase.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"

// A bare container of components. It owns each component once and finds components by class
// name; a component may be entered under several names (its own and cached base-class names).
class NEntity : public NRTTIBase
{
	NRTTI_DECLARE(NEntity, NRTTIBase)

public:
	explicit NEntity(EEnforcement);
	// Deletes every component once (RemoveAllComponents), or hands them over to ComponentsTakenOver;
	// derived parts are already gone by then.
	~NEntity() override;

	// Called last by the entity factory once it has built or loaded the entity; may run again
	// after a load. Does nothing here.
	virtual void PostBuildEntity();

	// The component of class T or of a class derived from it, or null. A hit found by walking
	// the map is entered under T's name, so the next lookup of T is direct.
	template <class T> T* GetComponent()
	{
		NRTTIBase* found = FindComponent(T::StaticGetClassName());
		return found != nullptr ? static_cast<T*>(found) : nullptr;
	}

	// The component of class T (or derived), created with its owner set when there is none.
	template <class T> T* AddComponent()
	{
		if (T* present = GetComponent<T>())
			return present;
		T* created = new T(EEnforcement_None);
		AdoptComponent(created, T::StaticGetClassName());
		return created;
	}

	// Deletes every component exactly once, however many names it is entered under, and
	// empties the map. Entries of components already deleted read as null meanwhile.
	void RemoveAllComponents();

	// Appends every map entry's component in key order, without emptying list first; a
	// component entered under several names is listed once per name.
	void FillOutComponentList(NUtilVector<NComponent*>& list) const;

	// The lookup behind GetComponent: the component filed under name when there is an entry
	// (null unless it IsA name), else the first in key order that IsA name, then filed under name.
	NComponent* FindComponent(const NHashedString& name);
	// Sets component's owner, runs OnSetOwner and files it under name (replacing that entry).
	void AdoptComponent(NComponent* component, const NHashedString& name);

	NUtilMap<NComponent*, NHashedString> ComponentMap;
	// When set before the entity is deleted, the destructor appends each distinct component to this
	// list instead of deleting it (after the derived destructors, which still see them), and whoever
	// set it owns them from then on. Null: the destructor deletes them.
	NUtilVector<NComponent*>* ComponentsTakenOver = nullptr;
	// Names of the definition files the entity was built from, and their template definitions;
	// filled by the entity factory.
	NUtilVector<NHashedString> DefFiles;
	NUtilVector<NHashedString> TemplateDefFiles;
};

namespace NResolveDetail
{
NRTTIBase* CollisionOwnerOf(NRTTIBase* primitive);
bool IsCollisionInterface(const NRTTIBase* object);
} // namespace NResolveDetail

// From any object of the model (entity, component or collision primitive) to the T that belongs
// with it: the object itself when it IsA T; for an entity class T, the owner entity of a
// component or of a primitive's collision owner; for a component class T, the entity's T (also
// from a sibling component or a primitive). Null for a null object and every other case.
template <class T> T* Resolve(NRTTIBase* object)
{
	if (object == nullptr)
		return nullptr;
	if (object->IsA(T::StaticGetClassName()))
		return static_cast<T*>(object);

	// What T is never changes: asked once per T instead of on every call (the chains of class names
	// are walked by calls, and a collision's questions resolve many times a step).
	static const bool bComponentClass = T::StaticIsA(NComponent::StaticGetClassName());
	static const bool bModelClass = bComponentClass || T::StaticIsA(NEntity::StaticGetClassName());
	if (bModelClass)
	{
		if (object->IsA(NComponent::StaticGetClassName()))
			return Resolve<T>(static_cast<NComponent*>(object)->Owner);
		if (NResolveDetail::IsCollisionInterface(object))
			return Resolve<T>(NResolveDetail::CollisionOwnerOf(object));
		if (bComponentClass && object->IsA(NEntity::StaticGetClassName()))
			return static_cast<NEntity*>(object)->GetComponent<T>();
	}
	return nullptr;
}
