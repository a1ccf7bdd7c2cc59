#pragma once

#include "core/NDelegate.h"
#include "core/NHandle.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NCollisionResult;
class NEntity;

// Lets entities ride on others. Each component holds both sides for its entity: the base it rides
// on and the riders on it. Relations form by contact (ResolveBasingCollision) or by command
// (TryBaseOn), and never close a cycle: an entity never rides, directly or through riders, on
// itself. Saves nothing: riders form again by contact after a load.
class NBasingComponent : public NSerialComponent
{
	NRTTI_DECLARE(NBasingComponent, NSerialComponent)

public:
	explicit NBasingComponent(EEnforcement);
	// Releases every rider (as TryUnbaseChildren(true)), then leaves its base (TryUnbase(true)).
	~NBasingComponent() override;

	// Appends child unless listed, then runs "OnBased" (this handle, child's handle). The child's
	// Base is not touched.
	void TryAddChild(NEntity* child);
	// Removes child when listed (order kept), then runs "OnUnbased". The child's Base is not touched.
	void TryRemoveChild(NEntity* child);
	// Rides on target's entity: nothing when this one is hard-attached and based, when the target
	// has no basing component, is dead (NDeathHost), or already rides (directly or not) on this entity.
	void TryBaseOn(NHandle target);
	// Leaves Base (through its basing component) unless hard-attached and not forced.
	void TryUnbase(bool force);
	// Every rider listed at the start that is not hard-attached (or force) leaves this entity.
	void TryUnbaseChildren(bool force);
	// The contact test of one direction; see the source. True once the roles and the normal fit.
	static bool TryBasingCollision(NBasingComponent* rider, NBasingComponent* base, const NVec3& normal);
	// TryBasingCollision(first, second, Normal), else (second, first, -Normal).
	static bool ResolveBasingCollision(NBasingComponent* first, NBasingComponent* second,
	                                   const NCollisionResult& contact);
	// Calls dBaseMoved with (owner, Base as it was when the call began).
	void PostBaseMoved();
	// When based: hard-attached at the present offset from the base (when both have spatial
	// components; otherwise the offset is kept).
	void HardAttach();
	// HardAttachOffset, x negated while the entity faces opposite its art's source direction.
	NVec3 GetHardAttachTarget();

	// Events, then "Role" ("parent", "child", "both"/"any"/"either"; sets, never clears),
	// "HardAttach" (StringToBool) and "Impart" (float).
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Basing".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Base", "Basing".
	static const NComponentTableRow CreationRow;

	// The riders in the order they were based; each at most once.
	NUtilVector<NEntity*> Children;
	// The entity ridden on; null when none. Cleared from both sides before either entity goes.
	NEntity* Base = nullptr;
	bool bHardAttached = false;
	NVec3 HardAttachOffset;
	// (rider, base) after the base has carried the rider.
	NDelegate<VOID_TYPE, NEntity*, NEntity*> dBaseMoved;
	bool bCanBeParent = false;
	bool bCanBeChild = false;
	// The share of the base's upward velocity a rider takes when it jumps off.
	float Impart = 0.0f;

private:
	// Steps shared by contact basing and TryBaseOn: leave the old base, ride on the new one.
	void BaseOnEntity(NEntity* base);
	// Whether entity is this one's owner or rides, directly or not, on it.
	bool IsOwnerOrRider(NEntity* entity) const;
};
