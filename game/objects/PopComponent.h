#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A hidden block revealed when hit from below. Only the class is here so far: it reads nothing and
// saves nothing.
class PopComponent : public NSerialComponent
{
	NRTTI_DECLARE(PopComponent, NSerialComponent)

public:
	explicit PopComponent(EEnforcement);
	~PopComponent() override = default;

	// "Pop".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Pop".
	static const NComponentTableRow CreationRow;
};
