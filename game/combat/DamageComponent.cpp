#include "combat/DamageComponent.h"

#include <cmath>

#include "components/DamageInstance.h"

const NComponentTableRow DamageComponent::CreationRow{&NComponentTableRow::Handle<DamageComponent>, {"Damage"}};

DamageComponent::DamageComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void DamageComponent::ApplyRules(DamageInstance& hit, EDamageRole role) const
{
	for (uint32_t i = 0; i < Rules.Count; ++i)
	{
		const DamageRule& rule = Rules.Data[i];
		if (!rule.Active || rule.Role != role)
			continue;
		if (rule.Type != gNullStr && (hit.Type == rule.Type) == rule.NotType)
			continue;
		ApplyRule(hit, rule);
	}
}

void DamageComponent::ApplyRule(DamageInstance& hit, const DamageRule& rule)
{
	static const NHashedString DamageField("Damage", false);
	static const NHashedString KnockbackField("Knockback", false);
	static const NHashedString FalloffField("Falloff", false);
	static const NHashedString CanBounceField("CanBounce", false);
	static const NHashedString CanDamageField("CanDamage", false);

	if (rule.Field == CanBounceField || rule.Field == CanDamageField)
	{
		if (rule.Op != EDamageRuleOp_Set)
			return;
		bool& flag = rule.Field == CanBounceField ? hit.CanBounce : hit.CanDamage;
		flag = std::fabs(rule.Value) > 0.0001f;
		return;
	}
	float* value = nullptr;
	if (rule.Field == DamageField)
		value = &hit.Damage;
	else if (rule.Field == KnockbackField)
		value = &hit.Knockback;
	else if (rule.Field == FalloffField)
		value = &hit.Falloff;
	if (value == nullptr)
		return;
	const float c = *value;
	const float v = rule.Value;
	switch (rule.Op)
	{
	case EDamageRuleOp_Set:
		*value = v;
		break;
	case EDamageRuleOp_Add:
		*value = c + v;
		break;
	case EDamageRuleOp_Scale:
		*value = c * v;
		break;
	case EDamageRuleOp_Power:
		*value = static_cast<float>(std::pow(static_cast<double>(c), static_cast<double>(v)));
		break;
	case EDamageRuleOp_Min:
		*value = c < v ? c : v;
		break;
	case EDamageRuleOp_Max:
		*value = c > v ? c : v;
		break;
	case EDamageRuleOp_None:
		break;
	}
}

void DamageComponent::SetRuleActive(NHashedString name, bool active)
{
	for (uint32_t i = 0; i < Rules.Count; ++i)
	{
		if (Rules.Data[i].Name == name)
			Rules.Data[i].Active = active;
	}
}

NHashedString DamageComponent::GetSerialDataTag()
{
	static const NHashedString tag("Damage", false);
	return tag;
}

void DamageComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
