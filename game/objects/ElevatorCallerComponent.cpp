/*
 * Lets the riders of one platform drive another entity's elevator. Each fixed step looks up the
 * elevator through GetElevator and hands its spatial component, with the caller's own entity as
 * the platform, to ElevatorComponent::Vote. The bounds and walk tests also go to that class's
 * static functions, so riders here are judged by the same rules as on an elevator.
 */
#include "objects/ElevatorCallerComponent.h"

#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NTagComponent.h"
#include "core/NEntity.h"
#include "objects/ElevatorComponent.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow ElevatorCallerComponent::CreationRow{&NComponentTableRow::Handle<ElevatorCallerComponent>,
                                                              {"ElevatorCaller"}};

ElevatorCallerComponent::ElevatorCallerComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString ElevatorCallerComponent::GetSerialDataTag()
{
	static const NHashedString tag("ElevatorCaller", false);
	return tag;
}

void ElevatorCallerComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void ElevatorCallerComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0)
		return;
	// With no elevator the target stays null, and Vote returns without writing anything.
	NRTTIBase* elevator = GetElevator().Get();
	NSpatialComponent* target = elevator != nullptr ? Resolve<NSpatialComponent>(elevator) : nullptr;
	ElevatorComponent::Vote(static_cast<NEntity*>(Owner), target, dt);
}

bool ElevatorCallerComponent::IsEntityWithinBounds(NEntity* rider, float& walkDirection)
{
	return ElevatorComponent::WithinBounds(static_cast<NEntity*>(Owner), rider, walkDirection);
}

bool ElevatorCallerComponent::NeedsWalkSuggestion(NEntity* entity, float& walkDirection)
{
	return ElevatorComponent::WalkSuggestion(static_cast<NEntity*>(Owner), entity, walkDirection);
}

NHandle ElevatorCallerComponent::GetElevator()
{
	if (CachedElevator.Get() != nullptr)
		return CachedElevator;
	const NTagComponent* tags = Resolve<NTagComponent>(Owner);
	if (tags == nullptr || tags->Tags.Count == 0)
		return CachedElevator;
	const NHashedString key = tags->Tags.Data[0];
	NHandle found;
	for (NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities); it.IsValid(); it.next())
	{
		NEntity* entity = it.GetKey();
		const NTagComponent* theirs = entity != nullptr ? Resolve<NTagComponent>(entity) : nullptr;
		if (theirs == nullptr || !theirs->HasTag(key))
			continue;
		// Both flags must be set to rule an entity out; one that is Deleted but not Permanent can
		// still be chosen.
		const NDeleteComponent* deletion = Resolve<NDeleteComponent>(entity);
		if (deletion != nullptr && deletion->Deleted && deletion->Permanent)
			continue;
		// The caller carries the tag too, so the tag alone could match the caller itself; this
		// test passes over entities that are no elevator.
		if (Resolve<ElevatorComponent>(entity) == nullptr)
			continue;
		found = entity->GetHandle();
		break;
	}
	// An empty result is stored as well, which replaces a stale handle and makes the next call
	// search again.
	CachedElevator = found;
	return CachedElevator;
}
