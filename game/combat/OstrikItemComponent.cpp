/*
 * Gives the entity a runtime list of drop names that LootComponent reads and extends; the code
 * here only registers the component and keeps the list out of saves.
 */
#include "combat/OstrikItemComponent.h"

const NComponentTableRow OstrikItemComponent::CreationRow{&NComponentTableRow::Handle<OstrikItemComponent>,
                                                          {"OstrikItem"}};

OstrikItemComponent::OstrikItemComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString OstrikItemComponent::GetSerialDataTag()
{
	static const NHashedString tag("OstrikItem", false);
	return tag;
}

void OstrikItemComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
