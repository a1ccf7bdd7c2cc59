/*
 * Runs the engine's action verbs as text through NLogicCore::Action and checks their effect on
 * data, timers, scripts and the logic host. The fixture registers the default table before the
 * recorder, and a verb the first one handles goes no further, so the recorder sees just what the
 * default table leaves. The words self and other in a text stand for the two entities of the
 * fixture. Tables empties the callback lists around each test, while the tag map is cleared by
 * hand before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntityTestSupport.h"
#include "entity/FakeLogicHost.h"
#include "GenericDataValues.h"
#include "core/NEntity.h"
#include "entity/NDataComponent.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"
#include "entity/NScriptComponent.h"
#include "entity/NTimerComponent.h"

using entitytest::ActionLog;
using entitytest::ActionNode;
using entitytest::Node;
using entitytest::With;

namespace
{

const NUtilVector<NString> kNoTemplates;

class NDefaultActionCallbacksTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Entries is static, so lines recorded by an earlier test would still be in it.
		ActionLog::Entries.clear();
		NDefaultActionCallbacks::TagMap.clear();
		NLogicApplicator::AddActionCallback(NDefaultActionCallbacks::DefaultAction);
		// The game's table, appended after the engine's, records what reaches it.
		NLogicApplicator::AddActionCallback(ActionLog::Callback);
		SelfData = Self.AddComponent<NDataComponent>();
	}
	void TearDown() override { NDefaultActionCallbacks::TagMap.clear(); }
	void Act(const char* text) { NLogicCore::Action(NString(text), GetHandle(&Self), GetHandle(&Other)); }
	// Drops GetValue's answer on whether the name was found; a test for absence asks HasValue
	// instead.
	GenericData Value(const char* name)
	{
		GenericData out;
		(void)SelfData->GetValue(NHashedString(name, false), out);
		return out;
	}

	// Declared before the entities, so it is built first and destroyed after them.
	entitytest::LogicTables Tables;
	NEntity Self{EEnforcement_None};
	NEntity Other{EEnforcement_None};
	NDataComponent* SelfData = nullptr;
};

} // namespace

TEST_F(NDefaultActionCallbacksTest, DataVerbs)
{
	Act("init self hp 5");
	EXPECT_TRUE(Value("hp") == gendata::Int(5)) << "init creates";
	Act("init self hp 9");
	EXPECT_TRUE(Value("hp") == gendata::Int(5)) << "init keeps";
	// 5 + 1 + 1 gives 7: inc and add do the same, and a verb matches in any case.
	Act("INC self hp 1");
	Act("add self hp 1");
	EXPECT_TRUE(Value("hp") == gendata::Int(7));
	// Worked through, 7 - 2 is 5, times 3 is 15, divided by 5 is 3.
	Act("sub self hp 2");
	Act("mul self hp 3");
	Act("div self hp 5");
	EXPECT_TRUE(Value("hp") == gendata::Int(3));
	Act("max self hp 4");
	Act("min self hp 2");
	EXPECT_TRUE(Value("hp") == gendata::Int(2)) << "max 4 then min 2";
	Act("set self hp 8");
	EXPECT_TRUE(Value("hp") == gendata::Int(8)) << "set overwrites";
	Act("cs self mp 1.5");
	EXPECT_TRUE(Value("mp") == gendata::Float(1.5f)) << "set creates";
	Act("inc nosuchtag hp 1");
	Act("inc self hp");
	Act("inc");
	EXPECT_TRUE(Value("hp") == gendata::Int(8)) << "a missing entity or value changes nothing";
	Act("clear self");
	EXPECT_FALSE(SelfData->HasValue(NHashedString("hp", false)));
	EXPECT_TRUE(ActionLog::Entries.empty()) << "every engine verb counts as handled, so the game's table is not asked";
	// No engine verb, so it must reach the recorder. That also proves the recorder was listening
	// while the list above stayed empty.
	Act("jump self");
	EXPECT_EQ(ActionLog::Texts(), std::vector<std::string>{"jump|self"});
}

TEST_F(NDefaultActionCallbacksTest, TimerPausedTwiceIsAsBefore)
{
	NTimerComponent* timer = Self.AddComponent<NTimerComponent>();
	timer->ApplyDefinitionData(With(Node("Timers"), {Node("Timer", {{"Name", "Blink"}, {"Duration", "1"}})}),
	                           kNoTemplates, false);
	Act("timer self start Blink");
	// Looked up once, by another spelling of the name that hashes alike. The commands that follow
	// must change this same record.
	TimerRecord* record = timer->timers(NHashedString("blink", false));
	ASSERT_NE(record, nullptr);
	EXPECT_TRUE(record->active);
	Act("timer self pause Blink");
	EXPECT_FALSE(record->active);
	// Pause is a switch: the second one sets the timer going again.
	Act("timer self PAUSE Blink");
	EXPECT_TRUE(record->active);
	Act("timer self halt Blink");
	Act("timer self stop");
	EXPECT_TRUE(record->active) << "an unknown command or a missing name does nothing";
	Act("timer self stop Blink");
	EXPECT_FALSE(record->active);
}

TEST_F(NDefaultActionCallbacksTest, RunSwapsSelfAndOtherForAnotherEntitysScript)
{
	NScriptComponent* mine = Self.AddComponent<NScriptComponent>();
	NScriptComponent* theirs = Other.AddComponent<NScriptComponent>();
	mine->ApplyDefinitionData(With(Node("Script"), {With(Node("Function", {{"Name", "Hit"}}), {ActionNode("mine")})}),
	                          kNoTemplates, false);
	theirs->ApplyDefinitionData(
	    With(Node("Script"), {With(Node("Function", {{"Name", "Hit"}}), {ActionNode("theirs")})}), kNoTemplates, false);
	ActionLog::Entries.clear();
	// The entity that owns the script becomes self and the caller becomes other. With self as the
	// target, below, the two stay as they were, and a run without a function name records nothing,
	// hence two entries.
	Act("run other Hit");
	Act("runfunction self Hit");
	Act("run other");
	ASSERT_EQ(ActionLog::Entries.size(), 2u);
	EXPECT_EQ(ActionLog::Entries[0].tokens, "theirs");
	EXPECT_EQ(ActionLog::Entries[0].self, GetHandle(&Other).Key);
	EXPECT_EQ(ActionLog::Entries[0].other, GetHandle(&Self).Key);
	EXPECT_EQ(ActionLog::Entries[1].tokens, "mine");
	EXPECT_EQ(ActionLog::Entries[1].self, GetHandle(&Self).Key);
	EXPECT_EQ(ActionLog::Entries[1].other, GetHandle(&Other).Key);
}

TEST_F(NDefaultActionCallbacksTest, AchievementVerbsPassTheEmptyTextAndNameWhenAlone)
{
	std::vector<std::string> seen;
	std::vector<int32_t> ids;
	{
		// The inner block ends the fake's life, and so brings back the replaced host, before the
		// results are checked. The vectors its functions write to by reference are declared
		// outside and outlive it.
		logictest::FakeLogicHost host;
		host.Checked = [&seen](const NString& text) { seen.push_back(text.getString()); };
		host.Unlocked = [&ids](NHashedString name) { ids.push_back(name.getID()); };
		Act("checkach");
		Act("checkach Boss");
		Act("unlockach");
		Act("unlockach Boss");
	}
	EXPECT_EQ(seen, (std::vector<std::string>{"", "Boss"}));
	EXPECT_EQ(ids, (std::vector<int32_t>{NHashedString().getID(), NHashedString("boss", false).getID()}));
}
