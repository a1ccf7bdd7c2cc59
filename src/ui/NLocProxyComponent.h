#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Stands in for localized texts of the entity. Reads the events of its block; saves nothing yet.
class NLocProxyComponent : public NSerialComponent
{
	NRTTI_DECLARE(NLocProxyComponent, NSerialComponent)

public:
	explicit NLocProxyComponent(EEnforcement);
	~NLocProxyComponent() override = default;

	// "LocProxy".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Loc", "LocProxy".
	static const NComponentTableRow CreationRow;
};
