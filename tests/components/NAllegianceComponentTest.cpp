/*
 * Checks how two side numbers decide enemy or friend, with missing components and numbers outside
 * the table included, and how a side is read from a definition, saved and loaded back. The tests
 * put components on local entities through Side, then call the static comparisons or the
 * definition functions directly, so no state passes from one test to the next. The last test
 * covers the starting values of a damage record.
 */
#include "components/NAllegianceComponent.h"

#include <gtest/gtest.h>

#include "components/DamageInstance.h"
#include "core/NEntity.h"
#include "entity/EntityTestSupport.h"

namespace
{
// Writes the number straight into the field without a name lookup, so numbers that no name stands
// for, such as 7 or -1, can be set too.
NAllegianceComponent* Side(NEntity& entity, int32_t value)
{
	NAllegianceComponent* side = entity.AddComponent<NAllegianceComponent>();
	side->MyAllegiance = value;
	return side;
}
} // namespace

TEST(NAllegianceComponentTest, EnemyTableAndItsNegation)
{
	// Rows: own side 0 none … 4 passive; columns: other's side.
	const bool enemy[5][5] = {
	    {false, true, true, true, true}, {true, false, true, true, false}, {true, true, false, true, false},
	    {true, true, true, false, true}, {true, true, false, true, false},
	};
	NEntity a(EEnforcement_None);
	NEntity b(EEnforcement_None);
	NAllegianceComponent* own = Side(a, 0);
	NAllegianceComponent* other = Side(b, 0);
	// The two components are reused and only their numbers change, so all 25 pairs are answered
	// from the current fields. Friendly must be the exact opposite of enemy; there is no neutral
	// answer.
	for (int32_t row = 0; row < 5; ++row)
	{
		for (int32_t column = 0; column < 5; ++column)
		{
			own->MyAllegiance = row;
			other->MyAllegiance = column;
			EXPECT_EQ(NAllegianceComponent::IsEnemy(own, other), enemy[row][column]) << row << " sees " << column;
			EXPECT_EQ(NAllegianceComponent::IsFriendly(own, other), !enemy[row][column]) << row << " sees " << column;
		}
	}
	// Argument order matters for just this pair: row 4, column 1 is true, while row 1, column 4 is
	// false. The rest of the table is symmetric.
	own->MyAllegiance = 4;
	other->MyAllegiance = 1;
	EXPECT_TRUE(NAllegianceComponent::IsEnemy(own, other)) << "a passive entity may be hurt by the player";
	EXPECT_FALSE(NAllegianceComponent::IsEnemy(other, own)) << "but it cannot hurt the player";
}

TEST(NAllegianceComponentTest, NullSidesAndValuesOutsideTheTable)
{
	NEntity a(EEnforcement_None);
	NEntity b(EEnforcement_None);
	NAllegianceComponent* own = Side(a, 2);
	NAllegianceComponent* other = Side(b, 1);
	// Sides 2 and 1 would be enemies if both were present, so the false answers here come from the
	// null alone.
	EXPECT_FALSE(NAllegianceComponent::IsEnemy(own, nullptr));
	EXPECT_FALSE(NAllegianceComponent::IsEnemy(nullptr, other));
	EXPECT_FALSE(NAllegianceComponent::IsEnemy(nullptr, nullptr));
	EXPECT_TRUE(NAllegianceComponent::IsFriendly(own, nullptr));
	EXPECT_TRUE(NAllegianceComponent::IsFriendly(nullptr, other));
	EXPECT_TRUE(NAllegianceComponent::IsFriendly(nullptr, nullptr));

	struct Case
	{
		int32_t own;
		int32_t other;
		bool enemies;
	};
	// With a number outside 0 to 4 the expected answer is plain inequality: 7 against 7 is no
	// enemy, 7 against 2 is one.
	for (const Case& c :
	     {Case{7, 7, false}, Case{-1, -1, false}, Case{7, 2, true}, Case{1, 9, true}, Case{1000, 0, true}})
	{
		own->MyAllegiance = c.own;
		other->MyAllegiance = c.other;
		EXPECT_EQ(NAllegianceComponent::IsEnemy(own, other), c.enemies) << c.own << " sees " << c.other;
		EXPECT_EQ(NAllegianceComponent::IsFriendly(own, other), !c.enemies) << c.own << " sees " << c.other;
	}
}

TEST(NAllegianceComponentTest, NamesDefinitionsAndSavedValue)
{
	struct Case
	{
		const char* name;
		int32_t value;
	};
	// Lower-case and upper-case spellings are accepted, and two names share the value 4. The
	// component starts at 3, so the other rows show a real change, and an unknown name ends at 3,
	// not at 0.
	for (const Case& c : {Case{"None", 0}, Case{"player", 1}, Case{"ENEMY", 2}, Case{"Environmental", 3},
	                      Case{"Passive", 4}, Case{"PassiveEnemy", 4}, Case{"Bogus", 3}})
	{
		NEntity entity(EEnforcement_None);
		NAllegianceComponent* side = Side(entity, 3);
		side->ApplyDefinitionData(entitytest::Node("Allegiance", {{"Name", c.name}}), {}, false);
		EXPECT_EQ(side->MyAllegiance, c.value) << c.name;
	}

	NEntity entity(EEnforcement_None);
	NAllegianceComponent* side = entity.AddComponent<NAllegianceComponent>();
	side->ApplyDefinitionData(entitytest::Node("Allegiance"), {}, false);
	EXPECT_EQ(side->MyAllegiance, 0) << "no name: none";

	// The save holds the number, not the name, in the EZNode child.
	side->SetAllegiance(NHashedString("PassiveEnemy", false));
	NDefFileNode saved = entitytest::Node("Allegiance");
	NUtilVector<NString> strings;
	side->CollateSerialData(saved, strings);
	EXPECT_STREQ(saved.GetChildByName(NHashedString("EZNode", false))
	                 .GetKeyValue(NHashedString("MyAllegiance", false))
	                 .getString(),
	             "4");

	// A save holding "MyAllegiance" beats the definition's "Name" of the same block.
	NEntity loaded(EEnforcement_None);
	NAllegianceComponent* again = loaded.AddComponent<NAllegianceComponent>();
	// The node now asks for 1 by name and 4 by saved number.
	saved.SetKeyValue(NHashedString("Name", false), "Player");
	again->ApplyDefinitionData(saved, {}, true);
	EXPECT_EQ(again->MyAllegiance, 4);
}

TEST(NAllegianceComponentTest, TheLogicSideTestAnswersForBothWords)
{
	NEntity a(EEnforcement_None);
	NEntity b(EEnforcement_None);
	NEntity bare(EEnforcement_None);
	Side(a, 1);
	Side(b, 4);
	// The last argument picks the question: false asks whether they are enemies, true whether they
	// are friends. Side 1 facing side 4 gives 0 and then 1. An entity without the component, on
	// either end, gives -1.
	EXPECT_EQ(NAllegianceComponent::AllegianceTest(&a, &b, false), 0)
	    << "the player does not count passives as enemies";
	EXPECT_EQ(NAllegianceComponent::AllegianceTest(&a, &b, true), 1);
	EXPECT_EQ(NAllegianceComponent::AllegianceTest(&b, &a, false), 1);
	EXPECT_EQ(NAllegianceComponent::AllegianceTest(&a, &bare, false), -1);
	EXPECT_EQ(NAllegianceComponent::AllegianceTest(&bare, &a, true), -1);
}

TEST(DamageInstanceTest, ANewRecordHoldsTheDefaults)
{
	const DamageInstance hit;
	EXPECT_EQ(hit.Instigator.Get(), nullptr);
	EXPECT_EQ(hit.Causer.Get(), nullptr);
	EXPECT_EQ(hit.Target.Get(), nullptr);
	EXPECT_EQ(hit.Damage, 0.0f);
	EXPECT_EQ(hit.Knockback, 0.0f);
	EXPECT_EQ(hit.Falloff, 0.0f);
	EXPECT_EQ(hit.Direction, NVec3());
	// The default type is the hashed word NULL, so code comparing types must expect that name on a
	// fresh record.
	EXPECT_EQ(hit.Type, NHashedString("NULL", false));
	EXPECT_FALSE(hit.bIsKill);
	EXPECT_FALSE(hit.bViaWeakPoint);
	EXPECT_FALSE(hit.bApplied);
	EXPECT_TRUE(hit.CanBounce);
	EXPECT_TRUE(hit.CanDamage);
}
