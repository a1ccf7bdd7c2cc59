#pragma once

#include <cstdint>

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The throw of a dropped secondary-weapon pickup: the side it flies to and how often the weapon has
// been dropped and taken again.
class SubWeapDirComponent : public NSerialComponent
{
	NRTTI_DECLARE(SubWeapDirComponent, NSerialComponent)

public:
	explicit SubWeapDirComponent(EEnforcement);
	~SubWeapDirComponent() override = default;

	// The base, then "MyDir" and "PickupCount": keys of the block, then saved values, when present.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "SubWeapDir".
	NHashedString GetSerialDataTag() override;
	// "MyDir" and "PickupCount".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// 1 left, 2 right, 0 neither.
	int32_t MyDir = 0;
	// How often this weapon has been dropped and taken again.
	int32_t PickupCount = 0;

	// The definition tag "SubWeapDir".
	static const NComponentTableRow CreationRow;
};
