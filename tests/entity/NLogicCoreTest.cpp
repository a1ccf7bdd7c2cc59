/*
 * Exercises how action and query texts reach registered callbacks. A text is cut into tokens, its
 * first token becomes the verb, and the callbacks are asked in the order they were added until one
 * returns true. Handlers may themselves run or defer actions, so later tests pin that tokens
 * survive nesting, that the queue drains in order, and that nesting and draining are both bounded.
 * The callbacks report through file-level globals; the fixture clears gCalls before a test, while
 * the tests reset the counters they use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntityTestSupport.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "entity/NLogicCore.h"

namespace
{

// What the recording callbacks saw: one entry per call, the verb id and the tokens joined by '|'.
struct Call
{
	// The hash id rather than the text, so that "INC" and "inc" can be compared as one verb.
	int32_t verb;
	std::string tokens;
	// Handle keys, where 0 stands for an empty NHandle. Callbacks that ignore their handles push 0
	// as well.
	uint32_t self;
	uint32_t other;
};
std::vector<Call> gCalls;

std::string Join(const NUtilVector<NString>& tokens)
{
	std::string out;
	for (uint32_t i = 0; i < tokens.Count; ++i)
		out += (i > 0 ? "|" : "") + std::string(tokens.Data[i].getString());
	return out;
}

// Takes whatever verb it is given: returning true ends the search, so a table registered behind it
// is not asked for that verb.
bool Record(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	gCalls.push_back({verb.getID(), Join(tokens), self.Key, other.Key});
	return true;
}

// The engine's table of the tests: knows only "inc".
bool EngineTable(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	// Comparing hashed strings instead of token 0 lets "INC" match too. Returning false hands the
	// verb to the next table.
	if (verb != NHashedString("inc", false))
		return false;
	// The prefix tells this record apart from one made by Record for the same verb.
	gCalls.push_back({verb.getID(), "engine:" + Join(tokens), 0, 0});
	return true;
}

class NLogicCoreTest : public ::testing::Test
{
protected:
	// gCalls outlives a single test, and the tests check its exact size, so left-over entries
	// would make them fail.
	void SetUp() override { gCalls.clear(); }
	// The tests count on starting without callbacks: a left-over Record would take "dance" where
	// one of them expects no table to know it.
	entitytest::LogicTables Tables;
};

TEST_F(NLogicCoreTest, VerbsMatchWithoutCaseAndTokensKeepTheirSpelling)
{
	NLogicApplicator::AddActionCallback(Record);
	NEntity self(EEnforcement_None), other(EEnforcement_None);
	NLogicCore::Action("INC self hp 1", self.GetHandle(), other.GetHandle());
	NLogicCore::Action("inc self hp 1", self.GetHandle(), NHandle());
	ASSERT_EQ(gCalls.size(), 2u);
	EXPECT_EQ(gCalls[0].verb, gCalls[1].verb) << "one verb whatever its case";
	EXPECT_EQ(gCalls[0].tokens, "INC|self|hp|1") << "token 0 is the verb as written";
	EXPECT_EQ(gCalls[0].self, self.GetHandle().Key);
	EXPECT_EQ(gCalls[0].other, other.GetHandle().Key);
	EXPECT_EQ(gCalls[1].other, 0u);
}

TEST_F(NLogicCoreTest, TextsAreCutIntoTokens)
{
	NLogicApplicator::AddActionCallback(Record);
	struct Case
	{
		const char* text;
		const char* tokens;
	};
	// Expected tokens are joined by '|'. A bare dot is a token of its own, so Bat.xdd gives three,
	// while quotes of either kind keep it whole and are dropped. The other kind of quote inside is
	// plain text, an unclosed quote runs to the end of the text, and the minus in x-3 opens the
	// new token -3.
	const Case cases[] = {
	    {"load Bat.xdd", "load|Bat|.|xdd"},
	    {"load 'Bat.xdd'", "load|Bat.xdd"},
	    {"set x-3", "set|x|-3"},
	    {"say \"it's open\" now", "say|it's open|now"},
	    {"say 'never closed", "say|never closed"},
	    {"  \t spaced\r\nout  ", "spaced|out"},
	};
	for (const Case& c : cases)
	{
		gCalls.clear();
		NLogicCore::Action(c.text, NHandle(), NHandle());
		ASSERT_EQ(gCalls.size(), 1u) << c.text;
		EXPECT_EQ(gCalls[0].tokens, c.tokens) << c.text;
	}
}

TEST_F(NLogicCoreTest, TextsWithoutTokensCallNothing)
{
	NLogicApplicator::AddActionCallback(Record);
	// Without a token there is no verb to look up, so even a callback that accepts everything must
	// stay silent.
	for (const char* text : {"", "   ", "\t\r\n", "\x01"})
		NLogicCore::Action(text, NHandle(), NHandle());
	NLogicCore::Action(NString(), NHandle(), NHandle());
	EXPECT_TRUE(gCalls.empty());
}

TEST_F(NLogicCoreTest, TheFirstTableThatKnowsAVerbWinsAndNullEntriesAreSkipped)
{
	// Null entries stand before and between the real tables, so a lookup that stopped at one or
	// called it would fail here.
	NLogicApplicator::AddActionCallback(nullptr);
	NLogicApplicator::AddActionCallback(EngineTable);
	NLogicApplicator::AddActionCallback(nullptr);
	// Called directly instead of through Action because the return value is the point: false means
	// that the registered tables all passed.
	EXPECT_FALSE(
	    NLogicApplicator::RunAction(NHashedString("dance", false), NUtilVector<NString>(), NHandle(), NHandle()))
	    << "no table knows it yet";
	// Added last, so it sees only what EngineTable refused: "inc" stops there, "dance" comes
	// through.
	NLogicApplicator::AddActionCallback(Record);
	NLogicCore::Action("INC self hp 1", NHandle(), NHandle());
	NLogicCore::Action("dance self", NHandle(), NHandle());
	ASSERT_EQ(gCalls.size(), 2u);
	EXPECT_EQ(gCalls[0].tokens, "engine:INC|self|hp|1") << "the engine's table shadows the game's";
	EXPECT_EQ(gCalls[1].tokens, "dance|self") << "an unknown verb reaches the game's table past a null entry";
}

// Grows the callback table while it is being walked, then passes. A walk that fixed its count at
// the start would miss the new entry.
bool RegistersAnother(const NHashedString&, const NUtilVector<NString>&, NHandle, NHandle)
{
	NLogicApplicator::AddActionCallback(Record);
	return false;
}

TEST_F(NLogicCoreTest, ACallbackRegisteredDuringARunIsAskedInThatRun)
{
	NLogicApplicator::AddActionCallback(RegistersAnother);
	NLogicCore::Action("late", NHandle(), NHandle());
	// RegistersAnother records nothing itself, so this one entry can only come from the Record it
	// added.
	ASSERT_EQ(gCalls.size(), 1u);
	EXPECT_EQ(gCalls[0].tokens, "late");
}

// "outer" runs "inner" actions from its handler and then looks at its own tokens again.
bool Nesting(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	if (verb == NHashedString("outer", false))
	{
		// Copied before the nested runs, so that any change to the tokens behind the reference
		// shows as a difference between the two halves of the final record.
		const std::string before = Join(tokens);
		NLogicCore::Action("inner a b c", NHandle(), NHandle());
		NLogicCore::Action("inner d", NHandle(), NHandle());
		gCalls.push_back({verb.getID(), before + " then " + Join(tokens), 0, 0});
		return true;
	}
	gCalls.push_back({verb.getID(), Join(tokens), 0, 0});
	return true;
}

TEST_F(NLogicCoreTest, AnActionRunByAHandlerLeavesTheOuterTokensIntact)
{
	NLogicApplicator::AddActionCallback(Nesting);
	NLogicCore::Action("outer x y", NHandle(), NHandle());
	ASSERT_EQ(gCalls.size(), 3u);
	EXPECT_EQ(gCalls[0].tokens, "inner|a|b|c");
	EXPECT_EQ(gCalls[1].tokens, "inner|d");
	EXPECT_EQ(gCalls[2].tokens, "outer|x|y then outer|x|y");
	NLogicCore::Action("inner again", NHandle(), NHandle());
	EXPECT_EQ(gCalls.back().tokens, "inner|again") << "the shared vector is free again afterwards";
}

// "chain" defers "tail" once while the queue drains.
bool Chaining(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	gCalls.push_back({verb.getID(), Join(tokens), self.Key, other.Key});
	// Only "chain" defers, so "tail" queues nothing further and the drain can end.
	if (verb == NHashedString("chain", false))
		NLogicCore::DeferAction("tail", self, other);
	return true;
}

TEST_F(NLogicCoreTest, DeferredActionsRunInOrderInOneDrain)
{
	NLogicApplicator::AddActionCallback(Chaining);
	NEntity self(EEnforcement_None);
	NLogicCore::DeferAction("first", self.GetHandle(), NHandle());
	NLogicCore::DeferAction("chain", self.GetHandle(), NHandle());
	NLogicCore::DeferAction("last", NHandle(), NHandle());
	EXPECT_TRUE(gCalls.empty()) << "deferring runs nothing";
	NLogicCore::RunDeferredActions();
	// Four runs from three queued actions: "chain" adds "tail" behind "last" while the drain is
	// under way.
	ASSERT_EQ(gCalls.size(), 4u);
	EXPECT_EQ(gCalls[0].tokens, "first");
	EXPECT_EQ(gCalls[0].self, self.GetHandle().Key) << "the handles travel with the text";
	EXPECT_EQ(gCalls[1].tokens, "chain");
	EXPECT_EQ(gCalls[2].tokens, "last");
	EXPECT_EQ(gCalls[3].tokens, "tail") << "deferred during the drain, run in the same drain";
	EXPECT_EQ(gCalls[3].self, self.GetHandle().Key);
	EXPECT_EQ(NLogicCore::DeferredActions.Count, 0u);
	NLogicCore::RunDeferredActions();
	EXPECT_EQ(gCalls.size(), 4u) << "an empty queue runs nothing";
}

uint32_t gAgainRuns = 0;
// Queues one action for each one it runs, so the queue does not run dry and only the cap can end
// the drain.
bool DefersItself(const NHashedString&, const NUtilVector<NString>&, NHandle, NHandle)
{
	++gAgainRuns;
	NLogicCore::DeferAction("again", NHandle(), NHandle());
	return true;
}

TEST_F(NLogicCoreTest, AnActionThatDefersItselfEndsTheDrainAtTheCap)
{
	NLogicApplicator::AddActionCallback(DefersItself);
	gAgainRuns = 0;
	NLogicCore::DeferAction("again", NHandle(), NHandle());
	const std::string log = entitytest::LoggedDuring([] { NLogicCore::RunDeferredActions(); });
	EXPECT_EQ(gAgainRuns, NLogicCore::MaxDeferredPerDrain);
	EXPECT_EQ(entitytest::CountOf(log, "Dev Error: "), 1u) << log;
	// Each run takes one entry and adds one, so the count is still 1 when the cap is reached.
	ASSERT_EQ(NLogicCore::DeferredActions.Count, 1u) << "the one left waits for the next drain";
	EXPECT_EQ(std::string(NLogicCore::DeferredActions.Data[0].text.getString()), "again");
	NLogicCore::RunDeferredActions();
	EXPECT_EQ(gAgainRuns, 2 * NLogicCore::MaxDeferredPerDrain) << "the next drain goes on from there";
}

uint32_t gRecurseRuns = 0;
uint32_t gDeepest = 0;
// Runs itself twice: without a bound the stack overflows; with a bound that only cut the deepest
// call, the two branches would still make 2^64 calls.
bool RunsItselfTwice(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	// Other verbs go to Record, which lets the closing "plain" action show that dispatch works
	// again.
	if (verb != NHashedString("recurse", false))
		return Record(verb, tokens, NHandle(), NHandle());
	++gRecurseRuns;
	// Sampled inside the handler, where the running call is already counted.
	if (NLogicCallScope::Depth > gDeepest)
		gDeepest = NLogicCallScope::Depth;
	NLogicCore::Action("recurse", NHandle(), NHandle());
	NLogicCore::Action("recurse", NHandle(), NHandle());
	return true;
}

TEST_F(NLogicCoreTest, AnActionThatRunsItselfStopsAtTheNestingBound)
{
	NLogicApplicator::AddActionCallback(RunsItselfTwice);
	gRecurseRuns = 0;
	gDeepest = 0;
	const std::string log = entitytest::LoggedDuring([] { NLogicCore::Action("recurse", NHandle(), NHandle()); });
	EXPECT_EQ(gDeepest, NLogicCore::MaxCallDepth);
	// One run per level. The first branch goes straight down to the bound, and the second branches
	// are refused while the chain unwinds. With a bound of 3 that is 3 runs, not 1 + 2 + 4 = 7.
	EXPECT_EQ(gRecurseRuns, NLogicCore::MaxCallDepth) << "the chain is cut off once the bound is hit";
	EXPECT_EQ(entitytest::CountOf(log, "Dev Error: "), 1u) << log;
	EXPECT_EQ(NLogicCallScope::Depth, 0u);
	NLogicCore::Action("plain", NHandle(), NHandle());
	ASSERT_EQ(gCalls.size(), 1u) << "the next action runs normally";
	EXPECT_EQ(gCalls[0].tokens, "plain");
}

bool gAnswer = false;
int gQueries = 0;
bool AnswersIs(bool& result, const NHashedString& verb, const NUtilVector<NString>&, NHandle, NHandle)
{
	++gQueries;
	if (verb != NHashedString("is", false))
		return false;
	result = gAnswer;
	return true;
}
// Leaves a stray true and then passes, to show that a result counts only when its table also
// returns true.
bool LeavesTrueButPasses(bool& result, const NHashedString&, const NUtilVector<NString>&, NHandle, NHandle)
{
	result = true;
	return false;
}

TEST_F(NLogicCoreTest, AQueryNodeAsksTheQueryTablesWithItsText)
{
	NDefFileNode node;
	// The query lives under the "Text" key, and its first token is the verb, so IS reaches the
	// "is" check below whatever its case.
	node.SetKeyValue(NHashedString("Text", false), "IS self ready");
	EXPECT_FALSE(NLogicCore::QueryAmbiguous(node, NHandle(), NHandle())) << "no table";

	// Each query first meets a null entry and a stray true before AnswersIs is asked. The run with
	// gAnswer false proves that the stray value does not survive.
	NLogicApplicator::AddQueryCallback(nullptr);
	NLogicApplicator::AddQueryCallback(LeavesTrueButPasses);
	NLogicApplicator::AddQueryCallback(AnswersIs);
	gQueries = 0;
	gAnswer = true;
	EXPECT_TRUE(NLogicCore::QueryAmbiguous(node, NHandle(), NHandle()));
	gAnswer = false;
	EXPECT_FALSE(NLogicCore::QueryAmbiguous(node, NHandle(), NHandle()));
	EXPECT_EQ(gQueries, 2);

	NDefFileNode unknown;
	unknown.SetKeyValue(NHashedString("Text", false), "what now");
	EXPECT_FALSE(NLogicCore::QueryAmbiguous(unknown, NHandle(), NHandle()))
	    << "an unanswered query is false whatever a table left in the result";
	EXPECT_FALSE(NLogicCore::QueryAmbiguous(NDefFileNode(), NHandle(), NHandle())) << "no Text key";
}

} // namespace
