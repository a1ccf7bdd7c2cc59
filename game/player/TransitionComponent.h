#pragma once

#include "core/NHashedString.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Marks an entity that takes part in room transitions and holds its position as it was before its
// last step when the current transition began (written by PlayerBase::TransitionRooms, read by
// PlayerBase::GetDeltaToNearestAxis). Saves nothing.
class TransitionComponent : public NSerialComponent
{
	NRTTI_DECLARE(TransitionComponent, NSerialComponent)

public:
	explicit TransitionComponent(EEnforcement);
	~TransitionComponent() override = default;

	// "Transition".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The game's creation-table row: "Transition".
	static const NComponentTableRow CreationRow;

	// The previous-step position at the start of the current transition; zero at construction.
	NVec3 SavedPosition;
};
