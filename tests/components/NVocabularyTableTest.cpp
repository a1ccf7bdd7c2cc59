/*
 * Checks the table that maps action words to the engine's handlers, and the order in which
 * callbacks see a word. The fixture registers the engine's callback first and a recording game
 * callback second, so a word reaches the recorder only if the engine did not take it. The callback
 * list is static, so it is emptied before and after each test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "components/NDefaultVocabulary.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"

namespace
{

// Every word of the engine's action table, in the order the table is told; the rows marked share
// one handler.
const char* const EngineVerbs[] = {
    "add",
    "inc",
    "sub",
    "dec",
    "min",
    "max",
    "mul",
    "div",
    "cs",
    "set",
    "init",
    "clear",
    "damage",
    "heal",
    "healcap",
    "setmaxhealth",
    "incmaxhealth",
    "incshield",
    "delete",
    "pickup",
    "initdialog",
    "spawn",
    "spawner",
    "rest",
    "run",
    "runscript",
    "runfunction",
    "timer",
    "anim",
    "render",
    "collision",
    "frob",
    "initphysics",
    "zeromovement",
    "respawn",
    "checkpoint",
    "rejump",
    "setpal",
    "setsubpal",
    "ai",
    "trycollect",
    "suppressphysics",
    "setphysconsts",
    "setidleanim",
    "sethurtanim",
    "setallegiance",
    "face",
    "runfunctiononattachments",
    "kill",
    "checkach",
    "unlockach",
};

std::vector<std::string> gGameVerbs;

// Stands in for a game's own action table: it notes the first token, which is the action word, and
// reports the action as handled.
bool GameAction(const NHashedString&, const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	gGameVerbs.push_back(tokens.Data[0].getString());
	return true;
}

class NVocabularyTableTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NLogicApplicator::ActionCallbacks.clear();
		// The order matters: with the game callback in front, it would see the engine's words too.
		NLogicApplicator::AddActionCallback(&NDefaultActionCallbacks::DefaultAction);
		NLogicApplicator::AddActionCallback(&GameAction);
		InstallDefaultVocabulary();
		gGameVerbs.clear();
	}
	void TearDown() override
	{
		RemoveDefaultVocabulary();
		NLogicApplicator::ActionCallbacks.clear();
	}
};

} // namespace

// Six words reuse the handler of another word, "run" sharing with two of them, which leaves 51 - 6
// = 45 different handlers.
TEST_F(NVocabularyTableTest, TheTableHolds51WordsFor45Handlers)
{
	static_assert(sizeof(EngineVerbs) / sizeof(EngineVerbs[0]) == 51, "the list names every word once");
	// The map has to be filled before the lookups below read it directly.
	NDefaultActionCallbacks::TryInitMap();
	std::set<NDefaultActionCallbacks::Handler> handlers;
	for (const char* word : EngineVerbs)
	{
		NDefaultActionCallbacks::Handler* handler = NDefaultActionCallbacks::TagMap(NHashedString(word, false));
		EXPECT_NE(handler, nullptr) << word << " is a word of the table";
		if (handler == nullptr)
			continue;
		EXPECT_NE(*handler, nullptr) << word;
		handlers.insert(*handler);
	}
	// Every listed word was looked up above, so an equal count means that the table holds nothing
	// else.
	EXPECT_EQ(NDefaultActionCallbacks::TagMap.Count, 51u) << "no word beyond the list";
	EXPECT_EQ(handlers.size(), 45u);
	const std::pair<const char*, const char*> shared[] = {{"add", "inc"},         {"sub", "dec"},
	                                                      {"cs", "set"},          {"run", "runscript"},
	                                                      {"run", "runfunction"}, {"setpal", "setsubpal"}};
	for (const auto& [a, b] : shared)
	{
		NDefaultActionCallbacks::Handler* first = NDefaultActionCallbacks::TagMap(NHashedString(a, false));
		NDefaultActionCallbacks::Handler* second = NDefaultActionCallbacks::TagMap(NHashedString(b, false));
		ASSERT_TRUE(first != nullptr && second != nullptr) << a << " and " << b;
		EXPECT_EQ(*first, *second) << a << " and " << b << " share a handler";
	}
}

TEST_F(NVocabularyTableTest, TheGamesTableNeverSeesAnEngineWord)
{
	for (const char* word : EngineVerbs)
	{
		// Each word is tried bare and then with arguments naming a tag that should match nothing,
		// both with null handles. The engine must claim its word even when there is nothing to act
		// on.
		NLogicCore::Action(NString(word), NHandle(), NHandle());
		NLogicCore::Action(NString((std::string(word) + " nosuchtag hp 1").c_str()), NHandle(), NHandle());
	}
	EXPECT_TRUE(gGameVerbs.empty()) << "the game saw " << (gGameVerbs.empty() ? "" : gGameVerbs.front());
	// Shows that the recorder does work: without this, an empty list could also mean that the game
	// callback was never reached.
	NLogicCore::Action(NString("gameonlyword"), NHandle(), NHandle());
	EXPECT_EQ(gGameVerbs.size(), 1u);
}
