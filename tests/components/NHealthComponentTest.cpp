/*
 * Drives NHealthComponent through definition blocks, saves, hits, kills, heals and knockback, and
 * checks both the numbers and the order of the events raised. A DamageInstance carries each hit in
 * and brings the outcome back in bApplied, Damage and bViaWeakPoint. A hit first has to pass the
 * checks on sides, invulnerability and CanDamage, then takes from shield and health, and then runs
 * thresholds, block events and delegates. The events write to ActionLog, which the tests compare
 * as a list and clear between steps. dModifyDamage is shared by all health components, so the
 * fixture empties it around each test.
 */
#include "components/NHealthComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "components/NAllegianceComponent.h"
#include "components/NGUIDComponent.h"
#include "components/NGodModeComponent.h"
#include "core/NEntity.h"
#include "entity/EntityTestSupport.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionResult.h"

using entitytest::ActionLog;
using entitytest::ActionNode;
using entitytest::Node;
using entitytest::RecordingEvent;
using entitytest::With;
using Texts = std::vector<std::string>;

namespace
{
const NUtilVector<NString> kNoTemplates;

// Builds a health block in which each of the five events has a recording action, so the log shows
// which events ran and in what order. The keys are passed on as the block's own values.
NDefFileNode RecordingHealthBlock(std::initializer_list<std::pair<const char*, const char*>> keys)
{
	NDefFileNode block = Node("Health", keys);
	for (const char* event : {"OnDamaged", "OnDepleted", "OnDied", "OnRevived", "OnRefilled"})
		block.AddChild(RecordingEvent(event));
	return block;
}

// The leading "d" in the logged text tells a delegate call from the block event of the same name,
// so one log can show that the block event runs first.
void RecordDamaged(NEntity*, NHandle, float, bool, NHashedString)
{
	ActionLog::Record("dOnDamaged");
}

void RecordDepleted(NEntity*, NHandle, float, bool, NHashedString)
{
	ActionLog::Record("dOnDepleted");
}

void RecordRevived(NEntity*, NHandle)
{
	ActionLog::Record("dOnRevived");
}

void RecordRefilled(NEntity*, NHandle)
{
	ActionLog::Record("dOnRefilled");
}

// Sets up a player-side attacker and an enemy-side victim, a pair for which a plain hit lands.
// Tests that want a refusal change one side, a timer or a flag from there.
class NHealthComponentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The game's damage rules join this list at start-up; the engine's hits pass it empty.
		NHealthComponent::dModifyDamage.Functions.free();
		Health = Victim.AddComponent<NHealthComponent>();
		VictimSide = Victim.AddComponent<NAllegianceComponent>();
		VictimSide->MyAllegiance = NAllegianceComponent::Allegiance_Enemy;
		AttackerSide = Attacker.AddComponent<NAllegianceComponent>();
		AttackerSide->MyAllegiance = NAllegianceComponent::Allegiance_Player;
	}
	// The list is static, so a function left in it would alter the damage in later tests.
	void TearDown() override { NHealthComponent::dModifyDamage.Functions.free(); }

	// A hit from the attacker entity (as instigator and causer) of amount.
	DamageInstance Hit(float amount)
	{
		// Knockback, direction and falloff keep their defaults, so a test that checks a push sets
		// them itself.
		DamageInstance hit;
		hit.Instigator = Attacker.GetHandle();
		hit.Causer = Attacker.GetHandle();
		hit.Target = Victim.GetHandle();
		hit.Damage = amount;
		return hit;
	}

	// Declared before the entities, so it is constructed before them and destroyed after them.
	entitytest::RecordingTables Tables;
	NEntity Victim{EEnforcement_None};
	NEntity Attacker{EEnforcement_None};
	NHealthComponent* Health = nullptr;
	NAllegianceComponent* VictimSide = nullptr;
	NAllegianceComponent* AttackerSide = nullptr;
};

} // namespace

TEST_F(NHealthComponentTest, ANewComponentAndItsSetters)
{
	EXPECT_EQ(Health->Health, 1.0f);
	EXPECT_EQ(Health->MaxHealth, 1.0f);
	EXPECT_EQ(Health->Shield, 0.0f);
	EXPECT_EQ(Health->HurtFlashFreq, 1.0f);
	EXPECT_EQ(Health->MyHurtState, NHealthComponent::HURT_NONE);
	EXPECT_EQ(Health->MyHurtAnim, NHashedString());

	Health->SetShield(-3.0f);
	EXPECT_EQ(Health->Shield, 0.0f);
	// The maximum is raised first because SetHealth clamps to 0..MaxHealth: 10 becomes 4 here, but
	// would stop at 1 under the starting maximum.
	Health->SetMaxHealth(4.0f);
	Health->SetHealth(10.0f);
	EXPECT_EQ(Health->Health, 4.0f);
	Health->SetHealth(-2.0f);
	EXPECT_EQ(Health->Health, 0.0f);
}

TEST_F(NHealthComponentTest, DefinitionKeysSetHealthAndItsMaximum)
{
	struct Case
	{
		const char* max;     // null: absent
		const char* initial; // "Default"; null: absent
		float health;
		float maxHealth;
	};
	// "Max" alone pulls the starting health of 1 down but never up: 5 leaves health at 1, 0.5
	// gives 0.5 and -3 gives -3. A "Default" is clamped to 0..maximum, so 7 under a maximum of 2
	// gives 2, and -1 gives 0.
	const Case cases[] = {
	    {"5", nullptr, 1.0f, 5.0f},  {"5", "3", 3.0f, 5.0f},       {"2", "7", 2.0f, 2.0f},
	    {nullptr, "-1", 0.0f, 1.0f}, {"0.5", nullptr, 0.5f, 0.5f}, {"-3", nullptr, -3.0f, -3.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "Max " << (c.max ? c.max : "-") << ", Default "
		                                << (c.initial ? c.initial : "-"));
		NEntity entity(EEnforcement_None);
		NHealthComponent* health = entity.AddComponent<NHealthComponent>();
		NDefFileNode block = Node("Health");
		if (c.max != nullptr)
			block.SetKeyValue(NHashedString("Max", false), c.max);
		if (c.initial != nullptr)
			block.SetKeyValue(NHashedString("Default", false), c.initial);
		health->ApplyDefinitionData(block, kNoTemplates, false);
		EXPECT_EQ(health->Health, c.health);
		EXPECT_EQ(health->MaxHealth, c.maxHealth);
	}
}

// The shipped enemies give their health as a saved value ("Health" of an "EZNode" child) and no
// maximum: each spawns at full health, so the maximum is that health (a boss's bar falls from full).
// A maximum given beside it, in the same block or an earlier file, stands.
TEST_F(NHealthComponentTest, AHealthGivenWithoutAMaximumIsTheMaximumAtSpawn)
{
	struct Case
	{
		const char* name;
		std::vector<NDefFileNode> files; // applied in order, as a template and then an instance
		float health;
		float maxHealth;
	};
	const NDefFileNode boss = With(Node("Health"), {Node("EZNode", {{"Health", "30"}})});
	// The maximum is raised to a health above it and is not lowered to one below it: 30 over the
	// starting maximum of 1 gives 30, 10 over a template's 6 gives 10, while 0.5 leaves 1 and 3
	// leaves 6.
	const Case cases[] = {
	    {"a boss's 30 alone", {boss}, 30.0f, 30.0f},
	    {"below the maximum of 1", {With(Node("Health"), {Node("EZNode", {{"Health", "0.5"}})})}, 0.5f, 1.0f},
	    {"a saved maximum beside it",
	     {With(Node("Health"), {Node("EZNode", {{"Health", "20"}, {"MaxHealth", "30"}})})},
	     20.0f,
	     30.0f},
	    {"a \"Max\" key beside it",
	     {With(Node("Health", {{"Max", "6"}}), {Node("EZNode", {{"Health", "4"}})})},
	     4.0f,
	     6.0f},
	    {"a template's maximum above it",
	     {Node("Health", {{"Max", "6"}}), With(Node("Health"), {Node("EZNode", {{"Health", "3"}})})},
	     3.0f,
	     6.0f},
	    {"a template's maximum below it",
	     {Node("Health", {{"Max", "6"}}), With(Node("Health"), {Node("EZNode", {{"Health", "10"}})})},
	     10.0f,
	     10.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		NEntity entity(EEnforcement_None);
		NHealthComponent* health = entity.AddComponent<NHealthComponent>();
		for (const NDefFileNode& file : c.files)
			health->ApplyDefinitionData(file, kNoTemplates, false);
		// Called once, after the last file, so the values checked below are those of the whole
		// chain of files.
		health->PostLoad(NHandle(), false);
		EXPECT_EQ(health->Health, c.health) << c.name;
		EXPECT_EQ(health->MaxHealth, c.maxHealth) << c.name;
	}

	// The boss hit down to 20 of 30 and saved keeps its maximum when built again from the save.
	NEntity entity(EEnforcement_None);
	NHealthComponent* health = entity.AddComponent<NHealthComponent>();
	health->ApplyDefinitionData(boss, kNoTemplates, false);
	// Health and maximum now differ, so the save has to carry both; from the definition alone the
	// boss would come back at 30 of 30.
	health->SetHealth(20.0f);
	NDefFileNode saved = Node("Health");
	NUtilVector<NString> strings;
	health->CollateSerialData(saved, strings);
	NEntity again(EEnforcement_None);
	NHealthComponent* restored = again.AddComponent<NHealthComponent>();
	restored->ApplyDefinitionData(boss, kNoTemplates, false);
	// The save goes on after the definition, so its 20 replaces the definition's 30.
	restored->ApplyDefinitionData(saved, strings, true);
	EXPECT_EQ(restored->Health, 20.0f);
	EXPECT_EQ(restored->MaxHealth, 30.0f);
}

TEST_F(NHealthComponentTest, BossKeysAndTheOtherSwitches)
{
	struct Case
	{
		std::initializer_list<std::pair<const char*, const char*>> keys;
		bool boss;
		bool dying;
	};
	// "Boss" turns on the dying state as well unless "BossDying" says otherwise, while "BossDying"
	// alone does not make a boss.
	const Case cases[] = {
	    {{{"Boss", "true"}}, true, true},
	    {{{"Boss", "true"}, {"BossDying", "false"}}, true, false},
	    {{{"BossDying", "true"}}, false, true},
	};
	for (const Case& c : cases)
	{
		NEntity entity(EEnforcement_None);
		NHealthComponent* health = entity.AddComponent<NHealthComponent>();
		health->ApplyDefinitionData(Node("Health", c.keys), kNoTemplates, false);
		EXPECT_EQ(health->bIsBoss, c.boss) << c.keys.begin()->first;
		EXPECT_EQ(health->bWantsBossDying, c.dying) << c.keys.begin()->first;
	}

	// The switches are spelled "yes", "on" and "1" on purpose: each must read as true, just like
	// "true".
	Health->ApplyDefinitionData(Node("Health", {{"HurtAnim", "Ouch"},
	                                            {"HurtAnimLoop", "OuchLoop"},
	                                            {"StunTime", "0.5"},
	                                            {"DyingTime", "2"},
	                                            {"InvTime", "1.25"},
	                                            {"Freeze", "yes"},
	                                            {"WeakPoint", "on"},
	                                            {"Integer", "1"}}),
	                            kNoTemplates, false);
	// The block says "Ouch" and the check "ouch": these names compare equal whatever their case.
	EXPECT_EQ(Health->MyHurtAnim, NHashedString("ouch", false));
	EXPECT_EQ(Health->HurtAnimLoop, NHashedString("OuchLoop", false));
	EXPECT_EQ(Health->MyStunDuration, 0.5f);
	EXPECT_EQ(Health->MyDyingDuration, 2.0f);
	EXPECT_EQ(Health->MyInvDuration, 1.25f);
	EXPECT_TRUE(Health->bFreezeWhenStunned);
	EXPECT_TRUE(Health->bIsWeakPoint);
	EXPECT_TRUE(Health->bInteger);
}

TEST_F(NHealthComponentTest, ThresholdsSortHighestFirstAndAddUpAcrossFiles)
{
	// Builds a threshold holding one action; a null value leaves the "Value" key out, which must
	// read as level 0.
	const auto threshold = [](const char* value, const char* action)
	{
		NDefFileNode block = With(Node("Threshold"), {ActionNode(action)});
		if (value != nullptr)
			block.SetKeyValue(NHashedString("Value", false), value);
		return block;
	};
	Health->ApplyDefinitionData(
	    With(Node("Health"), {threshold("2", "two"), threshold("5", "five"), threshold("3", "three")}), kNoTemplates,
	    false);
	// The second block adds to the first block's three thresholds, giving 3 + 2 = 5. The repeated
	// level 2 is kept as a second entry and not merged.
	Health->ApplyDefinitionData(With(Node("Health"), {threshold("2", "again"), threshold(nullptr, "zero")}),
	                            kNoTemplates, false);
	// The order is checked after PostLoad, when all blocks are in.
	Health->PostLoad(NHandle(), false);
	ASSERT_EQ(Health->Thresholds.Count, 5u);
	const float expected[] = {5.0f, 3.0f, 2.0f, 2.0f, 0.0f};
	for (uint32_t i = 0; i < 5; ++i)
		EXPECT_EQ(Health->Thresholds.Data[i].Value, expected[i]) << i;
	EXPECT_EQ(Health->Thresholds.Data[0].Function.Children.Count, 1u);
	// With a null entry there is nothing to compare, so the comparison reports the two as equal
	// and does not read through the pointer.
	EXPECT_EQ(NHealthComponent::CompareThresholds(nullptr, &Health->Thresholds.Data[0], nullptr), 0);
}

TEST_F(NHealthComponentTest, TheTwentySavedKeysComeBackAndTheRestFromTheDefinition)
{
	NEntity other(EEnforcement_None);
	// A fixed GUID makes the saved killer text predictable: 0x1234 is written as eight hex digits,
	// "00001234".
	other.AddComponent<NGUIDComponent>()->SetGUID(0x1234u);
	// Health, maximum, shield, flash rate, hurt state and hurt animation all differ from a new
	// component's values, so a key that was not saved or not read back would show below.
	Health->Health = 2.5f;
	Health->MaxHealth = 6.0f;
	Health->Shield = 1.5f;
	Health->MyInvDuration = 0.75f;
	Health->MyStunDuration = 0.25f;
	Health->MyDyingDuration = 3.0f;
	Health->RemInvTime = 0.5f;
	Health->RemStunTime = 0.125f;
	Health->bStunned = true;
	Health->bFreezeWhenStunned = true;
	Health->bIsBoss = true;
	Health->bIsWeakPoint = true;
	Health->KnockbackSpeed = -42.0f;
	Health->KnockbackFalloff = 5.0f;
	Health->MyHurtState = NHealthComponent::HURT_DYING;
	Health->HurtFlashFreq = 24.0f;
	Health->NumHurtFrames = 3;
	Health->Killer = other.GetHandle();
	Health->MyHurtAnim = NHashedString("Ouch", false);
	Health->bWantsBossDying = true;
	Health->bInteger = true;
	Health->HurtAnimLoop = NHashedString("Loop", false);

	NDefFileNode saved = Node("Health");
	NUtilVector<NString> strings;
	Health->CollateSerialData(saved, strings);
	const NDefFileNode& values = saved.GetChildByName(NHashedString("EZNode", false));
	// 22 fields are set above; bInteger and HurtAnimLoop are not among the saved ones, which
	// leaves 20.
	EXPECT_EQ(values.KeyValues.Count, 20u);
	EXPECT_STREQ(values.GetKeyValue(NHashedString("Killer", false)).getString(), "00001234")
	    << "a handle is saved as its entity's GUID";

	NEntity loaded(EEnforcement_None);
	NHealthComponent* again = loaded.AddComponent<NHealthComponent>();
	// These two keys contradict the values set on the first component, so the checks can tell a
	// definition value from a saved one.
	const NDefFileNode definition = With(Node("Health", {{"Integer", "false"}, {"HurtAnimLoop", "Defined"}}),
	                                     {With(Node("Threshold", {{"Value", "1"}}), {})});
	again->ApplyDefinitionData(definition, kNoTemplates, false);
	again->PostLoad(NHandle(), true);
	// Applied last, so the saved values win over the definition; the threshold and the two unsaved
	// fields have to survive this step.
	again->ApplyDefinitionData(saved, strings, true);
	EXPECT_EQ(again->Health, 2.5f);
	EXPECT_EQ(again->MaxHealth, 6.0f);
	EXPECT_EQ(again->Shield, 1.5f);
	EXPECT_EQ(again->MyInvDuration, 0.75f);
	EXPECT_EQ(again->MyStunDuration, 0.25f);
	EXPECT_EQ(again->MyDyingDuration, 3.0f);
	EXPECT_EQ(again->RemInvTime, 0.5f);
	EXPECT_EQ(again->RemStunTime, 0.125f);
	EXPECT_TRUE(again->bStunned);
	EXPECT_TRUE(again->bFreezeWhenStunned);
	EXPECT_TRUE(again->bIsBoss);
	EXPECT_TRUE(again->bIsWeakPoint);
	EXPECT_EQ(again->KnockbackSpeed, -42.0f);
	EXPECT_EQ(again->KnockbackFalloff, 5.0f);
	EXPECT_EQ(again->MyHurtState, NHealthComponent::HURT_DYING);
	EXPECT_EQ(again->HurtFlashFreq, 24.0f);
	EXPECT_EQ(again->NumHurtFrames, 3);
	// No entity with that GUID was added to the loaded side, so the check compares handles and
	// does not look at the entity behind them.
	EXPECT_EQ(again->Killer, NSerialComponent::StringToHandle(NString("00001234")));
	EXPECT_EQ(again->MyHurtAnim, NHashedString("Ouch", false));
	EXPECT_TRUE(again->bWantsBossDying);
	EXPECT_FALSE(again->bInteger) << "whole-number mode comes from the definition";
	EXPECT_EQ(again->HurtAnimLoop, NHashedString("Defined", false));
	ASSERT_EQ(again->Thresholds.Count, 1u) << "the thresholds too";
}

TEST_F(NHealthComponentTest, SidesDecideWhoLands)
{
	struct Case
	{
		int32_t attacker; // -1: no allegiance component
		int32_t victim;   // -1: no allegiance component
		bool lands;
	};
	// What counts is whether the attacker's side is an enemy of the victim's. The player can hit a
	// passive entity but a passive entity cannot hit the player, and a missing allegiance
	// component on either end refuses the hit.
	const Case cases[] = {
	    {NAllegianceComponent::Allegiance_Player, NAllegianceComponent::Allegiance_Enemy, true},
	    {NAllegianceComponent::Allegiance_Player, NAllegianceComponent::Allegiance_Passive, true},
	    {NAllegianceComponent::Allegiance_Enemy, NAllegianceComponent::Allegiance_Player, true},
	    {NAllegianceComponent::Allegiance_Passive, NAllegianceComponent::Allegiance_Player, false},
	    {NAllegianceComponent::Allegiance_Player, -1, false},
	    {-1, NAllegianceComponent::Allegiance_Enemy, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "attacker " << c.attacker << ", victim " << c.victim);
		NEntity victim(EEnforcement_None);
		NEntity attacker(EEnforcement_None);
		NHealthComponent* health = victim.AddComponent<NHealthComponent>();
		health->SetMaxHealth(3.0f);
		health->SetHealth(3.0f);
		if (c.victim >= 0)
			victim.AddComponent<NAllegianceComponent>()->MyAllegiance = c.victim;
		if (c.attacker >= 0)
			attacker.AddComponent<NAllegianceComponent>()->MyAllegiance = c.attacker;
		DamageInstance hit;
		hit.Instigator = attacker.GetHandle();
		hit.Causer = attacker.GetHandle();
		hit.Damage = 1.0f;
		health->Damage(hit);
		EXPECT_EQ(hit.bApplied, c.lands);
		EXPECT_EQ(health->Health, c.lands ? 2.0f : 3.0f);
	}

	// A causer on an enemy side lands where the instigator's side does not.
	NEntity passive(EEnforcement_None);
	passive.AddComponent<NAllegianceComponent>()->MyAllegiance = NAllegianceComponent::Allegiance_Passive;
	Health->SetMaxHealth(3.0f);
	Health->SetHealth(3.0f);
	VictimSide->MyAllegiance = NAllegianceComponent::Allegiance_Player;
	DamageInstance hit = Hit(1.0f);
	hit.Instigator = passive.GetHandle();
	// The causer is the victim itself and so on its own side, and the instigator is passive:
	// neither one may hurt the player's side.
	hit.Causer = Victim.GetHandle();
	Health->Damage(hit);
	EXPECT_FALSE(hit.bApplied) << "neither side is an enemy";
	AttackerSide->MyAllegiance = NAllegianceComponent::Allegiance_Enemy;
	hit.Causer = Attacker.GetHandle();
	Health->Damage(hit);
	EXPECT_TRUE(hit.bApplied) << "the causer's side is tested when the instigator's is no enemy";
}

TEST_F(NHealthComponentTest, InvulnerabilityCanDamageAndTheOverrides)
{
	Health->SetMaxHealth(5.0f);
	Health->SetHealth(5.0f);
	Health->MyInvDuration = 0.5f;
	DamageInstance first = Hit(1.0f);
	Health->Damage(first);
	ASSERT_TRUE(first.bApplied);
	// The landed hit starts the timer from MyInvDuration. Nothing ticks in this test, so it still
	// stands at 0.5 when the second hit arrives.
	EXPECT_EQ(Health->RemInvTime, 0.5f);
	DamageInstance second = Hit(1.0f);
	Health->Damage(second);
	EXPECT_FALSE(second.bApplied) << "refused while RemInvTime > 0";
	EXPECT_EQ(Health->Health, 4.0f);

	// Both values are cleared so that the CanDamage flag alone can refuse the next hit.
	Health->RemInvTime = 0.0f;
	Health->MyInvDuration = 0.0f;
	DamageInstance vetoed = Hit(1.0f);
	vetoed.CanDamage = false;
	Health->Damage(vetoed);
	EXPECT_FALSE(vetoed.bApplied);

	// The override has the last word and the amount override replaces the amount.
	Health->dOverrideCanCauseDamage.Functions.push([](NEntity*, NHandle, bool, bool, NHashedString) { return true; });
	Health->dOverrideDamage.Functions.push([](NEntity*, NHandle, float amount, bool, NHashedString)
	                                       { return amount * 2.0f; });
	// The same refused hit is sent again. The first override lets it pass, the second turns 1 into
	// 2, and health falls from 4 to 2.
	Health->Damage(vetoed);
	EXPECT_TRUE(vetoed.bApplied);
	EXPECT_EQ(vetoed.Damage, 2.0f);
	EXPECT_EQ(Health->Health, 2.0f);
}

TEST_F(NHealthComponentTest, ShieldsAndWholeNumbers)
{
	struct Case
	{
		bool integer;
		float health;
		float shield;
		float amount;
		float healthAfter;
		float shieldAfter;
	};
	// The shield takes damage first: a hit of 2 on a shield of 1 leaves 1 for health, so 3 becomes
	// 2. In whole-number mode 0.3 counts as 1 and 2.7 as 2, while zero and negative amounts take
	// nothing. In float mode a negative amount adds: -1 lifts a shield of 1 to 2, and with no
	// shield -4 lifts health from 3 to 7.
	const Case cases[] = {
	    {false, 3.0f, 1.0f, 2.0f, 2.0f, 0.0f},  {false, 3.0f, 5.0f, 2.0f, 3.0f, 3.0f},
	    {true, 3.0f, 0.0f, 0.3f, 2.0f, 0.0f},   {true, 3.0f, 0.0f, 2.7f, 1.0f, 0.0f},
	    {true, 3.0f, 0.0f, 0.0f, 3.0f, 0.0f},   {true, 3.0f, 0.0f, -2.0f, 3.0f, 0.0f},
	    {false, 3.0f, 1.0f, -1.0f, 3.0f, 2.0f}, {false, 3.0f, 0.0f, -4.0f, 7.0f, 0.0f},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << (c.integer ? "whole" : "float") << ", shield " << c.shield << ", hit "
		                                << c.amount);
		ActionLog::Entries.clear();
		NEntity victim(EEnforcement_None);
		NHealthComponent* health = victim.AddComponent<NHealthComponent>();
		victim.AddComponent<NAllegianceComponent>()->MyAllegiance = NAllegianceComponent::Allegiance_Enemy;
		health->ApplyDefinitionData(RecordingHealthBlock({}), kNoTemplates, false);
		// The maximum has to come before the health, which would otherwise be clamped to 1.
		health->SetMaxHealth(3.0f);
		health->SetHealth(c.health);
		health->SetShield(c.shield);
		health->bInteger = c.integer;
		health->MyInvDuration = 0.25f;
		DamageInstance hit = Hit(c.amount);
		health->Damage(hit);
		EXPECT_EQ(health->Health, c.healthAfter);
		EXPECT_EQ(health->Shield, c.shieldAfter);
		EXPECT_TRUE(hit.bApplied) << "even a hit that takes nothing counts";
		EXPECT_EQ(health->RemInvTime, 0.25f);
		EXPECT_EQ(ActionLog::Texts(), Texts{"OnDamaged"});
	}
}

TEST_F(NHealthComponentTest, GodModeSparesHealthButNotTheHitAndAKillGoesThrough)
{
	// The threshold at 5 sits just below full health, so the hit of 3 would cross it if health
	// were lost: the shield takes 1 and 6 would drop to 4.
	Health->ApplyDefinitionData(With(RecordingHealthBlock({{"Max", "6"}, {"Default", "6"}}),
	                                 {With(Node("Threshold", {{"Value", "5"}}), {ActionNode("five")})}),
	                            kNoTemplates, false);
	Health->PostLoad(NHandle(), false);
	Health->MyInvDuration = 0.5f;
	Health->SetShield(1.0f);
	Victim.AddComponent<NGodModeComponent>()->bEnabled = true;
	DamageInstance hit = Hit(3.0f);
	hit.Knockback = 50.0f;
	hit.Direction = NVec3(1.0f, 0.0f, 0.0f);
	Health->Damage(hit);
	EXPECT_TRUE(hit.bApplied);
	EXPECT_EQ(Health->Health, 6.0f);
	EXPECT_EQ(Health->Shield, 1.0f);
	// God mode keeps health and shield whole, yet the rest of the hit still happens: knockback,
	// invulnerability and the damaged event.
	EXPECT_EQ(Health->KnockbackSpeed, 50.0f);
	EXPECT_EQ(Health->RemInvTime, 0.5f);
	EXPECT_EQ(ActionLog::Texts(), Texts{"OnDamaged"}) << "no threshold is crossed";

	ActionLog::Entries.clear();
	// The hit above started the timer, and a kill is refused while it runs.
	Health->RemInvTime = 0.0f;
	DamageInstance kill = Hit(0.0f);
	Health->Kill(kill);
	EXPECT_TRUE(kill.bIsKill);
	// Kill replaces the amount of 0 with what is left to take, 6 health + 1 shield = 7.
	EXPECT_EQ(kill.Damage, 7.0f);
	EXPECT_EQ(Health->Health + Health->Shield, 0.0f);
	// The threshold runs before the damaged event, and the depleted event comes last.
	EXPECT_EQ(ActionLog::Texts(), (Texts{"five", "OnDamaged", "OnDepleted"}));
	EXPECT_EQ(Health->Killer.Get(), &Attacker);

	DamageInstance after = Hit(1.0f);
	Health->Damage(after);
	EXPECT_FALSE(after.bApplied) << "a depleted entity takes no further hits";
}

TEST_F(NHealthComponentTest, AKillNeedsTheHitToPass)
{
	// Kill goes through the same checks as a plain hit, so a running timer or a side that is no
	// enemy leaves the health of 1 alone.
	Health->RemInvTime = 1.0f;
	DamageInstance kill = Hit(0.0f);
	Health->Kill(kill);
	EXPECT_EQ(Health->Health, 1.0f) << "invulnerable";
	Health->RemInvTime = 0.0f;
	AttackerSide->MyAllegiance = NAllegianceComponent::Allegiance_Enemy;
	Health->Kill(kill);
	EXPECT_EQ(Health->Health, 1.0f) << "not an enemy";
}

TEST_F(NHealthComponentTest, ABossTakesHitsOnlyThroughAnAttachedWeakPoint)
{
	Health->SetMaxHealth(5.0f);
	Health->SetHealth(5.0f);
	Health->bIsBoss = true;
	// Lets the weak point be based on the boss further down.
	Victim.AddComponent<NBasingComponent>()->bCanBeParent = true;
	DamageInstance direct = Hit(1.0f);
	Health->Damage(direct);
	EXPECT_FALSE(direct.bApplied);
	EXPECT_EQ(Health->Health, 5.0f);

	// The weak point is an entity of its own, with health, a side that the player may hit, and the
	// attachment and basing parts that link it to the boss.
	NEntity weak(EEnforcement_None);
	NHealthComponent* weakHealth = weak.AddComponent<NHealthComponent>();
	weakHealth->bIsWeakPoint = true;
	weak.AddComponent<NAllegianceComponent>()->MyAllegiance = NAllegianceComponent::Allegiance_Enemy;
	weak.AddComponent<NAttachmentComponent>();
	NBasingComponent* basing = weak.AddComponent<NBasingComponent>();
	basing->bCanBeChild = true;

	DamageInstance loose = Hit(1.0f);
	weakHealth->Damage(loose);
	EXPECT_FALSE(loose.bApplied) << "a weak point attached to nothing drops the hit";
	// With no parent to pass the hit to, resolving gives back the component itself; a null
	// argument is allowed when the caller does not need to know whether the hit was passed on.
	EXPECT_EQ(weakHealth->ResolveHealth(nullptr), weakHealth);

	// Basing also sets the attachment's parent, and ResolveHealth then leads to the boss's health.
	basing->TryBaseOn(Victim.GetHandle());
	ASSERT_EQ(weak.GetComponent<NAttachmentComponent>()->GetParent(), &Victim);
	bool passed = false;
	EXPECT_EQ(weakHealth->ResolveHealth(&passed), Health);
	EXPECT_TRUE(passed);
	DamageInstance through = Hit(1.0f);
	weakHealth->Damage(through);
	// The mark tells this hit from the direct one that the boss refused above, and the boss drops
	// from 5 to 4.
	EXPECT_TRUE(through.bViaWeakPoint);
	EXPECT_TRUE(through.bApplied);
	EXPECT_EQ(Health->Health, 4.0f);
	EXPECT_EQ(weakHealth->Health, 1.0f) << "the weak point itself never loses health";
}

TEST_F(NHealthComponentTest, ThresholdsRunOnTheWayDownInOrder)
{
	const auto threshold = [](const char* value, const char* action) {
		return With(Node("Threshold", {{"Value", value}}), {ActionNode(action)});
	};
	// The levels are given out of order, so the order in the log comes from the sorting and not
	// from the file.
	Health->ApplyDefinitionData(With(Node("Health", {{"Max", "6"}, {"Default", "6"}}),
	                                 {threshold("2", "two"), threshold("5", "five"), threshold("3", "three")}),
	                            kNoTemplates, false);
	Health->PostLoad(NHandle(), false);
	// 6 - 3.5 = 2.5, which passes 5 and 3 in one hit but not 2. The next hit of 0.5 lands exactly
	// on 2, and the levels already passed do not run again.
	DamageInstance first = Hit(3.5f);
	Health->Damage(first);
	EXPECT_EQ(ActionLog::Texts(), (Texts{"five", "three"}));
	ActionLog::Entries.clear();
	DamageInstance second = Hit(0.5f);
	Health->Damage(second);
	EXPECT_EQ(ActionLog::Texts(), Texts{"two"}) << "landing exactly on a level runs it";
	EXPECT_EQ(ActionLog::Entries[0].self, Health->GetHandle().Key) << "threshold functions run for the component";
}

TEST_F(NHealthComponentTest, TheDepletingHitRaisesItsEventsInOrderAndStopsTheBody)
{
	Health->ApplyDefinitionData(RecordingHealthBlock({{"Max", "2"}, {"Default", "2"}}), kNoTemplates, false);
	Health->dOnDamaged.Functions.push(RecordDamaged);
	Health->dOnDepleted.Functions.push(RecordDepleted);
	// A hit of 5 on 2 health depletes it at once, and the damaged pair of events still comes
	// before the depleted pair.
	DamageInstance hit = Hit(5.0f);
	Health->Damage(hit);
	EXPECT_EQ(ActionLog::Texts(), (Texts{"OnDamaged", "dOnDamaged", "OnDepleted", "dOnDepleted"}));
	// Block events run with the entity as self, unlike threshold functions, which run for the
	// component.
	EXPECT_EQ(ActionLog::Entries[0].self, Victim.GetHandle().Key);
	EXPECT_EQ(ActionLog::Entries[0].other, Attacker.GetHandle().Key) << "other is the causer";
	EXPECT_EQ(Health->Killer.Get(), &Attacker);

	// Without a sprite there is no hurt state to end: the entity stays depleted, "OnDied" never comes.
	ActionLog::Entries.clear();
	for (int i = 0; i < 10; ++i)
		Health->Tick_CalcUpdate(1.0f / 60.0f, ETickGroup_GameFixed);
	EXPECT_EQ(Health->MyHurtState, NHealthComponent::HURT_NONE);
	EXPECT_TRUE(ActionLog::Entries.empty());
}

TEST_F(NHealthComponentTest, HealingRevivesRefillsAndStaysWithinTheMaximum)
{
	Health->ApplyDefinitionData(RecordingHealthBlock({}), kNoTemplates, false);
	Health->dOnRevived.Functions.push(RecordRevived);
	Health->dOnRefilled.Functions.push(RecordRefilled);
	Health->MyInvDuration = 0.75f;
	Health->Health = 0.0f;
	// Going from 0 to 1 both revives the entity and reaches the maximum of 1, so this one heal
	// raises both pairs of events, revival first.
	DamageInstance heal;
	heal.Damage = 1.0f;
	heal.Causer = Attacker.GetHandle();
	Health->Heal(heal);
	EXPECT_EQ(ActionLog::Texts(), (Texts{"OnRevived", "dOnRevived", "OnRefilled", "dOnRefilled"}));
	EXPECT_EQ(Health->RemInvTime, 0.75f) << "a revival starts the invulnerability";

	ActionLog::Entries.clear();
	Health->Heal(heal);
	EXPECT_TRUE(ActionLog::Entries.empty()) << "a heal at full health raises nothing";

	Health->SetMaxHealth(5.0f);
	Health->SetHealth(2.0f);
	// Fills health from 2 to the maximum of 5. The entity was not depleted, so the refill events
	// come without a revival.
	Health->ResetHealth(NHandle());
	EXPECT_EQ(Health->Health, 5.0f);
	EXPECT_EQ(ActionLog::Texts(), (Texts{"OnRefilled", "dOnRefilled"}));

	ActionLog::Entries.clear();
	Health->bInteger = true;
	Health->ResetHealth(NHandle());
	EXPECT_EQ(Health->Health, 5.0f) << "the whole-number minimum of 1 is cut by the maximum";
	EXPECT_TRUE(ActionLog::Entries.empty());
	Health->SetHealth(2.0f);
	// 0.3 is raised to 1 in whole-number mode, so 2 becomes 3.
	heal.Damage = 0.3f;
	Health->Heal(heal);
	EXPECT_EQ(Health->Health, 3.0f) << "a whole-number heal gives at least 1";
}

TEST_F(NHealthComponentTest, KnockbackStartsDecaysAndStops)
{
	struct Case
	{
		NVec3 direction;
		float knockback;
		float speed;
	};
	// The speed is the x part of the normalised direction times the size of the push: (-2, 0)
	// pushes no harder than (-1, 0), and a push of -50 along (0.6, 0.8) counts as 50 and gives 30.
	// A vertical or zero direction and a push that is not a number all give 0.
	const Case cases[] = {
	    {NVec3(-1.0f, 0.0f, 0.0f), 100.0f, -100.0f},
	    {NVec3(-2.0f, 0.0f, 0.0f), 100.0f, -100.0f},
	    {NVec3(0.6f, 0.8f, 0.0f), -50.0f, 30.0f},
	    {NVec3(0.0f, 3.0f, 0.0f), 100.0f, 0.0f},
	    {NVec3(), 100.0f, 0.0f},
	    {NVec3(1.0f, 0.0f, 0.0f), std::numeric_limits<float>::quiet_NaN(), 0.0f},
	};
	for (const Case& c : cases)
	{
		NEntity entity(EEnforcement_None);
		NHealthComponent* health = entity.AddComponent<NHealthComponent>();
		DamageInstance hit;
		hit.Knockback = c.knockback;
		hit.Direction = c.direction;
		hit.Falloff = 5.0f;
		health->ApplyKnockback(hit);
		EXPECT_NEAR(health->KnockbackSpeed, c.speed, 1e-4f) << c.direction.x << ", " << c.direction.y;
		// The hit itself is corrected too: -50 and the value that is not a number would both fail
		// this check if they were left in place.
		EXPECT_GE(hit.Knockback, 0.0f);
		EXPECT_EQ(health->KnockbackFalloff, 5.0f);
	}

	DamageInstance strong;
	strong.Knockback = 100.0f;
	strong.Direction = NVec3(-1.0f, 0.0f, 0.0f);
	strong.Falloff = 5.0f;
	Health->ApplyKnockback(strong);
	DamageInstance weak;
	weak.Knockback = 20.0f;
	weak.Direction = NVec3(1.0f, 0.0f, 0.0f);
	weak.Falloff = 2.0f;
	Health->ApplyKnockback(weak);
	EXPECT_EQ(Health->KnockbackSpeed, -100.0f) << "a weaker push leaves the speed";
	EXPECT_EQ(Health->KnockbackFalloff, 2.0f) << "but sets the falloff";

	// Puts back the falloff that the weak push lowered to 2, so each step of 1/60 second
	// multiplies the speed by 1 - 5/60 = 11/12.
	Health->KnockbackFalloff = 5.0f;
	float expected = -100.0f;
	int steps = 0;
	// The limit of 100 steps ends the loop if the speed never reaches zero.
	while (Health->KnockbackSpeed != 0.0f && steps < 100)
	{
		Health->KnockbackUpkeep(1.0f / 60.0f);
		expected *= 1.0f - (1.0f / 60.0f) * 5.0f;
		++steps;
		// Once the speed is below 4 the component sets it to 0, so the plain decay is compared
		// only down to that point.
		if (std::fabs(expected) >= 4.0f)
		{
			EXPECT_NEAR(Health->KnockbackSpeed, expected, 1e-3f) << "step " << steps;
		}
	}
	// 100 x (11/12)^n falls below 4 first at n = 37.
	EXPECT_EQ(steps, 37);

	// The limit of 4 is inclusive and applies to the size of the speed, whatever its direction.
	Health->KnockbackSpeed = 4.0f;
	EXPECT_TRUE(Health->IsBeingKnockedBack());
	Health->KnockbackSpeed = -3.99f;
	EXPECT_FALSE(Health->IsBeingKnockedBack());
}

TEST_F(NHealthComponentTest, OnlyAContactAgainstThePushStopsIt)
{
	struct Case
	{
		float speed;
		NVec3 normal;
		bool stops;
	};
	// A push goes on only when the contact normal points the same way along x. For -30 against
	// (-0.5, 0.5) the product is 15 and the push continues; for 30 against (0, -1) it is 0, which
	// already stops it.
	const Case cases[] = {
	    {30.0f, NVec3(-1.0f, 0.0f, 0.0f), true},   {30.0f, NVec3(1.0f, 0.0f, 0.0f), false},
	    {30.0f, NVec3(0.0f, -1.0f, 0.0f), true},   {-30.0f, NVec3(1.0f, 0.0f, 0.0f), true},
	    {-30.0f, NVec3(-0.5f, 0.5f, 0.0f), false},
	};
	for (const Case& c : cases)
	{
		Health->KnockbackSpeed = c.speed;
		NCollisionResult contact;
		contact.Normal = c.normal;
		Health->ConditionalKillKnockback(contact);
		EXPECT_EQ(Health->KnockbackSpeed, c.stops ? 0.0f : c.speed) << c.speed << " against " << c.normal.x;
	}
	Health->KnockbackSpeed = 30.0f;
	// Stops the push without looking at a contact.
	Health->KillKnockback();
	EXPECT_EQ(Health->KnockbackSpeed, 0.0f);
}
