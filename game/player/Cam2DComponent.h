#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The two-dimensional camera that follows its entity. Only the class is here so far: it reads
// nothing and saves nothing.
class Cam2DComponent : public NSerialComponent
{
	NRTTI_DECLARE(Cam2DComponent, NSerialComponent)

public:
	explicit Cam2DComponent(EEnforcement);
	~Cam2DComponent() override = default;

	// "Cam2D".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Cam2D".
	static const NComponentTableRow CreationRow;
};
