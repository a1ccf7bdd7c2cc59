#include "combat/CombatComponent.h"

const NComponentTableRow CombatComponent::CreationRow{&NComponentTableRow::Handle<CombatComponent>, {"Combat"}};

CombatComponent::CombatComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString CombatComponent::GetSerialDataTag()
{
	static const NHashedString tag("Combat", false);
	return tag;
}

void CombatComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void CombatComponent::SetDefaultTargetEnemy(NHandle target, float priority)
{
	if (target.Get() == nullptr)
		return;
	DefaultTargets[priority].push(target);
}
