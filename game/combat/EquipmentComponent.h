#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Its entity's inventory and equipment. Only the class is here so far: it reads nothing and saves
// nothing.
class EquipmentComponent : public NSerialComponent
{
	NRTTI_DECLARE(EquipmentComponent, NSerialComponent)

public:
	explicit EquipmentComponent(EEnforcement);
	~EquipmentComponent() override = default;

	// "Equipment".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Equipment".
	static const NComponentTableRow CreationRow;
};
