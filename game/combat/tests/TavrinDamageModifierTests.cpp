// The game's damage modifier: the damage rules of a hit's instigator, causer and target, in that
// order, as the engine's health component applies every hit.
#include <gtest/gtest.h>

#include "CombatTestRows.h"
#include "RowsTestSupport.h"
#include "combat/DamageComponent.h"
#include "combat/TavrinDamageModifiers.h"
#include "components/DamageInstance.h"
#include "components/NHealthComponent.h"
#include "entity/NLogicCore.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"

namespace
{

// Makes a rule directly, without definition text. The value is a float even for a flag such as
// CanDamage, where Set with 0 turns it off. The default name is for rules that no "dmgmod" line in
// these tests addresses.
DamageRule Rule(EDamageRole role, EDamageRuleOp op, const char* field, float value, const char* name = "NULL")
{
	DamageRule rule;
	rule.Role = role;
	rule.Op = op;
	rule.Field = NHashedString(field);
	rule.Value = value;
	rule.Name = NHashedString(name);
	return rule;
}

// The modifier alone in the health component's list, as the game's start-up leaves it.
class DamageModifier : public RowsFixture
{
protected:
	DamageModifier() : RowsFixture(CombatTestRows()) {}

	void SetUp() override
	{
		RowsFixture::SetUp();
		// The list is static and shared, so it is emptied before the modifier goes in; a second
		// modifier in it would change the totals of hits sent through Damage(). Tests that call
		// ModifyDamage directly do not pass through this list.
		NHealthComponent::dModifyDamage.Functions.clear();
		NHealthComponent::dModifyDamage.Functions.push(&TavrinDamageModifiers::ModifyDamage);
	}
	void TearDown() override
	{
		// The list outlives the fixture, so the modifier is taken out again before another test
		// can run with it.
		NHealthComponent::dModifyDamage.Functions.clear();
		RowsFixture::TearDown();
	}
	// A null party gives an empty handle. CanBounce and CanDamage are not set here, so they keep
	// the values a new DamageInstance has, which the first test expects to be true.
	DamageInstance Hit(NEntity* instigator, NEntity* causer, NEntity* target, float damage = 4.0f)
	{
		DamageInstance hit;
		hit.Instigator = GetHandle(instigator);
		hit.Causer = GetHandle(causer);
		hit.Target = GetHandle(target);
		hit.Damage = damage;
		hit.Knockback = 100.0f;
		hit.Falloff = 0.5f;
		return hit;
	}

	// The three parties start without components. Googletest makes a new fixture object for each
	// test, so rules added to them do not carry over.
	NEntity Attacker{EEnforcement_None};
	NEntity Weapon{EEnforcement_None};
	NEntity Victim{EEnforcement_None};
};

} // namespace

TEST_F(DamageModifier, PartiesWithoutRulesLeaveTheHitAsItWasBuilt)
{
	DamageInstance hit = Hit(&Attacker, &Weapon, &Victim);
	TavrinDamageModifiers::ModifyDamage(hit);
	EXPECT_FLOAT_EQ(hit.Damage, 4.0f);
	EXPECT_FLOAT_EQ(hit.Knockback, 100.0f);
	EXPECT_FLOAT_EQ(hit.Falloff, 0.5f);
	EXPECT_TRUE(hit.CanBounce);
	EXPECT_TRUE(hit.CanDamage);
	DamageInstance empty = Hit(nullptr, nullptr, nullptr);
	TavrinDamageModifiers::ModifyDamage(empty);
	EXPECT_FLOAT_EQ(empty.Damage, 4.0f) << "empty handles are skipped";
}

TEST_F(DamageModifier, TheThreePartiesApplyTheirRoleInOrderAndTheTargetHasTheLastWord)
{
	struct Case
	{
		const char* Name;
		DamageRule InstigatorRule;
		DamageRule TargetRule;
		float Expected;
	};
	// From 4 damage, the first case gives 4 x 2 x 0.5 = 4. The second gives 14 and then 0; with
	// the target first it would end at 10. In the third each party holds a rule for the role it
	// does not play, so 4 stays 4.
	const Case cases[] = {
	    {"doubled then halved", Rule(EDamageRole_Instigator, EDamageRuleOp_Scale, "Damage", 2.0f),
	     Rule(EDamageRole_Target, EDamageRuleOp_Scale, "Damage", 0.5f), 4.0f},
	    {"the target's Set 0 wins", Rule(EDamageRole_Instigator, EDamageRuleOp_Add, "Damage", 10.0f),
	     Rule(EDamageRole_Target, EDamageRuleOp_Set, "Damage", 0.0f), 0.0f},
	    {"a rule of another role is not applied", Rule(EDamageRole_Target, EDamageRuleOp_Scale, "Damage", 3.0f),
	     Rule(EDamageRole_Instigator, EDamageRuleOp_Scale, "Damage", 5.0f), 4.0f},
	};
	for (const Case& c : cases)
	{
		// New entities for each case keep the rules of earlier cases from piling up. Weapon has no
		// rules, so the causer's turn changes nothing.
		NEntity attacker(EEnforcement_None);
		NEntity victim(EEnforcement_None);
		attacker.AddComponent<DamageComponent>()->AddRuleForTest(c.InstigatorRule);
		victim.AddComponent<DamageComponent>()->AddRuleForTest(c.TargetRule);
		DamageInstance hit = Hit(&attacker, &Weapon, &victim);
		TavrinDamageModifiers::ModifyDamage(hit);
		EXPECT_FLOAT_EQ(hit.Damage, c.Expected) << c.Name;
	}
}

TEST_F(DamageModifier, AnInstigatorThatIsAlsoTheCauserAppliesInstigatorThenCauserRulesOnce)
{
	DamageComponent* rules = Attacker.AddComponent<DamageComponent>();
	// The causer rule is added first on purpose: the result must follow the order of the roles,
	// not the order in which the rules were added.
	rules->AddRuleForTest(Rule(EDamageRole_Causer, EDamageRuleOp_Scale, "Damage", 10.0f));
	rules->AddRuleForTest(Rule(EDamageRole_Instigator, EDamageRuleOp_Add, "Damage", 1.0f));
	DamageInstance hit = Hit(&Attacker, &Attacker, &Victim, 2.0f);
	TavrinDamageModifiers::ModifyDamage(hit);
	EXPECT_FLOAT_EQ(hit.Damage, 30.0f) << "(2 + 1) x 10, not 2 x 10 + 1";
}

TEST_F(DamageModifier, ACauserNamedByItsCollisionPrimitiveOrAComponentFindsItsRules)
{
	Defs.Add("Arrow.ndd", "<Spatial/><Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\">"
	                      "<Extents><Vector X=\"4\" Y=\"2\"/></Extents></Primitive></Collision>");
	NEntity* arrow = Build("Arrow.ndd");
	ASSERT_NE(arrow, nullptr);
	// Max raises the knockback only when it is lower: the hit starts at 100, so 200 shows that the
	// rule was found.
	arrow->AddComponent<DamageComponent>()->AddRuleForTest(
	    Rule(EDamageRole_Causer, EDamageRuleOp_Max, "Knockback", 200.0f));
	// The map yields a pointer to its entry, so both the entry and the primitive it holds are
	// checked before use.
	NCollisionInterface** body = arrow->GetComponent<NCollisionComponent>()->NamedPrimitives(NHashedString("Body"));
	ASSERT_TRUE(body != nullptr && *body != nullptr);

	DamageInstance hit = Hit(&Attacker, nullptr, &Victim);
	hit.Causer = (*body)->GetHandle();
	TavrinDamageModifiers::ModifyDamage(hit);
	EXPECT_FLOAT_EQ(hit.Knockback, 200.0f) << "through the primitive's collision owner";
	// The hit is built anew because the first pass already raised its knockback to 200, and the
	// second check would then pass without any rule being applied.
	hit = Hit(&Attacker, nullptr, &Victim);
	hit.Causer = arrow->GetComponent<NCollisionComponent>()->GetHandle();
	TavrinDamageModifiers::ModifyDamage(hit);
	EXPECT_FLOAT_EQ(hit.Knockback, 200.0f) << "through a sibling component";
	NEntityFactory::DestroyEntity(arrow);
}

TEST_F(DamageModifier, ARuleSwitchedOffByDmgModIsSkippedUntilSwitchedOn)
{
	DamageComponent* armour = Victim.AddComponent<DamageComponent>();
	DamageRule halve = Rule(EDamageRole_Target, EDamageRuleOp_Scale, "Damage", 0.5f, "Armour");
	armour->AddRuleForTest(halve);
	// This name differs from the first rule's only in case. One "dmgmod" line must switch both,
	// which the damage shows for the first rule and CanDamage for the second.
	DamageRule immune = Rule(EDamageRole_Target, EDamageRuleOp_Set, "CanDamage", 0.0f, "armour");
	armour->AddRuleForTest(immune);

	// Without a true or false at the end the line leaves the rules on, so 4 x 0.5 = 2.
	NLogicCore::Action(NString("dmgmod Self Armour"), Victim.GetHandle(), NHandle());
	DamageInstance hit = Hit(&Attacker, &Weapon, &Victim);
	TavrinDamageModifiers::ModifyDamage(hit);
	EXPECT_FLOAT_EQ(hit.Damage, 2.0f) << "two arguments change nothing";
	EXPECT_FALSE(hit.CanDamage);

	NLogicCore::Action(NString("dmgmod Self ARMOUR false"), Victim.GetHandle(), NHandle());
	// Switching a rule off does not undo a hit it has already changed, so each step starts from a
	// new hit of 4.
	hit = Hit(&Attacker, &Weapon, &Victim);
	TavrinDamageModifiers::ModifyDamage(hit);
	EXPECT_FLOAT_EQ(hit.Damage, 4.0f) << "every rule of the name is off";
	EXPECT_TRUE(hit.CanDamage);

	NLogicCore::Action(NString("dmgmod Self Armour true"), Victim.GetHandle(), NHandle());
	hit = Hit(&Attacker, &Weapon, &Victim);
	TavrinDamageModifiers::ModifyDamage(hit);
	EXPECT_FLOAT_EQ(hit.Damage, 2.0f) << "on again";
}

TEST_F(DamageModifier, AHitPassedOnToAnAttachmentParentIsModifiedTwice)
{
	NEntity boss(EEnforcement_None);
	NHealthComponent* bossHealth = boss.AddComponent<NHealthComponent>();
	// Well above the 12 damage that the hit ends with.
	bossHealth->Health = 100.0f;
	NEntity weakPoint(EEnforcement_None);
	NHealthComponent* weakHealth = weakPoint.AddComponent<NHealthComponent>();
	// The weak point needs three things for the hit to travel on: this flag, an attachment
	// component, and a basing component whose Base is the boss.
	weakHealth->bIsWeakPoint = true;
	weakPoint.AddComponent<NAttachmentComponent>();
	weakPoint.AddComponent<NBasingComponent>()->Base = &boss;
	Attacker.AddComponent<DamageComponent>()->AddRuleForTest(
	    Rule(EDamageRole_Instigator, EDamageRuleOp_Scale, "Damage", 2.0f));

	DamageInstance hit = Hit(&Attacker, &Weapon, &weakPoint, 3.0f);
	// This goes through the health component, and so through the list filled in SetUp. The hit is
	// changed in place: 3 becomes 6 at the weak point and 12 at the boss.
	weakHealth->Damage(hit);
	EXPECT_FLOAT_EQ(hit.Damage, 12.0f) << "doubled at the weak point, doubled again at the boss";
	EXPECT_TRUE(hit.bViaWeakPoint);
	// The link is cut while both entities still exist; they are locals and are destroyed when the
	// test ends.
	weakPoint.GetComponent<NBasingComponent>()->Base = nullptr;
}
