#include "combat/LootComponent.h"

const NComponentTableRow LootComponent::CreationRow{&NComponentTableRow::Handle<LootComponent>, {"Loot"}};

LootComponent::LootComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void LootComponent::DropLoot(NVec2*, NHashedString*) {}

NHashedString LootComponent::GetSerialDataTag()
{
	static const NHashedString tag("Loot", false);
	return tag;
}

void LootComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
