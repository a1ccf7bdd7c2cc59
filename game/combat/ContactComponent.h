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

	// ---- Contact damage switch (the script verb "contact") ----
	// While true the entity's touch does no damage. Its definition key "SuppressDamage" and its saving
	// come with the component's own reading and saving.
	bool bSuppressContactDamage = false;
	// ---- End of the contact damage switch ----

	// The definition tag "Contact".
	static const NComponentTableRow CreationRow;
};
