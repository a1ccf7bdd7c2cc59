#pragma once

#include "core/NHashedString.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Makes an entity fly after the player. Only its switch is here yet: the game's base entity reads
// bActive to decide whether a flyer without active physics takes knockback before it integrates.
class FlyingComponent : public NSerialComponent
{
	NRTTI_DECLARE(FlyingComponent, NSerialComponent)

public:
	explicit FlyingComponent(EEnforcement);
	~FlyingComponent() override = default;

	// The base, then "bActive" from the node's saved values when present.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Flying".
	NHashedString GetSerialDataTag() override;
	// "bActive".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// With a spatial component and a random component on the entity: draws a phase in [0, 2 pi) from
	// the entity's unnamed random stream and moves the entity's y by 12 sin(phase + 3 x game time), so
	// flyers built together bob out of step. Nothing without either component.
	void DoPhaseShiftInit();

	// Whether the flyer flies.
	bool bActive = true;

	// The definition tag "Flying".
	static const NComponentTableRow CreationRow;
};
