// What a run leaves for the next: the streak and new-game-plus counters, the session events with the
// effects and legacy options they give the next character, the rollover marks and the groups' shared
// values, on real components, the definition manager and the logic core with a recording action table.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "procgen/tests/FakeWorldHost.h"
#include "objects/tests/FakeObjectsHost.h"
#include "ProgressionSupport.h"
#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "data/NStreamMgr.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"
#include "objects/GroupComponent.h"
#include "objects/GroupManager.h"
#include "objects/LegacyComponent.h"
#include "objects/NewGamePlusComponent.h"
#include "objects/RolloverComponent.h"
#include "objects/StreakComponent.h"
#include "objects/SuccessionComponent.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

using entitytest::ActionLog;
using entitytest::Node;
using entitytest::With;
using progression::FromXML;
using progression::Saved;

namespace
{

// The list is a function-local static, built on first use and never changed, so the reference
// stays valid for the rest of the run and loads that need no string table can share it.
const NUtilVector<NString>& NoStrings()
{
	static const NUtilVector<NString> none;
	return none;
}

// The caller owns the entity, so component pointers and handles taken from it are good only as
// long as the returned pointer lives.
std::unique_ptr<NEntity> Bare()
{
	return std::make_unique<NEntity>(EEnforcement_None);
}

// ---- Streak and new game plus ----

struct StreakCase
{
	const char* Name;
	// The sign carries the meaning: above zero counts wins in a row, below zero counts losses in a
	// row, and zero is a streak not yet begun.
	int32_t Before;
	bool Win;
	int32_t After;
};

// A result in the streak's own direction moves it one further from zero, while a result against it
// restarts at 1 or -1. A loss on a streak of 3 therefore gives -1, not 2, and a win on -2 gives 1,
// not -1.
TEST(Streak, EachResultMovesTheStreakAndFlipsItsSign)
{
	// The last two rows pin the limits. One more than INT32_MAX or one less than INT32_MIN would
	// overflow a signed integer, which is undefined behaviour in C++, so the streak has to stay
	// where it is.
	const StreakCase cases[] = {
	    {"first win", 0, true, 1},
	    {"first loss", 0, false, -1},
	    {"loss ends a winning streak", 3, false, -1},
	    {"win ends a losing streak", -2, true, 1},
	    {"loss lengthens a losing streak", -2, false, -3},
	    {"win lengthens a winning streak", 4, true, 5},
	    {"win at the limit stays there", INT32_MAX, true, INT32_MAX},
	    {"loss at the limit stays there", INT32_MIN, false, INT32_MIN},
	};
	for (const StreakCase& c : cases)
	{
		StreakComponent streak(EEnforcement_None);
		streak.Streak = c.Before;
		if (c.Win)
			streak.AddWin();
		else
			streak.AddLoss();
		EXPECT_EQ(streak.Streak, c.After) << c.Name;
	}
}

struct LevelCase
{
	const char* Name;
	int32_t Potential;
	int32_t Actual;
	int Increments;
	int32_t Committed;
};

// CommitLevel sets both levels to the larger of the two: potential 2 and actual 1 commit as 2,
// potential 0 and actual 3 commit as 3. A run that raised nothing therefore cannot lower a level
// already reached.
TEST(NewGamePlus, CommitTakesTheLargerLevelForBoth)
{
	const LevelCase cases[] = {
	    {"a raised potential level is confirmed", 2, 1, 0, 2},
	    {"a run that raised nothing keeps the actual level", 0, 3, 0, 3},
	    {"two increments from nothing", 0, 0, 2, 2},
	    {"an increment at the limit stays there", INT32_MAX, 0, 1, INT32_MAX},
	};
	for (const LevelCase& c : cases)
	{
		NewGamePlusComponent ngp(EEnforcement_None);
		ngp.PotentialLevel = c.Potential;
		ngp.ActualLevel = c.Actual;
		// The increments have to come before the commit, which is what carries them into the
		// actual level: from 0 and 0, two increments bring the potential level to 2 and the commit
		// then sets both to 2.
		for (int i = 0; i < c.Increments; ++i)
			ngp.IncrementPotentialLevel();
		ngp.CommitLevel();
		EXPECT_EQ(ngp.PotentialLevel, c.Committed) << c.Name;
		EXPECT_EQ(ngp.ActualLevel, c.Committed) << c.Name;
		EXPECT_EQ(ngp.GetLevel(), c.Committed) << c.Name;
	}
}

// The two levels are given different values, 4 and 3, so a save or load that swapped their keys
// would fail here. The negative streak checks that the sign survives the trip.
TEST(ProgressionCounters, SaveAndLoadThroughTheirEZNodes)
{
	StreakComponent streak(EEnforcement_None);
	streak.Streak = -7;
	NewGamePlusComponent ngp(EEnforcement_None);
	ngp.PotentialLevel = 4;
	ngp.ActualLevel = 3;
	const NDefFileNode streakBlock = Saved(&streak);
	const NDefFileNode ngpBlock = Saved(&ngp);
	const NDefFileNode& ez = streakBlock.GetChildByName(NHashedString("EZNode"));
	// The block holds its values as text, so the number is compared as the string that was
	// written, sign included.
	EXPECT_EQ(std::string(ez.GetKeyValue(NHashedString("Streak")).getString()), "-7");
	EXPECT_EQ(
	    std::string(
	        ngpBlock.GetChildByName(NHashedString("EZNode")).GetKeyValue(NHashedString("ActualLevel")).getString()),
	    "3");

	// Loading goes into fresh components, so the values checked below can only have come from the
	// blocks. The last argument is true for saved data, as against false for a definition.
	StreakComponent streakBack(EEnforcement_None);
	streakBack.ApplyDefinitionData(streakBlock, NoStrings(), true);
	NewGamePlusComponent ngpBack(EEnforcement_None);
	ngpBack.ApplyDefinitionData(ngpBlock, NoStrings(), true);
	EXPECT_EQ(streakBack.Streak, -7);
	EXPECT_EQ(ngpBack.PotentialLevel, 4);
	EXPECT_EQ(ngpBack.ActualLevel, 3);

	// A block without the keys leaves the values as they were.
	streakBack.ApplyDefinitionData(Node("Streak"), NoStrings(), true);
	EXPECT_EQ(streakBack.Streak, -7) << "no key: unchanged";
}

// ---- Session events ----

// "SessionEvents.ndd" of the tests: every effect is a recorded action naming its event and outcome.
const char* const EventsXML = R"(
<Events>
	<Event Name="Won">
		<Condition Type="Success">
			<Result>
				<Effects><Action Text="mark Won success"/></Effects>
				<Legacy><Option Text="A"/></Legacy>
			</Result>
		</Condition>
		<Condition Type="Failure">
			<Result><Effects><Action Text="mark Won failure"/></Effects></Result>
		</Condition>
	</Event>
	<Event Name="Either">
		<Condition Type="any"><Result><Effects><Action Text="mark Either any"/></Effects></Result></Condition>
		<Condition Type="Success"><Result><Effects><Action Text="mark Either success"/></Effects></Result></Condition>
	</Event>
	<Event Name="Untyped">
		<Condition><Result><Effects><Action Text="mark Untyped"/></Effects><Legacy/></Result></Condition>
	</Event>
	<Event Name="Silent">
		<Condition Type="Failure"/>
		<Condition Type="Any"><Result><Effects><Action Text="mark Silent later"/></Effects></Result></Condition>
	</Event>
	<Event Name="Silent">
		<Condition Type="Any"><Result><Effects><Action Text="mark Silent second event"/></Effects></Result></Condition>
	</Event>
	<Event Name="Twice">
		<Condition Type="Success"><Result><Effects><Action Text="mark Twice first"/></Effects></Result></Condition>
	</Event>
	<Event Name="TWICE">
		<Condition Type="Failure"><Result><Effects><Action Text="mark Twice second"/></Effects></Result></Condition>
	</Event>
	<Event Name="Bare">
		<Condition Type="Any"><Result><Legacy><Option Text="B"/><Option Text="not offered"/></Legacy></Result></Condition>
	</Event>
</Events>
)";

// ApplyEffects gets all its surroundings from this fixture. The event's Result comes from the
// SessionEvents.ndd tree in the definition manager, the recording tables log the actions it runs,
// and the fake host names the player and the world component. Marks and Options then read back
// what reached the log and the player's legacy component.
class Succession : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The order matters: the cache belongs to the manager instance, so destroying it after
		// ProvideDefinition would throw away the tree just inserted.
		NDefMgr::DestroyInstance();
		progression::ProvideDefinition("SessionEvents.ndd", EventsXML);
		// Options reads this component without a null check, so the player needs it before a test
		// looks at the offers.
		Player->AddComponent<LegacyComponent>();
		WorldComponent* world = WorldOwner->AddComponent<WorldComponent>();
		Game.Component = world;
		Game.Player = Player.get();
	}
	// Without this the test's own SessionEvents.ndd would stay cached in the shared manager and
	// answer lookups made by later tests.
	void TearDown() override { NDefMgr::DestroyInstance(); }

	// The recorded actions, as "verb|arg|..." texts with "self"/"other"/"-" for the self and other.
	std::vector<std::string> Marks() const
	{
		std::vector<std::string> marks;
		for (const ActionLog::Entry& entry : ActionLog::Entries)
		{
			// Entities are told apart by their handle keys. One that is not expected becomes a
			// question mark, so an action run on the wrong entity fails the comparison instead of
			// passing unnoticed.
			const char* self = entry.self == Player->GetHandle().Key  ? "player"
			                   : entry.self == Other->GetHandle().Key ? "other"
			                                                          : "?";
			const char* other = entry.other == WorldOwner->GetHandle().Key ? "world" : "?";
			// The tokens already hold the verb and its arguments joined by bars, so the action
			// "mark Won success" run on the player yields "mark|Won|success player world".
			marks.push_back(entry.tokens + " " + self + " " + other);
		}
		return marks;
	}
	std::vector<std::string> Options() const
	{
		std::vector<std::string> texts;
		const LegacyComponent* legacy = Player->GetComponent<LegacyComponent>();
		for (uint32_t i = 0; i < legacy->LegacyOptions.Count; ++i)
			texts.push_back(legacy->LegacyOptions.Data[i].GetKeyValue(NHashedString("Text")).getString());
		return texts;
	}

	// Members are destroyed in reverse order of declaration. The entities below therefore go
	// first, while the tables and the host, which holds plain pointers to them, still exist.
	entitytest::RecordingTables Tables;
	FakeWorldHost Game;
	std::unique_ptr<NEntity> Player = Bare();
	std::unique_ptr<NEntity> Other = Bare();
	std::unique_ptr<NEntity> WorldOwner = Bare();
};

// The two lists merge differently on load. A loaded EvOcc is added to the run's count, so Found
// goes from 3 to 3 + 2 = 5, whereas a PrevEvOcc overwrites the previous count.
TEST_F(Succession, CountsAddAndAreReplacedAsTheBlockSays)
{
	SuccessionComponent component(EEnforcement_None);
	SuccessionComponent* succession = &component;
	for (int i = 0; i < 3; ++i)
		succession->AddEvent(NHashedString("Found"), 1);
	EXPECT_EQ(succession->GetEventCount(NHashedString("FOUND")), 3) << "three adds, name without case";
	succession->AddEvent(NHashedString("Hoard"), INT32_MAX);
	succession->AddEvent(NHashedString("Hoard"), 5);
	EXPECT_EQ(succession->GetEventCount(NHashedString("Hoard")), INT32_MAX) << "held at the limit";

	// The entry starts at 9 to tell replacing from adding: the block's 4 and then 1 must end at 1,
	// where adding would end at 14.
	succession->PreviousEvents[NHashedString("Old")] = 9;
	// FromXML returns a root with one child per top-level element, so the Succession block is
	// child 0. The tree is a temporary that lives to the end of this statement, which covers the
	// call but nothing that would refer to the block afterwards.
	succession->ApplyDefinitionData(FromXML(R"(<Succession>
		<EvOccs><EvOcc Name="found" Count="2"/><EvOcc Name="NoCount"/></EvOccs>
		<PrevEvOccs Success="true"><PrevEvOcc Name="Old" Count="4"/><PrevEvOcc Name="Old" Count="1"/></PrevEvOccs>
		<EZNode bVanilla="true"/>
	</Succession>)")
	                                    .Children.Data[0],
	                                NoStrings(), true);
	EXPECT_EQ(succession->GetEventCount(NHashedString("Found")), 5) << "a loaded EvOcc adds to the count";
	EXPECT_EQ(succession->GetEventCount(NHashedString("NoCount")), 0) << "a missing Count counts 0";
	// The count alone does not show whether an entry was made, so the list itself is asked. An
	// EvOcc without a Count still creates one.
	EXPECT_TRUE(succession->CurrentEvents.exists(NHashedString("NoCount")));
	// The map's call operator gives a pointer that is null when the key is missing. The assertion
	// ends the test in that case, before the next line dereferences it.
	ASSERT_NE(succession->PreviousEvents(NHashedString("Old")), nullptr);
	EXPECT_EQ(*succession->PreviousEvents(NHashedString("Old")), 1) << "a PrevEvOcc replaces, the last one wins";
	EXPECT_TRUE(succession->bPreviousSuccess);
	EXPECT_TRUE(succession->bVanilla);

	// A block without "Success" or "bVanilla" keeps them.
	succession->ApplyDefinitionData(FromXML("<Succession><PrevEvOccs/></Succession>").Children.Data[0], NoStrings(),
	                                true);
	EXPECT_TRUE(succession->bPreviousSuccess) << "no Success key: unchanged";
	EXPECT_TRUE(succession->bVanilla) << "no bVanilla key: unchanged";
}

// Cycle hands the run's list over as the previous one, replacing what was there, empties the
// current list and stores the outcome. Two cycles in a row therefore lose the first one's events,
// because the second hands over an empty list.
TEST_F(Succession, CycleMakesTheRunsEventsThePreviousOnes)
{
	SuccessionComponent component(EEnforcement_None);
	SuccessionComponent* succession = &component;
	succession->Cycle(true);
	EXPECT_EQ(succession->PreviousEvents.Count, 0u) << "nothing recorded: nothing previous";
	EXPECT_TRUE(succession->bPreviousSuccess) << "the outcome is set all the same";

	succession->AddEvent(NHashedString("Won"), 2);
	succession->Cycle(false);
	ASSERT_NE(succession->PreviousEvents(NHashedString("Won")), nullptr);
	EXPECT_EQ(*succession->PreviousEvents(NHashedString("Won")), 2);
	EXPECT_FALSE(succession->bPreviousSuccess);
	EXPECT_EQ(succession->CurrentEvents.Count, 0u) << "the run's list is emptied";

	succession->Cycle(true);
	EXPECT_EQ(succession->PreviousEvents.Count, 0u) << "a second cycle in a row leaves nothing previous";
}

// The PrevEvOccs node carries the Success key, so it has to be written even when it lists no
// events. Loading leaves the outcome unchanged when the key is absent, and a block without the
// node could not bring a false back.
TEST_F(Succession, TheSavedBlockAlwaysHoldsBothListsAndTheFlag)
{
	SuccessionComponent fresh(EEnforcement_None);
	const NDefFileNode empty = Saved(&fresh);
	EXPECT_FALSE(empty.GetChildByName(NHashedString("EvOccs")).IsDummy);
	const NDefFileNode& previous = empty.GetChildByName(NHashedString("PrevEvOccs"));
	ASSERT_FALSE(previous.IsDummy);
	EXPECT_EQ(std::string(previous.GetKeyValue(NHashedString("Success")).getString()), "false");
	EXPECT_EQ(
	    std::string(empty.GetChildByName(NHashedString("EZNode")).GetKeyValue(NHashedString("bVanilla")).getString()),
	    "false");

	SuccessionComponent component(EEnforcement_None);
	SuccessionComponent* succession = &component;
	// One event is recorded before the cycle and one after it, so each list holds exactly one
	// name. A save or load that mixed up the lists would put a name on the wrong side.
	succession->AddEvent(NHashedString("RunEnded"), 1);
	succession->Cycle(false);
	succession->AddEvent(NHashedString("Found"), 3);
	SuccessionComponent back(EEnforcement_None);
	back.ApplyDefinitionData(Saved(succession), NoStrings(), true);
	EXPECT_EQ(back.GetEventCount(NHashedString("Found")), 3);
	ASSERT_NE(back.PreviousEvents(NHashedString("RunEnded")), nullptr);
	EXPECT_EQ(*back.PreviousEvents(NHashedString("RunEnded")), 1);
	EXPECT_FALSE(back.bPreviousSuccess);
}

struct EffectCase
{
	const char* Name;
	std::vector<const char*> Previous;
	// The run's outcome as passed to Cycle. It decides which of the Success and Failure conditions
	// match, while Any and a missing Type match either way.
	bool Success;
	bool Vanilla;
	std::vector<std::string> Marks;
	std::vector<std::string> Options;
};

// Events are tried in file order by name, and within an Event the first matching Condition
// decides. If it has no Result, the search ends there, so Silent on a lost run never reaches its
// Any condition or the second Silent event. If no Condition matches, the search goes on to the
// next Event of that name: on a lost run the first Twice wants Success, so TWICE is used.
TEST_F(Succession, ApplyEffectsRunsTheMatchingResultOncePerEvent)
{
	// Offers are limited to the first Option of a Result's Legacy block. Bare lists B and "not
	// offered", and its row expects B alone.
	const EffectCase cases[] = {
	    {"a won run's result, with its legacy option", {"Won"}, true, false, {"mark|Won|success player world"}, {"A"}},
	    {"a lost run's result has no Legacy block: no option",
	     {"Won"},
	     false,
	     false,
	     {"mark|Won|failure player world"},
	     {}},
	    {"Any before Success wins whatever the outcome", {"Either"}, true, false, {"mark|Either|any player world"}, {}},
	    {"a Condition without Type matches, its empty Legacy offers nothing",
	     {"Untyped"},
	     false,
	     false,
	     {"mark|Untyped player world"},
	     {}},
	    {"a matching Condition without Result ends the event", {"Silent"}, false, false, {}, {}},
	    {"an Event without a match passes to the next of the same name, case ignored",
	     {"twice"},
	     false,
	     false,
	     {"mark|Twice|second player world"},
	     {}},
	    {"a Result without Effects still offers its first legacy option", {"Bare"}, false, false, {}, {"B"}},
	    {"an event the file does not name does nothing", {"Unknown"}, true, false, {}, {}},
	    {"vanilla runs nothing and offers nothing", {"Won", "Either"}, true, true, {}, {}},
	};
	for (const EffectCase& c : cases)
	{
		// The action log is shared by the whole program and the legacy component belongs to the
		// fixture, so both would carry one row's results into the next unless emptied here.
		ActionLog::Entries.clear();
		Player->GetComponent<LegacyComponent>()->LegacyOptions.clear();
		SuccessionComponent component(EEnforcement_None);
		SuccessionComponent* succession = &component;
		// Each name is recorded with a count of 5, yet the rows expect one mark apiece. This pins
		// that effects run once per event and not once per occurrence.
		for (const char* name : c.Previous)
			succession->AddEvent(NHashedString(name), 5);
		// ApplyEffects works on the previous list, so the events just added have no effect until
		// Cycle has moved them there.
		succession->Cycle(c.Success);
		succession->bVanilla = c.Vanilla;
		succession->ApplyEffects(Player->GetHandle(), true);
		EXPECT_EQ(Marks(), c.Marks) << c.Name;
		EXPECT_EQ(Options(), c.Options) << c.Name;
		EXPECT_EQ(succession->PreviousEvents.Count, 0u) << c.Name << ": forgotten once applied";
		EXPECT_FALSE(succession->bPreviousSuccess) << c.Name << ": the outcome reset";
	}
}

// With clearPrevious false, ApplyEffects leaves the events and the outcome in place, so it can be
// called again with the same result. Legacy options follow the entity the host names as the
// player, not the one the effects run on.
TEST_F(Succession, APreviewNeitherConsumesNorOffersToAnotherCharacter)
{
	SuccessionComponent component(EEnforcement_None);
	SuccessionComponent* succession = &component;
	succession->AddEvent(NHashedString("Won"), 1);
	succession->Cycle(true);
	// The call is made twice on purpose: two identical marks show that the first call used nothing
	// up.
	succession->ApplyEffects(Other->GetHandle(), false);
	succession->ApplyEffects(Other->GetHandle(), false);
	EXPECT_EQ(Marks(), (std::vector<std::string>{"mark|Won|success other world", "mark|Won|success other world"}))
	    << "the effects run on the character given, each call";
	EXPECT_TRUE(Options().empty()) << "only the player receives legacy options";
	EXPECT_NE(succession->PreviousEvents(NHashedString("Won")), nullptr) << "clearPrevious false keeps the events";
	EXPECT_TRUE(succession->bPreviousSuccess) << "and their outcome";

	// Without the file every lookup finds nothing; clearPrevious still forgets.
	NDefMgr::DestroyInstance();
	ActionLog::Entries.clear();
	succession->ApplyEffects(Player->GetHandle(), true);
	EXPECT_TRUE(Marks().empty());
	EXPECT_EQ(succession->PreviousEvents.Count, 0u);
}

// "SessionEvents.ndd" read from a folder of the stream sources in damaged copies of its cooked bytes:
// each copy applies whatever of the file survives, and never more than one effect per previous event.
TEST_F(Succession, DamagedSessionEventFilesApplyWhatTheyHold)
{
	testsupport::TempDir folder;
	NDefFile file;
	// The cast selects the base class's assignment, so only the tree is copied in and the rest of
	// the NDefFile stays as it was constructed.
	static_cast<NDefFileNode&>(file) = FromXML(EventsXML);
	ASSERT_TRUE(file.SaveCooked(folder.File("SessionEvents.ndd").c_str()));
	const std::string original = testsupport::ReadFile(folder.File("SessionEvents.ndd"));
	ASSERT_FALSE(original.empty());
	// From here the file is found through a stream source, so its cooked bytes are really parsed.
	// The cached tree from SetUp would bypass that step.
	NStreamMgr::GetInstance()->AddSourceFolder(folder.Path().c_str());
	const char* const names[] = {"Won", "Either", "Untyped", "Silent", "Twice", "Bare"};
	for (const testsupport::Mutation& damaged : testsupport::Mutations(original, 131))
	{
		folder.Write("SessionEvents.ndd", damaged.Bytes);
		// A new manager is needed for every copy. The tree cached for the copy before it, or by
		// SetUp for the first one, would otherwise answer the lookup and the damaged bytes would
		// never be read.
		NDefMgr::DestroyInstance();
		ActionLog::Entries.clear();
		Player->GetComponent<LegacyComponent>()->LegacyOptions.clear();
		SuccessionComponent succession(EEnforcement_None);
		for (const char* name : names)
			succession.AddEvent(NHashedString(name), 2);
		// The parity of the copy's size picks the outcome, which varies it between copies while a
		// given copy always gets the same one.
		succession.Cycle(damaged.Bytes.size() % 2 == 0);
		succession.ApplyEffects(Player->GetHandle(), true);
		EXPECT_LE(ActionLog::Entries.size(), sizeof(names) / sizeof(names[0])) << damaged.What;
		// In the intact file only Won and Bare have a Legacy block with an Option in it, and each
		// Result offers one at most, hence the limit of two.
		EXPECT_LE(Player->GetComponent<LegacyComponent>()->LegacyOptions.Count, 2u) << damaged.What;
		EXPECT_EQ(succession.PreviousEvents.Count, 0u) << damaged.What;
	}
	// The stream manager is shared, so a folder left registered would still be searched by later
	// tests. The checks in the loop are EXPECTs, which do not leave the test, so a failing copy
	// does not skip this line.
	NStreamMgr::GetInstance()->RemoveSourceFolder(folder.Path().c_str());
}

TEST(SuccessionLookup, ResultChoiceIgnoresTheCount)
{
	// The tree is kept in a named variable because GetNodeForEvent hands back references into it.
	// Passing a temporary would leave the two references below dangling.
	const NDefFileNode events = FromXML(EventsXML).Children.Data[0];
	const NDefFileNode& once = SuccessionComponent::GetNodeForEvent(events, NHashedString("Won"), 1, true);
	const NDefFileNode& many = SuccessionComponent::GetNodeForEvent(events, NHashedString("Won"), 500, true);
	// Comparing addresses asks for the very same node, which is stronger than two nodes with equal
	// content.
	EXPECT_EQ(&once, &many);
	EXPECT_FALSE(once.IsDummy);
	EXPECT_TRUE(SuccessionComponent::GetNodeForEvent(events, NHashedString("Silent"), 1, false).IsDummy)
	    << "the matching Condition has no Result";
	EXPECT_FALSE(SuccessionComponent::GetNodeForEvent(events, NHashedString("Silent"), 1, true).IsDummy)
	    << "a Condition that does not match passes to the next";
}

// ---- Rollover ----

std::vector<std::string> ExceptionTexts(const RolloverComponent& rollover)
{
	std::vector<std::string> texts;
	for (uint32_t i = 0; i < rollover.Exceptions.Count; ++i)
		texts.push_back(rollover.Exceptions.Data[i].getString());
	return texts;
}

// The exceptions behave as a set kept in order of first appearance and compared without case.
// Definition data and saved data both merge into the same list, so reloading a save over its
// definition does not double the entries.
TEST(Rollover, ExceptionsMergeWithoutDuplicatesAndTheBlockIsNeverEmpty)
{
	RolloverComponent bare(EEnforcement_None);
	const NDefFileNode block = Saved(&bare);
	EXPECT_EQ(std::string(block.GetKeyValue(NHashedString("Rollover")).getString()), "True");
	EXPECT_EQ(block.Children.Count, 0u) << "a bare block has the key alone";
	EXPECT_EQ(block.KeyValues.Count, 1u);

	RolloverComponent rollover(EEnforcement_None);
	rollover.ApplyDefinitionData(FromXML(R"(<Rollover Rollover="False">
		<Exception Text="Health"/><Exception Text="health"/><Exception/><Exception Text="Health"/>
	</Rollover>)")
	                                 .Children.Data[0],
	                             NoStrings(), false);
	ASSERT_EQ(rollover.Exceptions.Count, 1u) << "Health, health, Health: one entry; no Text: skipped";
	EXPECT_EQ(rollover.Exceptions.Data[0], NHashedString("HEALTH"));

	// Health is already listed and is passed over, so Inventory lands at index 1 and the count
	// goes from 1 to 2.
	rollover.ApplyDefinitionData(
	    FromXML(R"(<Rollover><Exception Text="Health"/><Exception Text="Inventory"/></Rollover>)").Children.Data[0],
	    NoStrings(), true);
	EXPECT_EQ(rollover.Exceptions.Count, 2u) << "saved data adds only what is not yet listed";
	EXPECT_EQ(rollover.Exceptions.Data[1], NHashedString("Inventory"));

	RolloverComponent back(EEnforcement_None);
	back.ApplyDefinitionData(Saved(&rollover), NoStrings(), true);
	EXPECT_EQ(ExceptionTexts(back), ExceptionTexts(rollover)) << "the saved block reads back in order";
	EXPECT_TRUE(back.PostDeleteRelevant());
}

// ---- Groups ----

class Groups : public ::testing::Test
{
protected:
	// Group components reach the manager through this host pointer, so it has to be set before a
	// member reads or writes a group value.
	void SetUp() override { Objects.GroupManager = Manager.get(); }

	// A member of the group given by the block, with a data component holding value under name
	// (untouched when name is null) and a write notification that counts its calls.
	NEntity* Member(const char* block, const char* name = nullptr, int32_t value = 0)
	{
		// The vector owns the entities while callers get plain pointers. Growing the vector moves
		// only the owning pointers and not the entities, so earlier results stay valid until the
		// fixture is destroyed.
		Members.push_back(Bare());
		NEntity* entity = Members.back().get();
		NDataComponent* data = entity->AddComponent<NDataComponent>();
		if (name != nullptr)
		{
			data->CreateMappedValue(NHashedString(name));
			(void)data->SetValue(NHashedString(name), Int(value));
		}
		// The callback is added after the starting value is set, so that first write does not
		// count towards Writes.
		data->dWriteCallbacks.Functions.push(&CountWrite);
		entity->AddComponent<GroupComponent>()->ApplyDefinitionData(FromXML(block).Children.Data[0], NoStrings(),
		                                                            false);
		return entity;
	}
	// Type says which member of Data holds the value, so the two have to be set together.
	static GenericData Int(int32_t value)
	{
		GenericData data;
		data.Type = GenDataType_Int;
		data.Data.Int = value;
		return data;
	}
	// The result of GetValue is dropped, so this is meant for names the entity is known to hold.
	static int32_t ValueOf(NEntity* entity, const char* name)
	{
		GenericData out;
		(void)entity->GetComponent<NDataComponent>()->GetValue(NHashedString(name), out);
		return out.Data.Int;
	}
	static void CountWrite(NEntity*, NHashedString, GenericData&) { ++Writes; }

	// The counter is static because the callback is a plain function without access to the
	// fixture. It is shared by all members and outlives each test, so a test that counts writes
	// sets it to 0 first.
	static int Writes;
	FakeWorldHost Game;
	FakeObjectsHost Objects;
	std::unique_ptr<NEntity> Manager{new GroupManager(EEnforcement_None)};
	std::vector<std::unique_ptr<NEntity>> Members;
};
int Groups::Writes = 0;

TEST_F(Groups, TheKeyNamesGroupAndValueWithoutRegardToCase)
{
	// The key is the GROUP prefix, the group name and the value name joined by underscores. It is
	// a hashed string, so spellings that differ only in case give the same key.
	EXPECT_EQ(std::string(GroupManager::HashNames(NHashedString("Lever3"), NHashedString("Pulled")).getString()),
	          "GROUP_Lever3_Pulled");
	EXPECT_EQ(GroupManager::HashNames(NHashedString("lever3"), NHashedString("PULLED")),
	          GroupManager::HashNames(NHashedString("Lever3"), NHashedString("Pulled")));
	// Names together far past 256 bytes build their key without overrunning anything; the key, like every
	// hashed string, keeps the text's first 255 bytes.
	const std::string group(200, 'g');
	const std::string value(200, 'v');
	const std::string key =
	    GroupManager::HashNames(NHashedString(group.c_str()), NHashedString(value.c_str())).getString();
	// The full text would be 6 + 200 + 1 + 200 = 407 characters. The first 255 hold the prefix,
	// all 200 of the group's, the underscore and 48 of the value's, so value names that differ
	// only beyond that point would share a key.
	EXPECT_EQ(key, ("GROUP_" + group + "_" + value).substr(0, 255));
}

// Sharing goes through the manager: SetData stores the member's value under the group's key, and
// GetData brings the stored value into the member that asks. The values 7, 0 and 1 differ, so each
// result shows where it came from.
TEST_F(Groups, MembersOfOneGroupShareValues)
{
	NEntity* setter = Member(R"(<Group Name="Lever3"/>)", "Pulled", 7);
	NEntity* sameGroup = Member(R"(<Group Name="LEVER3"/>)", "pulled", 0);
	NEntity* otherGroup = Member(R"(<Group Name="Lever4"/>)", "Pulled", 1);
	setter->GetComponent<GroupComponent>()->SetData(NHashedString("Pulled"));
	sameGroup->GetComponent<GroupComponent>()->GetData(NHashedString("PULLED"));
	otherGroup->GetComponent<GroupComponent>()->GetData(NHashedString("Pulled"));
	EXPECT_EQ(ValueOf(sameGroup, "Pulled"), 7) << "same group, names in another case";
	EXPECT_EQ(ValueOf(otherGroup, "Pulled"), 1) << "another group does not share";

	NEntity* unnamedA = Member("<Group/>", "Count", 3);
	NEntity* unnamedB = Member("<Group/>", "Count", 0);
	// A block without a Name leaves GroupName at gNullStr. Its text, NULL, goes into the key like
	// any other name, so a group really named NULL would share these values.
	EXPECT_EQ(unnamedA->GetComponent<GroupComponent>()->GroupName, gNullStr);
	unnamedA->GetComponent<GroupComponent>()->SetData(NHashedString("Count"));
	unnamedB->GetComponent<GroupComponent>()->GetData(NHashedString("Count"));
	EXPECT_EQ(ValueOf(unnamedB, "Count"), 3) << "members without a Name share the group NULL";
	GenericData stored;
	EXPECT_TRUE(Cast<GroupManager>(Manager.get())->GetData(NHashedString("NULL"), NHashedString("Count"), stored));
}

TEST_F(Groups, GetDataOfAValueTheGroupLacksKeepsTheMembersAndNotifiesOnce)
{
	NEntity* member = Member(R"(<Group Name="Doors"/>)", "Open", 5);
	Writes = 0;
	// The group holds no value for Open, so the member's own 5 is written back. The notification
	// runs all the same, and code listening for writes cannot take one as proof of a change.
	member->GetComponent<GroupComponent>()->GetData(NHashedString("Open"));
	EXPECT_EQ(ValueOf(member, "Open"), 5);
	EXPECT_EQ(Writes, 1) << "written back once";

	GenericData untouched = Int(42);
	EXPECT_FALSE(Cast<GroupManager>(Manager.get())->GetData(NHashedString("Doors"), NHashedString("Open"), untouched));
	EXPECT_EQ(untouched.Data.Int, 42) << "a missing key leaves out alone";
}

TEST_F(Groups, ClearEmptiesTheManagerWithoutNotifying)
{
	GroupManager* manager = Cast<GroupManager>(Manager.get());
	NDataComponent* store = manager->GetComponent<NDataComponent>();
	int managerWrites = 0;
	// A lambda can use a static local without capturing it, and only a lambda without captures
	// converts to a plain function pointer like CountWrite. The static points at this run's own
	// counter.
	static int* counter = nullptr;
	counter = &managerWrites;
	store->dWriteCallbacks.Functions.push([](NEntity*, NHashedString, GenericData&) { ++*counter; });
	NEntity* member = Member(R"(<Group Name="Gate"/>)", "Shut", 1);
	member->GetComponent<GroupComponent>()->SetData(NHashedString("Shut"));
	EXPECT_EQ(managerWrites, 1) << "SetData writes through the data component";
	// Code that watches the store through its write callbacks does not learn from them that the
	// values are gone.
	manager->Clear();
	EXPECT_EQ(store->DataMap.Count, 0u);
	EXPECT_EQ(managerWrites, 1) << "Clear runs no notification";
	GenericData out;
	EXPECT_FALSE(manager->GetData(NHashedString("Gate"), NHashedString("Shut"), out));
}

TEST_F(Groups, TheManagerCarriesItsGUIDAndWithoutOneMembersDoNothing)
{
	const NGUIDComponent* guid = Manager->GetComponent<NGUIDComponent>();
	ASSERT_NE(guid, nullptr);
	EXPECT_EQ(guid->GetGUID(), 0x80000003u);

	NEntity* member = Member(R"(<Group Name="Solo"/>)", "Value", 9);
	// Only the host's pointer is cleared. The manager entity stays alive in the fixture, so its
	// store can be examined below to show that SetData left it empty.
	Objects.GroupManager = nullptr;
	Writes = 0;
	member->GetComponent<GroupComponent>()->SetData(NHashedString("Value"));
	member->GetComponent<GroupComponent>()->GetData(NHashedString("Value"));
	EXPECT_EQ(Writes, 0) << "no manager: GetData writes nothing back";
	EXPECT_EQ(ValueOf(member, "Value"), 9);
	EXPECT_EQ(Manager->GetComponent<NDataComponent>()->DataMap.Count, 0u);
}

} // namespace
