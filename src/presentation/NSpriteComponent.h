#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's sprite: its frames, sub-palette and shader parameters. Reads the events of its block; saves nothing yet.
class NSpriteComponent : public NSerialComponent
{
	NRTTI_DECLARE(NSpriteComponent, NSerialComponent)

public:
	explicit NSpriteComponent(EEnforcement);
	~NSpriteComponent() override = default;

	// "Sprite".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Sprite".
	static const NComponentTableRow CreationRow;
};
