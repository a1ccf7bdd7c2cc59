/*
 * Keeps the two sides of a riding relation, the rider's Base and the base's Children, in step.
 * Contact and command both end in BaseOnEntity, which tests the new base, leaves the old one and
 * writes both sides. Release takes the rider off the list and runs its event first, and clears
 * Base and the hard-attach flag afterwards, so Base is still set while "OnUnbased" runs. The
 * hard-attach methods store the offset that an attached rider is placed by.
 */
#include "physics/NBasingComponent.h"

#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NDeathHost.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow NBasingComponent::CreationRow{&NComponentTableRow::Handle<NBasingComponent>,
                                                       {"Base", "Basing"}};

NBasingComponent::NBasingComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NBasingComponent::~NBasingComponent()
{
	// Forced, so that hard-attached riders let go as well; one left behind would keep a Base that
	// points to an entity being deleted.
	TryUnbaseChildren(true);
	TryUnbase(true);
	Children.free();
}

void NBasingComponent::TryAddChild(NEntity* child)
{
	for (uint32_t i = 0; i < Children.Count; ++i)
	{
		if (Children.Data[i] == child)
			return;
	}
	Children.push(child);
	static const NHashedString OnBased("OnBased", false);
	RunEvent(OnBased, GetHandle(), ::GetHandle(child));
}

void NBasingComponent::TryRemoveChild(NEntity* child)
{
	for (uint32_t i = 0; i < Children.Count; ++i)
	{
		if (Children.Data[i] != child)
			continue;
		// The list is changed before the event runs, so a handler sees it without the child. The
		// loop must end here, because the handler may change the list again and make i stale.
		Children.erase(i, 1);
		static const NHashedString OnUnbased("OnUnbased", false);
		RunEvent(OnUnbased, GetHandle(), ::GetHandle(child));
		return;
	}
}

bool NBasingComponent::IsOwnerOrRider(NEntity* entity) const
{
	// Up from entity through the bases it rides on. Relations never form a cycle, and the bound
	// keeps a cycle written directly into the fields from hanging the walk.
	NEntity* at = entity;
	for (int steps = 0; at != nullptr && steps < 4096; ++steps)
	{
		if (at == Owner)
			return true;
		NBasingComponent* basing = at->GetComponent<NBasingComponent>();
		at = basing != nullptr ? basing->Base : nullptr;
	}
	return false;
}

void NBasingComponent::BaseOnEntity(NEntity* base)
{
	// The flag alone does not refuse a base: a definition can set it before there is one, and the
	// first base is then accepted and kept.
	if (bHardAttached && Base != nullptr)
		return;
	NBasingComponent* baseBasing = base != nullptr ? base->GetComponent<NBasingComponent>() : nullptr;
	if (baseBasing == nullptr)
		return;
	if (NDeathHost::CallIsDead(base))
		return;
	// Riding on itself or on one of its own riders would carry riders twice and make the
	// rounding walk endless.
	if (IsOwnerOrRider(base))
		return;
	// Meeting the present base again skips the release, and TryAddChild then finds the rider
	// listed, so lasting contact does not run "OnBased" over and over.
	if (Base != nullptr && Base != base)
	{
		if (NBasingComponent* oldBasing = Base->GetComponent<NBasingComponent>())
			oldBasing->TryRemoveChild(Owner);
		bHardAttached = false;
	}
	// Set before TryAddChild so that an "OnBased" handler already finds the rider's new Base.
	Base = base;
	baseBasing->TryAddChild(Owner);
}

void NBasingComponent::TryBaseOn(NHandle target)
{
	BaseOnEntity(Resolve<NEntity>(target.Get()));
}

void NBasingComponent::TryUnbase(bool force)
{
	if (Base == nullptr || (bHardAttached && !force))
		return;
	NBasingComponent* baseBasing = Base->GetComponent<NBasingComponent>();
	if (baseBasing == nullptr)
		return;
	baseBasing->TryRemoveChild(Owner);
	Base = nullptr;
	bHardAttached = false;
}

void NBasingComponent::TryUnbaseChildren(bool force)
{
	// A copy: every rider listed at the start is visited once however the list shrinks.
	NUtilVector<NEntity*> riders(Children);
	for (uint32_t i = 0; i < riders.Count; ++i)
	{
		NEntity* rider = riders.Data[i];
		NBasingComponent* riderBasing = rider != nullptr ? rider->GetComponent<NBasingComponent>() : nullptr;
		// Tested when the rider's turn comes, not when the copy is made: the event of an earlier
		// rider may have released this one in the meantime.
		if (riderBasing == nullptr || riderBasing->Base == nullptr || (riderBasing->bHardAttached && !force))
			continue;
		// Riders of this entity are released here directly: while the entity deletes its
		// components, a look-up of this one may already read null.
		NBasingComponent* baseBasing =
		    riderBasing->Base == Owner ? this : riderBasing->Base->GetComponent<NBasingComponent>();
		if (baseBasing == nullptr)
			continue;
		baseBasing->TryRemoveChild(rider);
		riderBasing->Base = nullptr;
		riderBasing->bHardAttached = false;
	}
}

bool NBasingComponent::TryBasingCollision(NBasingComponent* rider, NBasingComponent* base, const NVec3& normal)
{
	if (rider == nullptr || base == nullptr || !rider->bCanBeChild || !base->bCanBeParent)
		return false;
	// With unit vectors, 0.8 admits a lean of up to about 36.9 degrees from up: 30 degrees gives
	// 0.866 and passes, 45 gives 0.707 and fails. Written as a negated test so that a nan normal
	// fails too.
	if (!(normal.dot(NPhysicsGlobals::WorldUp) > 0.8f))
		return false;
	// From here the contact counts as basing, whatever follows.
	rider->BaseOnEntity(base->Owner);
	return true;
}

bool NBasingComponent::ResolveBasingCollision(NBasingComponent* first, NBasingComponent* second,
                                              const NCollisionResult& contact)
{
	// The normal is turned round for the second try because the roles are swapped. At most one
	// direction can pass the slope test, as the two dot products have opposite signs.
	if (TryBasingCollision(first, second, contact.Normal))
		return true;
	return TryBasingCollision(second, first, -contact.Normal);
}

void NBasingComponent::PostBaseMoved()
{
	// Read once, so each listener gets the same base even when an earlier one ends the relation.
	NEntity* base = Base;
	for (uint32_t i = 0; i < dBaseMoved.Functions.Count; ++i)
	{
		if (dBaseMoved.Functions.Data[i] != nullptr)
			dBaseMoved.Functions.Data[i](Owner, base);
	}
}

void NBasingComponent::HardAttach()
{
	if (Base == nullptr)
		return;
	bHardAttached = true;
	NSpatialComponent* baseSpatial = Base->GetComponent<NSpatialComponent>();
	NSpatialComponent* ownSpatial = Resolve<NSpatialComponent>(this);
	// Own position minus the base's: a rider at x 12 on a base at x 10 stores 2, which
	// NAttachmentComponent adds back to the parent's x.
	if (baseSpatial != nullptr && ownSpatial != nullptr)
		HardAttachOffset = ownSpatial->Game_Curr.Position - baseSpatial->Game_Curr.Position;
}

NVec3 NBasingComponent::GetHardAttachTarget()
{
	NVec3 target = HardAttachOffset;
	// Only the returned copy is mirrored: a stored offset of (2, 0, 1) gives (-2, 0, 1) and the
	// field stays as it is.
	if (NCollisionInterface::FacingScalarOf(this).x < 0.0f)
		target.x = -target.x;
	return target;
}

void NBasingComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                           bool bFromSave)
{
	static const NHashedString RoleKey("Role", false);
	static const NHashedString HardAttachKey("HardAttach", false);
	static const NHashedString ImpartKey("Impart", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	if (const NString* role = node.KeyValues(RoleKey))
	{
		if (*role ^ "parent")
			bCanBeParent = true;
		else if (*role ^ "child")
			bCanBeChild = true;
		else if ((*role ^ "both") || (*role ^ "any") || (*role ^ "either"))
		{
			bCanBeParent = true;
			bCanBeChild = true;
		}
	}
	// Sets the flag only; the offset is measured by HardAttach.
	if (const NString* hardAttach = node.KeyValues(HardAttachKey))
		bHardAttached = StringToBool(hardAttach->getString());
	if (const NString* impart = node.KeyValues(ImpartKey))
		Impart = impart->GetFloat();
}

NHashedString NBasingComponent::GetSerialDataTag()
{
	static const NHashedString tag("Basing", false);
	return tag;
}

void NBasingComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
