/*
 * Changes the damage, knockback, falloff and flags of a hit by rules read from a definition.
 * ApplyDefinitionData hands each "Logic" text to ParseRuleLogic, which appends one rule to a
 * shared list; ApplyRules picks the rules that fit the hit and ApplyRule carries them out. Rules
 * run in list order and each works on the result of the one before, so their order in the
 * definition matters. A save holds the names of the inactive rules.
 */
#include "combat/DamageComponent.h"

#include <cmath>

#include "components/DamageInstance.h"

const NComponentTableRow DamageComponent::CreationRow{&NComponentTableRow::Handle<DamageComponent>, {"Damage"}};

DamageComponent::DamageComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

namespace
{
// Loading and saving both take the block and key names from these functions, so the two cannot
// drift apart.
const NHashedString& InactiveRulesBlock()
{
	static const NHashedString name("InactiveRules", false);
	return name;
}
const NHashedString& RuleBlock()
{
	static const NHashedString name("Rule", false);
	return name;
}
const NHashedString& NameKey()
{
	static const NHashedString name("Name", false);
	return name;
}
} // namespace

void DamageComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	static const NHashedString RoleKey("Role", false);
	static const NHashedString TypeKey("Type", false);
	static const NHashedString NotTypeKey("NotType", false);
	static const NHashedString ActiveKey("Active", false);
	static const NHashedString LogicBlock("Logic", false);
	static const NHashedString TextKey("Text", false);

	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	for (NDefFileNodeIterator it = node.IterBegin(RuleBlock()); it; it.Advance())
	{
		const NDefFileNode& block = it.Get();
		// Declared inside the loop so that a block does not inherit a key from the block before
		// it.
		NHashedString role;
		NHashedString name;
		NHashedString type;
		bool notType = false;
		bool active = true;
		(void)block.ReadKey(RoleKey, role);
		(void)block.ReadKey(NameKey(), name);
		(void)block.ReadKey(TypeKey, type);
		// Shares the variable with "Type", so when a block has both keys "NotType" wins.
		if (block.ReadKey(NotTypeKey, type))
			notType = true;
		(void)block.ReadKey(ActiveKey, active);
		// Each text becomes a rule of its own with the block's role, type and name, so
		// SetRuleActive switches them together.
		for (NDefFileNodeIterator logic = block.IterBegin(LogicBlock); logic; logic.Advance())
			ParseRuleLogic(logic.Get().GetKeyValue(TextKey), role, type, notType, active, name);
	}

	// Comes after the rules are parsed, because SetRuleActive finds only rules already in the
	// list.
	const NDefFileNode& inactive = node.GetChildByName(InactiveRulesBlock());
	for (NDefFileNodeIterator it = inactive.IterBegin(RuleBlock()); it; it.Advance())
	{
		NHashedString name;
		(void)it.Get().ReadKey(NameKey(), name);
		SetRuleActive(name, false);
	}
}

void DamageComponent::ParseRuleLogic(const NString& logic, NHashedString role, NHashedString type, bool notType,
                                     bool active, NHashedString name)
{
	static const NHashedString Roles[] = {NHashedString("Instigator", false), NHashedString("Causer", false),
	                                      NHashedString("Target", false)};
	static const NHashedString Ops[] = {NHashedString("Set", false),   NHashedString("Add", false),
	                                    NHashedString("Scale", false), NHashedString("Power", false),
	                                    NHashedString("Min", false),   NHashedString("Max", false)};
	// Shared by every call, so parsing a definition's rules reuses one list.
	static NUtilVector<NString> words;
	words.setNoShrink(true);
	(void)logic.Tokenize(words);
	// The words are operation, field and value, as in "Scale Damage 0.5". A shorter text adds no
	// rule, and words after the third are ignored.
	if (words.Count < 3)
		return;

	DamageRule rule;
	const NHashedString op = words.Data[0].GetHashed();
	// The table must keep the order of EDamageRuleOp, whose values start one higher: "Scale" at
	// index 2 becomes 3. An unknown word leaves Op at its initial value.
	for (int32_t i = 0; i < 6; ++i)
	{
		if (op == Ops[i])
			rule.Op = static_cast<EDamageRuleOp>(i + 1);
	}
	rule.Field = words.Data[1].GetHashed();
	rule.Value = words.Data[2].GetFloat();
	for (int32_t i = 0; i < 3; ++i)
	{
		if (role == Roles[i])
			rule.Role = static_cast<EDamageRole>(i + 1);
	}
	rule.Type = type;
	rule.NotType = notType;
	rule.Name = name;
	rule.Active = active;
	Rules.push(rule);
}

void DamageComponent::ApplyRules(DamageInstance& hit, EDamageRole role) const
{
	for (uint32_t i = 0; i < Rules.Count; ++i)
	{
		const DamageRule& rule = Rules.Data[i];
		if (!rule.Active || rule.Role != role)
			continue;
		// A rule without a type fits every hit. With type Fire, an Ice hit is skipped; with
		// NotType set, the Fire hit is skipped and Ice goes through.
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
		// The number stands for a boolean: 1 switches the flag on and 0 off, with a small
		// tolerance around zero.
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
	// A field name that matches none of the three leaves the hit unchanged.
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
	// Min acts as a ceiling and Max as a floor: "Min Damage 10" turns 25 into 10 and leaves 4
	// alone.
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

// Reaches every rule with the name, since one block can yield several.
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

void DamageComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	for (uint32_t i = 0; i < Rules.Count; ++i)
	{
		if (Rules.Data[i].Active)
			continue;
		NDefFileNode entry;
		entry.Name = RuleBlock();
		entry.SetKeyValue(NameKey(), Rules.Data[i].Name);
		// The outer block is requested only once an inactive rule turns up, so a component whose
		// rules are all active adds nothing to the save.
		block.GetChildForOutput(InactiveRulesBlock()).AddChild(entry);
	}
}
