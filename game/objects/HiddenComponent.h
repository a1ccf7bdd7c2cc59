#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A hidden object. Only the class is here so far: it reads nothing and saves nothing.
class HiddenComponent : public NSerialComponent
{
	NRTTI_DECLARE(HiddenComponent, NSerialComponent)

public:
	explicit HiddenComponent(EEnforcement);
	~HiddenComponent() override = default;

	// "Hidden".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Hidden".
	static const NComponentTableRow CreationRow;
};
