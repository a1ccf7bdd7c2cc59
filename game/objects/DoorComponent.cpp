/*
 * Finds the door that a user's probe overlaps and passes the use on to it. Update stores what
 * FindBestFrobbable returns, and Frob acts on that stored handle without probing again, so a use
 * is only as fresh as the last Update. The same class sits on both sides: the user's instance
 * probes, and the door's instance answers CanBeFrobbedBy and runs FrobbedBy.
 */
#include "objects/DoorComponent.h"

#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionResult.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow DoorComponent::CreationRow{&NComponentTableRow::Handle<DoorComponent>, {"Door"}};

namespace
{
// One list for every door component's probes: it never shrinks, so once grown a probe allocates
// nothing.
NUtilVector<NCollisionResult>& ProbeResults()
{
	static NUtilVector<NCollisionResult>* results = []()
	{
		static NUtilVector<NCollisionResult> list;
		list.setNoShrink(true);
		return &list;
	}();
	return *results;
}
} // namespace

DoorComponent::DoorComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

DoorComponent::~DoorComponent()
{
	// The header only forward-declares NCachedControlString, so the delete lives in a file that
	// has the full type.
	ReleasePrompt();
}

NHashedString DoorComponent::GetSerialDataTag()
{
	static const NHashedString tag("Door", false);
	return tag;
}

void DoorComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

NHandle DoorComponent::FindBestFrobbable()
{
	NEntity* owner = Owner;
	if (owner == nullptr)
		return NHandle();
	NCollisionComponent* collision = owner->GetComponent<NCollisionComponent>();
	NSpatialComponent* spatial = owner->GetComponent<NSpatialComponent>();
	if (collision == nullptr || spatial == nullptr || owner->GetComponent<NFacingComponent>() == nullptr)
		return NHandle();
	NCollisionInterface* probe = collision->GetPrimitiveByName(FrobPrimitiveName);
	if (probe == nullptr)
		return NHandle();

	NUtilVector<NCollisionResult>& results = ProbeResults();
	// The list is shared by all door components; it is emptied so that Data[0] below cannot be a
	// hit left by an earlier probe.
	results.setSize(0);
	const uint32_t flags = 1;
	const uint32_t mask = FrobFilterMask;
	if (!NCollisionSpace::GetInstance()->Intersects(results, probe, spatial->Game_Curr.Position, flags, mask) ||
	    results.Count == 0)
		return NHandle();
	// Only the first overlap counts: the earlier primitive in the space's list wins, whatever the distance.
	NEntity* candidate = Resolve<NEntity>(results.Data[0].HitPrimitive.Get());
	DoorComponent* door = candidate != nullptr ? candidate->GetComponent<DoorComponent>() : nullptr;
	if (door == nullptr)
		return NHandle();
	const NHandle candidateHandle = ::GetHandle(candidate);
	// The user's own test runs first; the door's test is asked only after it agrees.
	if (!CanFrob(candidateHandle))
		return NHandle();
	return door->CanBeFrobbedBy(::GetHandle(owner)) ? candidateHandle : NHandle();
}

void DoorComponent::Update()
{
	BestFrobbable = FindBestFrobbable();
}

bool DoorComponent::Frob()
{
	// The handle is resolved anew because the entity may have gone since the last Update.
	NEntity* target = Resolve<NEntity>(BestFrobbable.Get());
	if (target == nullptr)
		return false;
	// An entity that still resolves but has no door component runs nothing, yet Frob returns true.
	if (DoorComponent* door = target->GetComponent<DoorComponent>())
		door->FrobbedBy(Owner != nullptr ? ::GetHandle(Owner) : NHandle());
	return true;
}

void DoorComponent::FrobbedBy(NHandle user)
{
	// The delegate reads its count again after each call, so a function may add another.
	dOnFrobbed(Owner, user);
	static const NHashedString OnFrobbed("OnFrobbed", false);
	RunEvent(OnFrobbed, GetHandle(), user);
}

bool DoorComponent::CanFrob(NHandle other)
{
	if (dCanFrob.Functions.Count == 0)
		return true;
	return dCanFrob(Owner, other);
}

bool DoorComponent::CanBeFrobbedBy(NHandle user)
{
	if (dCanBeFrobbedBy.Functions.Count == 0)
		return true;
	return dCanBeFrobbedBy(Owner, user);
}
