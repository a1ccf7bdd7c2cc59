// Damage rules read from "Damage" blocks and applied through a real health component's Damage with
// the game's modifier: roles, type filters, the order of rules, the flags, switching by name and the
// saved inactive names.
#include <gtest/gtest.h>

#include <string>

#include "CombatTestRows.h"
#include "RowsTestSupport.h"
#include "combat/DamageComponent.h"
#include "components/DamageInstance.h"
#include "components/NHealthComponent.h"
#include "entity/NLogicCore.h"
#include "combat/TavrinDamageModifiers.h"

namespace
{

// Builds victims whose "Damage" blocks hold the rules under test and sends real hits through their
// health component. SetUp puts the game's modifier into the health component's static list of
// modifying functions, which is how the rules come to act on a hit, and TearDown empties that list
// again. Deal is the common path: it makes a fresh attacker and victim, fills in a hit, applies it
// and returns it along with the health lost. The later cases look at the rule list itself,
// switched by the "dmgmod" action and carried through a save and a rebuild.
class DamageRulesTest : public RowsFixture
{
protected:
	DamageRulesTest() : RowsFixture(CombatTestRows()) {}

	void SetUp() override
	{
		RowsFixture::SetUp();
		// The list is shared by the whole program, so it is emptied before the push to hold the
		// game's modifier exactly once.
		NHealthComponent::dModifyDamage.Functions.clear();
		NHealthComponent::dModifyDamage.Functions.push(&TavrinDamageModifiers::ModifyDamage);
		Defs.Add("Attacker.ndd", "<Allegiance Name=\"Player\"/>");
	}
	void TearDown() override
	{
		NHealthComponent::dModifyDamage.Functions.clear();
		RowsFixture::TearDown();
	}

	// A victim of 100 health on the enemy side, without invulnerability, carrying the rules.
	static std::string Victim(const std::string& rules)
	{
		// Health starts at 100, and Deal subtracts what is left from the same 100 to get the loss;
		// a change to one must be made in both.
		return "<Allegiance Name=\"Enemy\"/><Health Max=\"100\" Default=\"100\" InvTime=\"0\"/><Damage>" + rules +
		       "</Damage>";
	}
	static std::string Rule(const char* role, const std::string& logic, const std::string& keys = "")
	{
		// The keys are pasted straight after the role's closing quote, so a caller has to begin
		// them with a space, as in " Type=".
		return std::string("<Rule Role=\"") + role + "\"" + keys + "><Logic Text=\"" + logic + "\"/></Rule>";
	}

	// Deals a hit of damage and type from a fresh attacker to a fresh victim of the rules; the hit as
	// the health component left it, and the health the victim lost.
	DamageInstance Deal(const std::string& rules, float damage, const char* type = "Slash", float* lost = nullptr)
	{
		// Each case its own file: the definition manager keeps a file once read.
		const std::string file = "Victim" + std::to_string(++Files) + ".ndd";
		Defs.Add(file, Victim(rules));
		NEntity* attacker = Build("Attacker.ndd");
		NEntity* victim = Build(file);
		DamageInstance hit;
		if (attacker == nullptr || victim == nullptr)
		{
			// The ASSERT macros cannot be used in a function that returns a value, so the failure
			// is recorded and an undealt hit returned. The lost health is then not written.
			ADD_FAILURE() << "the fixtures were not built";
			return hit;
		}
		NHealthComponent* health = victim->GetComponent<NHealthComponent>();
		hit.Instigator = ::GetHandle(attacker);
		hit.Causer = ::GetHandle(attacker);
		hit.Target = ::GetHandle(victim);
		hit.Damage = damage;
		hit.Type = NHashedString(type);
		// A knockback of 50 lies below the 200 of the Max rule, so that rule has something to
		// raise.
		hit.Knockback = 50.0f;
		hit.Falloff = 1.0f;
		hit.Direction = NVec3(1.0f, 0.0f, 0.0f);
		// The hit is changed in place: the callers read its knockback, its flags and bApplied
		// afterwards.
		health->Damage(hit);
		if (lost != nullptr)
			*lost = 100.0f - health->Health;
		// The health is read above this line because it belongs to the victim and goes with it.
		NEntityFactory::DestroyEntity(victim);
		NEntityFactory::DestroyEntity(attacker);
		return hit;
	}

	int Files = 0;
};

TEST_F(DamageRulesTest, RulesReshapeARealHitByRoleTypeAndOrder)
{
	struct Case
	{
		const char* Name;
		std::string Rules;
		float Damage;
		const char* Type;
		float Lost;
	};
	const std::string halveFire = Rule("Target", "Scale Damage 0.5", " Type=\"Fire\"");
	const std::string halveAllButFire = Rule("Target", "Scale Damage 0.5", " NotType=\"Fire\"");
	// Rules act one after another on the running damage, so their order shows in the result: 3 x 2
	// + 1 is 7, while (3 + 1) x 2 is 8. Min keeps the smaller of value and operand, which makes 4
	// against 1 a cap at 1, and Power raises 3 to 3 x 3 = 9. Where a rule must not apply, the full
	// damage is lost.
	const Case cases[] = {
	    {"fire halved", halveFire, 4.0f, "Fire", 2.0f},
	    {"another type untouched", halveFire, 4.0f, "Ice", 4.0f},
	    {"NotType spares fire", halveAllButFire, 4.0f, "Fire", 4.0f},
	    {"NotType halves the rest", halveAllButFire, 4.0f, "Ice", 2.0f},
	    {"a Type of NULL filters nothing", Rule("Target", "Scale Damage 0.5", " Type=\"NULL\""), 4.0f, "Ice", 2.0f},
	    {"x 2 then + 1", Rule("Target", "Scale Damage 2") + Rule("Target", "Add Damage 1"), 3.0f, "Slash", 7.0f},
	    {"+ 1 then x 2", Rule("Target", "Add Damage 1") + Rule("Target", "Scale Damage 2"), 3.0f, "Slash", 8.0f},
	    {"two Logic lines of one Rule",
	     "<Rule Role=\"Target\"><Logic Text=\"Scale Damage 2\"/>"
	     "<Logic Text=\"Add Damage 1\"/></Rule>",
	     3.0f, "Slash", 7.0f},
	    {"Min 1 caps", Rule("Target", "Min Damage 1"), 4.0f, "Slash", 1.0f},
	    {"words in any case", Rule("target", "scale damage 2"), 3.0f, "Slash", 6.0f},
	    {"a negative operand", Rule("Target", "Add Damage -1"), 3.0f, "Slash", 2.0f},
	    {"Power", Rule("Target", "Power Damage 2"), 3.0f, "Slash", 9.0f},
	    {"the attacker's role is not the target's", Rule("Instigator", "Scale Damage 3"), 2.0f, "Slash", 2.0f},
	    {"a rule without a role never applies", "<Rule><Logic Text=\"Set Damage 50\"/></Rule>", 2.0f, "Slash", 2.0f},
	    {"a bad role never applies", Rule("Bystander", "Set Damage 50"), 2.0f, "Slash", 2.0f},
	    {"two words add nothing", Rule("Target", "Scale Damage"), 2.0f, "Slash", 2.0f},
	    {"Set CanDamage 0 lands nothing", Rule("Target", "Set CanDamage 0"), 2.0f, "Slash", 0.0f},
	    {"an unknown field changes nothing", Rule("Target", "Set Armour 0"), 2.0f, "Slash", 2.0f},
	};
	for (const Case& c : cases)
	{
		// No case expects -1, so a hit that was not dealt cannot pass for a result.
		float lost = -1.0f;
		Deal(c.Rules, c.Damage, c.Type, &lost);
		EXPECT_FLOAT_EQ(lost, c.Lost) << c.Name;
	}
}

TEST_F(DamageRulesTest, KnockbackAndTheFlags)
{
	// Max keeps the larger of the two, here 200 over the hit's own 50, so it works as a lower
	// bound.
	DamageInstance hit = Deal(Rule("Target", "Max Knockback 200"), 1.0f);
	EXPECT_FLOAT_EQ(hit.Knockback, 200.0f) << "Max raises the knockback to at least 200";
	EXPECT_TRUE(hit.bApplied);

	hit = Deal(Rule("Target", "Set CanDamage 0"), 1.0f);
	EXPECT_FALSE(hit.bApplied) << "refused by CanBeDamagedBy";
	EXPECT_FALSE(hit.CanDamage);

	// The second rule would bring the flag back if Add worked on flags, so the flag staying false
	// shows that it does not.
	hit = Deal(Rule("Target", "Set CanBounce 0") + Rule("Target", "Add CanBounce 1"), 1.0f);
	EXPECT_FALSE(hit.CanBounce) << "only Set changes a flag";
	EXPECT_TRUE(hit.bApplied);

	// The two logic lines have one and two words; a rule needs an operation, a field and an
	// operand.
	Defs.Add("Counted.ndd", Victim(Rule("Target", "Scale") + Rule("Target", "Set CanBounce")));
	NEntity* counted = Build("Counted.ndd");
	ASSERT_NE(counted, nullptr);
	EXPECT_EQ(counted->GetComponent<DamageComponent>()->Rules.Count, 0u) << "fewer than three words: no rule";
	NEntityFactory::DestroyEntity(counted);
}

TEST_F(DamageRulesTest, NamesSwitchRulesAndOnlyTheFirstInactiveBlockCounts)
{
	// The rules keep the order they are written in, which fixes the indices used below: 0 is
	// Armour, 1 and 2 have no name, 3 is Spikes.
	Defs.Add("Armoured.ndd",
	         Victim(Rule("Target", "Scale Damage 0.5", " Name=\"Armour\"") + Rule("Target", "Add Damage 1") +
	                Rule("Target", "Add Damage 2") + Rule("Target", "Add Damage 10", " Name=\"Spikes\"") +
	                "<InactiveRules><Rule Name=\"Spikes\"/></InactiveRules>"
	                "<InactiveRules><Rule Name=\"Armour\"/></InactiveRules>"));
	NEntity* armoured = Build("Armoured.ndd");
	ASSERT_NE(armoured, nullptr);
	const DamageComponent* rules = armoured->GetComponent<DamageComponent>();
	ASSERT_EQ(rules->Rules.Count, 4u);
	EXPECT_TRUE(rules->Rules.Data[0].Active) << "the second InactiveRules block is not read";
	EXPECT_FALSE(rules->Rules.Data[3].Active);
	EXPECT_EQ(rules->Rules.Data[1].Name, gNullStr) << "an unnamed rule carries the null name";

	// The word NULL matches the null name that both unnamed rules carry, so one action switches
	// the two together.
	NLogicCore::Action(NString("dmgmod Self NULL false"), armoured->GetHandle(), NHandle());
	EXPECT_FALSE(rules->Rules.Data[1].Active) << "\"NULL\" switches every unnamed rule";
	EXPECT_FALSE(rules->Rules.Data[2].Active);
	EXPECT_TRUE(rules->Rules.Data[0].Active) << "a named rule stays";
	NLogicCore::Action(NString("dmgmod Self Nobody false"), armoured->GetHandle(), NHandle());
	EXPECT_TRUE(rules->Rules.Data[0].Active) << "a name no rule has changes nothing";
	NEntityFactory::DestroyEntity(armoured);
}

TEST_F(DamageRulesTest, ARuleSwitchedOnByScriptIsInactiveAgainAfterAReload)
{
	// The GUID ties the rebuilt boss to its saved state. One rule starts inactive and one active,
	// and the script then swaps them, so the reload has to deal with a change in each direction.
	Defs.Add("Boss.ndd", "<GUID GUID=\"00005151\"/>" +
	                         Victim(Rule("Target", "Set CanDamage 0", " Name=\"Shell\" Active=\"false\"") +
	                                Rule("Target", "Scale Damage 2", " Name=\"Rage\"")));
	NEntity* boss = Build("Boss.ndd");
	ASSERT_NE(boss, nullptr);
	DamageComponent* rules = boss->GetComponent<DamageComponent>();
	EXPECT_FALSE(rules->Rules.Data[0].Active) << "inactive by definition";
	NLogicCore::Action(NString("dmgmod Self Shell true"), boss->GetHandle(), NHandle());
	NLogicCore::Action(NString("dmgmod Self Rage false"), boss->GetHandle(), NHandle());
	EXPECT_TRUE(rules->Rules.Data[0].Active);

	NDefFileNode saved;
	NUtilVector<NString> strings;
	// Saving into a block of its own shows what is written, apart from what the rebuild makes of
	// it.
	rules->CollateSerialData(saved, strings);
	const NDefFileNode& inactive = saved.GetChildByName(NHashedString("InactiveRules"));
	ASSERT_EQ(inactive.Children.Count, 1u) << "only the inactive names are saved";
	EXPECT_EQ(inactive.Children.Data[0].GetKeyValue(NHashedString("Name")).GetHashed(), NHashedString("Rage"));

	NEntityFactory::DestroyEntity(boss);
	boss = Build("Boss.ndd");
	ASSERT_NE(boss, nullptr);
	rules = boss->GetComponent<DamageComponent>();
	ASSERT_EQ(rules->Rules.Count, 2u) << "the saved block adds no rules";
	// The save lists inactive names alone, so nothing records that Shell was switched on: the
	// definition makes it inactive again, and the saved list adds Rage.
	EXPECT_FALSE(rules->Rules.Data[0].Active) << "the definition's inactive rule is inactive again";
	EXPECT_FALSE(rules->Rules.Data[1].Active) << "the saved inactive name";
	NEntityFactory::DestroyEntity(boss);
}

} // namespace
