#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Switches its entity's contact damage off: while bSuppressContactDamage is set, touching the entity
// does not hurt the player. The entity can still be hurt and its weapons still strike. The "contact"
// script action flips the switch; it is saved.
class ContactComponent : public NSerialComponent
{
	NRTTI_DECLARE(ContactComponent, NSerialComponent)

public:
	explicit ContactComponent(EEnforcement);
	~ContactComponent() override = default;

	// Events, then "SuppressDamage" (a definition's key, read as a boolean), then the saved
	// "bSuppressContactDamage", which wins when both are present.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Contact".
	NHashedString GetSerialDataTag() override;
	// "bSuppressContactDamage".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// True: the entity deals no contact damage.
	bool bSuppressContactDamage = false;

	// The definition tag "Contact".
	static const NComponentTableRow CreationRow;
};
