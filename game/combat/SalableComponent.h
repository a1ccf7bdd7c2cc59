#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// What an item is worth to vendors. Only the class is here so far: it reads nothing and saves
// nothing.
class SalableComponent : public NSerialComponent
{
	NRTTI_DECLARE(SalableComponent, NSerialComponent)

public:
	explicit SalableComponent(EEnforcement);
	~SalableComponent() override = default;

	// "Salable".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Salable".
	static const NComponentTableRow CreationRow;
};
