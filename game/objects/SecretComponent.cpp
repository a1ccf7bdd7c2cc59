/*
 * Carries one flag through definitions and saves: loading runs the base first and then reads the
 * flag, and saving writes it under the same shared key, so a saved block reads back into the same
 * field.
 */
#include "objects/SecretComponent.h"

namespace
{
const NHashedString& VisibleKey()
{
	static const NHashedString key("bVisible", false);
	return key;
}
} // namespace

const NComponentTableRow SecretComponent::CreationRow{&NComponentTableRow::Handle<SecretComponent>, {"Secret"}};

SecretComponent::SecretComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void SecretComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	(void)DoEZLoad(node, VisibleKey(), bVisible);
}

NHashedString SecretComponent::GetSerialDataTag()
{
	static const NHashedString tag("Secret", false);
	return tag;
}

void SecretComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, VisibleKey(), bVisible);
}
