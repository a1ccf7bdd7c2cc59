/*
 * Carries one number through a save: CollateSerialData writes BaseValue and ApplyDefinitionData
 * reads it back under the same key.
 */
#include "combat/SalableComponent.h"

namespace
{
// Loading and saving share this key, so the two cannot drift apart.
const NHashedString& ValueKey()
{
	static const NHashedString key("BaseValue", false);
	return key;
}
} // namespace

const NComponentTableRow SalableComponent::CreationRow{&NComponentTableRow::Handle<SalableComponent>, {"Salable"}};

SalableComponent::SalableComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void SalableComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                           bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	// Starts from the current value, which stays in place when the node holds no saved one.
	float value = BaseValue;
	if (DoEZLoad(node, ValueKey(), value))
		BaseValue = value;
}

NHashedString SalableComponent::GetSerialDataTag()
{
	static const NHashedString tag("Salable", false);
	return tag;
}

void SalableComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	DoEZSave(block, ValueKey(), BaseValue);
}
