#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

struct DamageInstance;

// The part an entity plays in a hit: the one it is credited to, the thing that delivered it, the one
// hit. The values are the instance's handles in order.
enum EDamageRole : int32_t
{
	EDamageRole_None = 0,
	EDamageRole_Instigator = 1,
	EDamageRole_Causer = 2,
	EDamageRole_Target = 3,
};

// What a rule does to its field: the operand replaces, adds to, scales, raises, caps or floors it.
enum EDamageRuleOp : int32_t
{
	EDamageRuleOp_None = 0,
	EDamageRuleOp_Set = 1,
	EDamageRuleOp_Add = 2,
	EDamageRuleOp_Scale = 3,
	EDamageRuleOp_Power = 4,
	EDamageRuleOp_Min = 5,
	EDamageRuleOp_Max = 6,
};

// One operation on one field of a hit, for one role, optionally for one damage type.
struct DamageRule
{
	EDamageRole Role = EDamageRole_None;
	EDamageRuleOp Op = EDamageRuleOp_None;
	// "Damage", "Knockback", "Falloff", "CanBounce" or "CanDamage"; any other name changes nothing.
	NHashedString Field;
	// The null name admits every type; otherwise the hit's type must equal it (or, with NotType,
	// differ from it).
	NHashedString Type;
	bool NotType = false;
	float Value = 0.0f;
	// The name "dmgmod" switches the rule by; several rules may share one.
	NHashedString Name;
	bool Active = true;
};

// An entity's damage rules: how a hit it takes part in changes, by its role in the hit. The game's
// damage modifier applies them to every hit. A "Damage" block lists "Rule" blocks (Role, Name, Type or
// NotType, Active) each with "Logic" lines of three words, "<Op> <Field> <Value>", one rule per line;
// its first "InactiveRules" block names rules switched off. Only the names of inactive rules are saved.
class DamageComponent : public NSerialComponent
{
	NRTTI_DECLARE(DamageComponent, NSerialComponent)

public:
	explicit DamageComponent(EEnforcement);
	~DamageComponent() override = default;

	// Events, then the rules of every "Rule" block in file order, then the names of the first
	// "InactiveRules" block switched off. Reads saved blocks too (they hold only the latter).
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// Appends one rule from a "Logic" text of at least three words (operation, field, value; more are
	// ignored); a shorter text adds nothing. role is "Instigator", "Causer" or "Target" (else 0).
	void ParseRuleLogic(const NString& logic, NHashedString role, NHashedString type, bool notType, bool active,
	                    NHashedString name);

	// Applies, in list order, every active rule of this role whose type filter admits the hit's type,
	// each on the values the rules before it left.
	void ApplyRules(DamageInstance& hit, EDamageRole role) const;
	// One rule: Damage, Knockback and Falloff become the operation's result; CanBounce and CanDamage
	// take "Set" only (true when the operand's magnitude exceeds 0.0001).
	static void ApplyRule(DamageInstance& hit, const DamageRule& rule);
	// Sets Active of every rule named name; no match changes nothing.
	void SetRuleActive(NHashedString name, bool active);

	// Test-only: appends a rule, as the definition's rule blocks will.
	void AddRuleForTest(const DamageRule& rule) { Rules.push(rule); }

	// "Damage".
	NHashedString GetSerialDataTag() override;
	// One "InactiveRules" › "Rule" with "Name" per inactive rule, in list order.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The rules in the order they apply.
	NUtilVector<DamageRule> Rules;

	// The definition tag "Damage".
	static const NComponentTableRow CreationRow;
};
