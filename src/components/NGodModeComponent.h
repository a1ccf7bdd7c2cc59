#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Makes the entity invulnerable. Reads the events of its block; saves nothing yet.
class NGodModeComponent : public NSerialComponent
{
	NRTTI_DECLARE(NGodModeComponent, NSerialComponent)

public:
	explicit NGodModeComponent(EEnforcement);
	~NGodModeComponent() override = default;

	// "GodMode".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "God", "GodMode".
	static const NComponentTableRow CreationRow;
};
