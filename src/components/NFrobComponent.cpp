#include "components/NFrobComponent.h"

#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionResult.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow NFrobComponent::CreationRow{&NComponentTableRow::Handle<NFrobComponent>, {"Frob"}};

namespace
{
const NHashedString& FrobbableKey()
{
	static const NHashedString key("bFrobbable", false);
	return key;
}

// One list for every frob component's searches: it never shrinks, so once grown a search
// allocates nothing.
NUtilVector<NCollisionResult>& SearchResults()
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

NFrobComponent::NFrobComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NFrobComponent::~NFrobComponent()
{
	ReleasePrompt();
}

void NFrobComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& strings, bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, strings, bFromSave);
	static const NHashedString OffsetKey("Offset", false);
	if (const NString* offset = node.KeyValues(OffsetKey))
		Offset = offset->GetFloat();
	static_cast<void>(DoEZLoad(node, FrobbableKey(), bFrobbable));
}

NHashedString NFrobComponent::GetSerialDataTag()
{
	static const NHashedString tag("Frob", false);
	return tag;
}

void NFrobComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	if (!bFrobbable)
		DoEZSave(block, FrobbableKey(), false);
}

NHandle NFrobComponent::FindBestFrobbable()
{
	NEntity* owner = Owner;
	if (owner == nullptr)
		return NHandle();
	NCollisionComponent* collision = owner->GetComponent<NCollisionComponent>();
	NSpatialComponent* spatial = owner->GetComponent<NSpatialComponent>();
	NFacingComponent* facing = owner->GetComponent<NFacingComponent>();
	if (collision == nullptr || spatial == nullptr || facing == nullptr)
		return NHandle();
	NCollisionInterface* primitive = collision->GetPrimitiveByName(FrobPrimitive);
	if (primitive == nullptr)
		return NHandle();

	NUtilVector<NCollisionResult>& results = SearchResults();
	results.setSize(0);
	float direction = 0.0f;
	if (facing->Facing == NFacingComponent::Facing_Left)
		direction = -1.0f;
	else if (facing->Facing == NFacingComponent::Facing_Right)
		direction = 1.0f;
	const NVec3 start = spatial->Game_Curr.Position;
	const NVec3 end = start + NVec3(direction * FrobDistance, 0.0f, 0.0f);
	const uint32_t flags = 1;
	const uint32_t mask = FrobFilter;
	NCollisionSpace* space = NCollisionSpace::GetInstance();
	if (space->Sweep(results, primitive, start, end, flags, mask))
	{
		results.setSize(0);
		if (!space->Intersects(results, primitive, start, flags, mask))
			return NHandle();
	}
	if (results.Count == 0)
		return NHandle();
	// Only the first contact counts: the earliest along the sweep, or the first overlap.
	NEntity* candidate = Resolve<NEntity>(results.Data[0].HitPrimitive.Get());
	NFrobComponent* target = candidate != nullptr ? candidate->GetComponent<NFrobComponent>() : nullptr;
	if (target == nullptr)
		return NHandle();
	const NHandle candidateHandle = ::GetHandle(candidate);
	if (!CanFrob(candidateHandle))
		return NHandle();
	return target->CanBeFrobbedBy(::GetHandle(owner)) ? candidateHandle : NHandle();
}

void NFrobComponent::Update()
{
	BestFrobbable = FindBestFrobbable();
}

bool NFrobComponent::Frob()
{
	NEntity* target = Resolve<NEntity>(BestFrobbable.Get());
	if (target == nullptr)
		return false;
	if (NFrobComponent* frob = target->GetComponent<NFrobComponent>())
		frob->FrobbedBy(::GetHandle(Owner));
	return Resolve<NEntity>(BestFrobbable.Get()) != nullptr;
}

void NFrobComponent::FrobbedBy(NHandle frobber)
{
	FrobbedDelegate(Owner, frobber);
	NEntity* frobberEntity = Resolve<NEntity>(frobber.Get());
	static const NHashedString OnFrobbed("OnFrobbed", false);
	RunEvent(OnFrobbed, GetHandle(), frobberEntity != nullptr ? ::GetHandle(frobberEntity) : NHandle());
}

bool NFrobComponent::CanFrob(NHandle candidate)
{
	if (CanFrobDelegate.Functions.Count == 0)
		return true;
	return CanFrobDelegate(Owner, candidate);
}

bool NFrobComponent::CanBeFrobbedBy(NHandle frobber)
{
	if (CanBeFrobbedByDelegate.Functions.Count == 0)
		return bFrobbable;
	return CanBeFrobbedByDelegate(Owner, frobber);
}

namespace
{
// "frob" entity enable|disable: the entity can be used or not; another word does nothing.
void Act_Frob(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 3)
		return;
	NFrobComponent* frob = NLogicCore::ResolveFromToken<NFrobComponent>(tokens.Data[1], self, other);
	if (frob == nullptr)
		return;
	if (tokens.Data[2] ^ "enable")
		frob->bFrobbable = true;
	else if (tokens.Data[2] ^ "disable")
		frob->bFrobbable = false;
}
} // namespace

void NFrobComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("frob", Act_Frob);
}
