#pragma once

#include "core/NHandle.h"
#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// A platform whose riders steer another one: their vote, as on an elevator, sets the velocity of
// the elevator that carries the caller's first tag. The elevator found is kept for as long as it
// lives; while none is found the search runs every fixed step. Saves nothing.
class ElevatorCallerComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(ElevatorCallerComponent, NSerialComponent)

public:
	explicit ElevatorCallerComponent(EEnforcement);
	~ElevatorCallerComponent() override = default;

	// "ElevatorCaller".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Fixed step only: the vote of the caller's riders sets the elevator's velocity.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float, unsigned char) override {}

	// The bounds test and walk suggestion against the caller's own box (as on an elevator).
	bool IsEntityWithinBounds(NEntity* rider, float& walkDirection);
	bool NeedsWalkSuggestion(NEntity* entity, float& walkDirection);

	// The cached elevator while it lives; else the first entity in AllEntities order that carries
	// the caller's first tag, has an elevator component and is not deleted and dead (cached, or empty).
	NHandle GetElevator();

	NHandle CachedElevator;

	// The definition tag "ElevatorCaller".
	static const NComponentTableRow CreationRow;
};
