#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Rebuilds its entity in place from the definitions it was built from: the entity factory copies
// the entity's definition names here after every build with a non-empty list.
class NRespawnComponent : public NSerialComponent
{
	NRTTI_DECLARE(NRespawnComponent, NSerialComponent)

public:
	explicit NRespawnComponent(EEnforcement);
	~NRespawnComponent() override = default;

	// "Respawn".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Respawn".
	static const NComponentTableRow CreationRow;

	NUtilVector<NHashedString> DefFiles;
};
