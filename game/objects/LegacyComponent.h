#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The run's legacy options. Only the class is here so far: it reads nothing and saves nothing.
class LegacyComponent : public NSerialComponent
{
	NRTTI_DECLARE(LegacyComponent, NSerialComponent)

public:
	explicit LegacyComponent(EEnforcement);
	~LegacyComponent() override = default;

	// "Legacy".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Legacy".
	static const NComponentTableRow CreationRow;
};
