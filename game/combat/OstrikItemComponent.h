#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The held special items that loot rolls skip. Only the class is here so far: it reads nothing and
// saves nothing.
class OstrikItemComponent : public NSerialComponent
{
	NRTTI_DECLARE(OstrikItemComponent, NSerialComponent)

public:
	explicit OstrikItemComponent(EEnforcement);
	~OstrikItemComponent() override = default;

	// "OstrikItem".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "OstrikItem".
	static const NComponentTableRow CreationRow;
};
