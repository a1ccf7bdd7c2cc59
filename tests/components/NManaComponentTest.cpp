/*
 * Exercises a mana pool that drains, heals and raises events, and pins its limits. Damage has to
 * pass several conditions before it subtracts: the cooldown begun by an accepted drain, the
 * allegiances of owner and source, and something left in the pool. An accepted drain then reports
 * to the action log, the definition's event first and the code callback after it. The fixture puts
 * owner and source on opposing sides so that plain drains are accepted, and moves time along by
 * hand with fixed game ticks.
 */
#include "components/NManaComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/NAllegianceComponent.h"
#include "core/NEntity.h"
#include "entity/EntityTestSupport.h"

using entitytest::ActionLog;
using entitytest::Node;
using entitytest::RecordingEvent;
using entitytest::With;
using Texts = std::vector<std::string>;

namespace
{
const NUtilVector<NString> kNoTemplates;

void RecordDamaged(NEntity*, NHandle)
{
	ActionLog::Record("damaged");
}

void RecordDepleted(NEntity*, NHandle)
{
	ActionLog::Record("depleted");
}

class NManaComponentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Mana = Owner.AddComponent<NManaComponent>();
		Mana->ApplyDefinitionData(With(Node("Mana"), {RecordingEvent("OnDamaged"), RecordingEvent("OnDepleted")}),
		                          kNoTemplates, false);
		OwnerSide = Owner.AddComponent<NAllegianceComponent>();
		OwnerSide->MyAllegiance = NAllegianceComponent::Allegiance_Enemy;
		Source.AddComponent<NAllegianceComponent>()->MyAllegiance = NAllegianceComponent::Allegiance_Player;
	}
	// Ten steps make 0.30 s, which outlasts the 0.275 s that an owner on the Enemy side waits
	// between drains.
	void Steps(int count)
	{
		for (int i = 0; i < count; ++i)
			Mana->Tick_CalcUpdate(0.03f, ETickGroup_GameFixed);
	}

	// Declared ahead of the entities, so it is constructed before them and destroyed after them.
	entitytest::RecordingTables Tables;
	NEntity Owner{EEnforcement_None};
	NEntity Source{EEnforcement_None};
	NManaComponent* Mana = nullptr;
	NAllegianceComponent* OwnerSide = nullptr;
};
} // namespace

TEST_F(NManaComponentTest, DefinitionKeysSetThePool)
{
	struct Case
	{
		const char* max;     // null: absent
		const char* initial; // "Default"; null: absent
		int mana;
		int maxMana;
	};
	// Without keys the pool holds 3 of 3. A Max of 5 leaves the 3 alone, a Max of 2 cuts it to 2,
	// a Default of 9 is capped at 5 and one of -4 is raised to 0. With a Max of -2 the cap wins
	// over the floor of zero, so the pool holds -2.
	const Case cases[] = {
	    {"5", nullptr, 3, 5}, {"2", nullptr, 2, 2}, {"5", "9", 5, 5}, {nullptr, "-4", 0, 3}, {"-2", nullptr, -2, -2},
	};
	for (const Case& c : cases)
	{
		NEntity entity(EEnforcement_None);
		NManaComponent* mana = entity.AddComponent<NManaComponent>();
		NDefFileNode block = Node("Mana");
		if (c.max != nullptr)
			block.SetKeyValue(NHashedString("Max", false), c.max);
		if (c.initial != nullptr)
			block.SetKeyValue(NHashedString("Default", false), c.initial);
		mana->ApplyDefinitionData(block, kNoTemplates, false);
		EXPECT_EQ(mana->Mana, c.mana) << (c.max ? c.max : "-") << " " << (c.initial ? c.initial : "-");
		EXPECT_EQ(mana->MaxMana, c.maxMana);
	}
}

TEST_F(NManaComponentTest, ADrainStartsACooldownThatDependsOnTheOwnersSide)
{
	struct Case
	{
		// Negative: the owner gets no allegiance component.
		int32_t side;
		int stepsBlocked; // 30 ms steps during which a second drain is refused
	};
	// Nine 30 ms steps stay below 0.275 s, thirty-three below 1.0 s.
	for (const Case& c : {Case{NAllegianceComponent::Allegiance_Enemy, 9}, Case{-1, 9},
	                      Case{NAllegianceComponent::Allegiance_Player, 33}})
	{
		SCOPED_TRACE(testing::Message() << "owner side " << c.side);
		NEntity owner(EEnforcement_None);
		NManaComponent* mana = owner.AddComponent<NManaComponent>();
		NHandle source = Source.GetHandle();
		if (c.side >= 0)
			owner.AddComponent<NAllegianceComponent>()->MyAllegiance = c.side;
		// The source must oppose the owner or the drain is refused for its side. Source belongs to
		// the fixture, so the end of the pass puts it back on the Player side.
		if (c.side == NAllegianceComponent::Allegiance_Player)
			Source.GetComponent<NAllegianceComponent>()->MyAllegiance = NAllegianceComponent::Allegiance_Enemy;
		mana->Damage(1, source);
		EXPECT_EQ(mana->Mana, 2);
		for (int i = 0; i < c.stepsBlocked; ++i)
			mana->Tick_CalcUpdate(0.03f, ETickGroup_GameFixed);
		// A render tick must not count towards the cooldown: 0.27 + 0.03 would pass 0.275 s, and
		// 0.99 + 0.03 would pass 1.0 s.
		mana->Tick_CalcUpdate(0.03f, ETickGroup_Render);
		mana->Damage(1, source);
		EXPECT_EQ(mana->Mana, 2) << "refused inside the window";
		mana->Tick_CalcUpdate(0.03f, ETickGroup_GameFixed);
		mana->Damage(1, source);
		EXPECT_EQ(mana->Mana, 1) << "accepted once the window has passed";
		Source.GetComponent<NAllegianceComponent>()->MyAllegiance = NAllegianceComponent::Allegiance_Player;
	}
}

TEST_F(NManaComponentTest, AnEmptyingDrainRaisesBothEventsAndTheirCallbacksInOrder)
{
	Mana->dOnDamaged.Functions.push(RecordDamaged);
	Mana->dOnDepleted.Functions.push(RecordDepleted);
	// Leaves 1 of 3, so the depletion event and its callback must stay silent.
	Mana->Damage(2, Source.GetHandle());
	EXPECT_EQ(ActionLog::Texts(), (Texts{"OnDamaged", "damaged"}));
	EXPECT_EQ(ActionLog::Entries[0].self, Owner.GetHandle().Key);
	EXPECT_EQ(ActionLog::Entries[0].other, Source.GetHandle().Key);
	ActionLog::Entries.clear();
	Steps(10);
	Mana->Damage(5, Source.GetHandle());
	EXPECT_EQ(Mana->Mana, 0);
	EXPECT_EQ(ActionLog::Texts(), (Texts{"OnDamaged", "damaged", "OnDepleted", "depleted"}));
	ActionLog::Entries.clear();
	// Waits out the cooldown again, so the silence that follows comes from the empty pool and not
	// from a drain made too early.
	Steps(10);
	Mana->Damage(1, Source.GetHandle());
	EXPECT_TRUE(ActionLog::Entries.empty()) << "an empty pool drains no further";
}

TEST_F(NManaComponentTest, SidesOfTheSource)
{
	NEntity sideless(EEnforcement_None);
	Mana->Damage(1, sideless.GetHandle());
	EXPECT_EQ(Mana->Mana, 3) << "a live source without a side is refused by an owner with one";
	NEntity friendOfOwner(EEnforcement_None);
	friendOfOwner.AddComponent<NAllegianceComponent>()->MyAllegiance = NAllegianceComponent::Allegiance_Passive;
	Mana->Damage(1, friendOfOwner.GetHandle());
	EXPECT_EQ(Mana->Mana, 3) << "passive and enemy are not enemies";
	// No time passes between these calls, so the two refused drains must not have blocked this
	// one.
	Mana->Damage(1, NHandle());
	EXPECT_EQ(Mana->Mana, 2) << "a source naming nothing skips the sides";

	NEntity bare(EEnforcement_None);
	NManaComponent* open = bare.AddComponent<NManaComponent>();
	open->Damage(1, sideless.GetHandle());
	EXPECT_EQ(open->Mana, 2) << "an owner without a side skips them too";
}

TEST_F(NManaComponentTest, AmountsAreUnboundedAndHealsStopAtTheMaximum)
{
	Mana->Damage(-4, Source.GetHandle());
	EXPECT_EQ(Mana->Mana, 7) << "a negative drain fills past the maximum";
	Mana->Heal(1, NHandle());
	EXPECT_EQ(Mana->Mana, 7) << "at or above the maximum a heal does nothing";
	Mana->SetMana(2);
	Mana->Heal(-5, NHandle());
	EXPECT_EQ(Mana->Mana, -3) << "a negative heal below the maximum has no floor";
	Mana->Heal(100, NHandle());
	EXPECT_EQ(Mana->Mana, 3);
	Mana->SetMana(-1);
	EXPECT_EQ(Mana->Mana, 0);
	// Changing the maximum does not refill the pool; ResetMana does that.
	Mana->SetMaxMana(1);
	EXPECT_EQ(Mana->Mana, 0);
	Mana->ResetMana();
	EXPECT_EQ(Mana->Mana, 1);
	Mana->SetMana(1);
	// Outlasts the cooldown begun by the first drain of this test, which would otherwise refuse
	// the next one.
	Steps(40);
	// 1 + 2147483647 is one more than a 32-bit int can hold.
	Mana->Damage(-2147483647, NHandle());
	EXPECT_EQ(Mana->Mana, 2147483647) << "the sum saturates rather than wraps";
}
