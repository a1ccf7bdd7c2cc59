#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A shop or healer. Only the class is here so far: it reads nothing and saves nothing.
class VendorComponent : public NSerialComponent
{
	NRTTI_DECLARE(VendorComponent, NSerialComponent)

public:
	explicit VendorComponent(EEnforcement);
	~VendorComponent() override = default;

	// "Vendor".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Vendor".
	static const NComponentTableRow CreationRow;
};
