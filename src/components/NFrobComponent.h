#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Whether and how the entity can be used (frobbed). Reads the events of its block; saves nothing yet.
class NFrobComponent : public NSerialComponent
{
	NRTTI_DECLARE(NFrobComponent, NSerialComponent)

public:
	explicit NFrobComponent(EEnforcement);
	~NFrobComponent() override = default;

	// "Frob".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Frob".
	static const NComponentTableRow CreationRow;
	// The action row of "frob" entity enable|disable.
	static void AddActionRows();

	// Whether the entity can be used now.
	bool bFrobbable = true;
};
