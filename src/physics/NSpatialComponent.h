#pragma once

#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's transform: its current position in world units.
class NSpatialComponent : public NSerialComponent
{
	NRTTI_DECLARE(NSpatialComponent, NSerialComponent)

public:
	explicit NSpatialComponent(EEnforcement);
	~NSpatialComponent() override = default;

	const NVec3& GetPosition() const { return Position; }
	void SetPosition(const NVec3& position) { Position = position; }

	// "Spatial".
	NHashedString GetSerialDataTag() override;
	// Writes nothing yet.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Space", "Spatial".
	static const NComponentTableRow CreationRow;

	NVec3 Position;
};
