#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The direction of a secondary-weapon pickup. Only the class is here so far: it reads nothing and
// saves nothing.
class SubWeapDirComponent : public NSerialComponent
{
	NRTTI_DECLARE(SubWeapDirComponent, NSerialComponent)

public:
	explicit SubWeapDirComponent(EEnforcement);
	~SubWeapDirComponent() override = default;

	// "SubWeapDir".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "SubWeapDir".
	static const NComponentTableRow CreationRow;
};
