#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Lets its entity crouch. Only the class is here so far: it reads nothing and saves nothing.
class CrouchComponent : public NSerialComponent
{
	NRTTI_DECLARE(CrouchComponent, NSerialComponent)

public:
	explicit CrouchComponent(EEnforcement);
	~CrouchComponent() override = default;

	// "Crouch".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Crouch".
	static const NComponentTableRow CreationRow;
};
