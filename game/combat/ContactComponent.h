#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Switches its entity's contact damage off. Only the class is here so far: it reads nothing and
// saves nothing.
class ContactComponent : public NSerialComponent
{
	NRTTI_DECLARE(ContactComponent, NSerialComponent)

public:
	explicit ContactComponent(EEnforcement);
	~ContactComponent() override = default;

	// "Contact".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tag "Contact".
	static const NComponentTableRow CreationRow;
};
