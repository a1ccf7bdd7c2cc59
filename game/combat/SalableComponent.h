#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// An item entity's base value, kept across saves. The item facts that vendors and the equipment use
// are read from the item's definition instead (VendorComponent); a "BaseValue" key written on the
// "Salable" block itself is one of those facts and does not reach this component.
class SalableComponent : public NSerialComponent
{
	NRTTI_DECLARE(SalableComponent, NSerialComponent)

public:
	explicit SalableComponent(EEnforcement);
	~SalableComponent() override = default;

	// The base, then the saved value "BaseValue" (under "EZNode"), when present.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Salable".
	NHashedString GetSerialDataTag() override;
	// "BaseValue" under "EZNode", as "%f".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The item's value; 0 until a saved value gives one.
	float BaseValue = 0.0f;

	// The definition tag "Salable".
	static const NComponentTableRow CreationRow;
};
