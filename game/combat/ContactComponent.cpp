/*
 * Loads and saves a single flag, bSuppressContactDamage. A definition sets it through
 * "SuppressDamage", while a save uses the flag's own name.
 */
#include "combat/ContactComponent.h"

const NComponentTableRow ContactComponent::CreationRow{&NComponentTableRow::Handle<ContactComponent>, {"Contact"}};

// The base class gets EEnforcement_None whatever value is passed in.
ContactComponent::ContactComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void ContactComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                           bool bFromSave)
{
	static const NHashedString SuppressKey("SuppressDamage", false);
	static const NHashedString SavedKey("bSuppressContactDamage", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	(void)node.ReadKey(SuppressKey, bSuppressContactDamage);
	(void)DoEZLoad(node, SavedKey, bSuppressContactDamage);
}

NHashedString ContactComponent::GetSerialDataTag()
{
	static const NHashedString tag("Contact", false);
	return tag;
}

void ContactComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	// Must stay the same as SavedKey in ApplyDefinitionData, or a saved flag would not be found on
	// loading.
	static const NHashedString SavedKey("bSuppressContactDamage", false);
	DoEZSave(block, SavedKey, bSuppressContactDamage);
}
