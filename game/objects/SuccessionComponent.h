#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The session events passed to the next character. Only the class is here so far: it reads nothing
// and saves nothing.
class SuccessionComponent : public NSerialComponent
{
	NRTTI_DECLARE(SuccessionComponent, NSerialComponent)

public:
	explicit SuccessionComponent(EEnforcement);
	~SuccessionComponent() override = default;

	// "Succession".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Succession".
	static const NComponentTableRow CreationRow;
};
