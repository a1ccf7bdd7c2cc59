#pragma once

#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A directional shield: while raised it blocks what comes from within 60 degrees of the way the
// entity faces. Only game code raises it. Its block has no keys, and it is not saved.
class NShieldComponent : public NSerialComponent
{
	NRTTI_DECLARE(NShieldComponent, NSerialComponent)

public:
	explicit NShieldComponent(EEnforcement);
	~NShieldComponent() override = default;

	void SetShielded(bool shielded);
	// Whether the raised shield blocks what comes from direction: direction · (the owner's rotation
	// applied to +X) >= 0.5. The direction is not normalised. False while lowered, and false when the
	// owner has no spatial component (it faces nowhere).
	bool Shields(const NVec3& direction);

	// "Shield".
	NHashedString GetSerialDataTag() override;
	// Writes nothing: the shield is not saved.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Shield".
	static const NComponentTableRow CreationRow;

	bool bShielded = false;
};
