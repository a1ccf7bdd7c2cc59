#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A secret area. Only the class is here so far: it reads nothing and saves nothing.
class SecretComponent : public NSerialComponent
{
	NRTTI_DECLARE(SecretComponent, NSerialComponent)

public:
	explicit SecretComponent(EEnforcement);
	~SecretComponent() override = default;

	// "Secret".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Secret".
	static const NComponentTableRow CreationRow;
};
