// The console's command registry: parsing a line into words, running and replacing commands, the command
// line, autocomplete and the stack of text-input receivers.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/NBaseGame.h"
#include "data/NConfigFile.h"
#include "data/NLocMgr.h"
#include "ConsoleTestSupport.h"

namespace
{
// Keeps the words as strings of their own, since parseCommand hands out bare char pointers in a
// vector that is local to Parse.
struct Parsed
{
	std::vector<std::string> Words;
	// What parseCommand returned: true once a separator or a quote has marked off a word, false
	// for no word at all or a single unquoted one that runs to the end of the line. So "quit"
	// gives false and "quit " true.
	bool Separated = false;
};

Parsed Parse(const char* line)
{
	NUtilVector<char*> words;
	Parsed result;
	result.Separated = NBaseGame::parseCommand(line, words);
	for (uint32_t i = 0; i < words.Count; ++i)
		result.Words.emplace_back(words.Data[i]);
	return result;
}

// The brackets keep word boundaries visible in a comparison: one word "a b" gives [a b], two words
// give [a][b], and an empty word still shows as [].
std::string Join(const std::vector<std::string>& words)
{
	std::string text;
	for (const std::string& word : words)
		text += "[" + word + "]";
	return text;
}

// Handlers are registered as plain functions and get no user pointer, so they can only report
// through globals. These keep their values between tests; a test that counts calls has to zero
// them first.
int gFirstCalls = 0;
int gSecondCalls = 0;
std::vector<std::string> gSeenWords;
void FirstHandler(NUtilVector<char*>& words, void* user)
{
	++gFirstCalls;
	// Cleared on each call, so it holds the words of the latest command only.
	gSeenWords.clear();
	for (uint32_t i = 0; i < words.Count; ++i)
		gSeenWords.emplace_back(words.Data[i]);
	EXPECT_EQ(user, nullptr) << "the console passes no user pointer";
}
void SecondHandler(NUtilVector<char*>&, void*)
{
	++gSecondCalls;
}

struct FakeReceiver : QeskTextInput
{
	void EditText(const SDL_TextEditingEvent&) override { ++Edits; }
	void InputText(const SDL_TextInputEvent&) override { ++Inputs; }
	int Edits = 0;
	int Inputs = 0;
};
} // namespace

TEST(ConsoleParser, SplitsLinesIntoWords)
{
	struct Case
	{
		const char* Name;
		const char* Line;
		std::vector<std::string> Words;
		bool Separated;
	};
	// A quote opens a phrase only at the start of a word, and only the same character closes it;
	// inside a word or a phrase the other kind is ordinary text. In "\"ab\"cd" the second quote
	// ends "ab", and "cd" starts a new word without a separator between them.
	const Case cases[] = {
	    {"empty line", "", {}, false},
	    {"separators only", " \t\r\n\v\f", {}, false},
	    {"one word to the end", "quit", {"quit"}, false},
	    {"leading separators do not count", "   quit", {"quit"}, false},
	    {"a trailing separator ends the word", "quit ", {"quit"}, true},
	    {"words by every separator", "a\tb\nc\vd\fe\rf g", {"a", "b", "c", "d", "e", "f", "g"}, true},
	    {"double-quoted phrase with a space and an apostrophe", "say \"it's here\"", {"say", "it's here"}, true},
	    {"single-quoted phrase with a double quote", "say 'a \"b\" c'", {"say", "a \"b\" c"}, true},
	    {"two equal quotes give one empty word", "set \"\"", {"set", ""}, true},
	    {"a lone quoted word sets the flag", "\"quit\"", {"quit"}, true},
	    {"a quote inside a word stays", "it's don\"t", {"it's", "don\"t"}, true},
	    {"letters after a closing quote start the next word", "\"ab\"cd", {"ab", "cd"}, true},
	    {"an unterminated quote takes the rest", "say \"a b 'c", {"say", "a b 'c"}, true},
	    {"an unterminated quote ends the parse", "'x y", {"x y"}, true},
	};
	for (const Case& c : cases)
	{
		const Parsed parsed = Parse(c.Line);
		EXPECT_EQ(Join(parsed.Words), Join(c.Words)) << c.Name;
		EXPECT_EQ(parsed.Separated, c.Separated) << c.Name;
	}
}

TEST(ConsoleParser, LongLinesAreCutAtTheBuffer)
{
	// 96 characters fit; the rest of a longer line is dropped instead of written past the buffer.
	const std::string word(120, 'w');
	const Parsed parsed = Parse(word.c_str());
	ASSERT_EQ(parsed.Words.size(), 1u);
	EXPECT_EQ(parsed.Words[0], std::string(96, 'w'));

	// The 95 letters and the space fill the 96 characters exactly, so "tail" is dropped whole and
	// leaves no partial second word.
	const std::string words = std::string(95, 'a').append(" tail");
	EXPECT_EQ(Join(Parse(words.c_str()).Words), std::string("[").append(95, 'a').append("]"))
	    << "the cut falls on the separator";
}

TEST(ConsoleRegistry, CommandWordsIgnoreCaseAndLaterRegistrationsWin)
{
	apptest::ConsoleFixture console;
	gFirstCalls = gSecondCalls = 0;
	// The console already has a "quit" of its own, so this first registration is itself a
	// replacement; the three lines below must reach FirstHandler instead of ending the game.
	console.Game->RegisterConsoleCommand(NHashedString("quit"), &FirstHandler, NString(), false);
	for (const char* line : {"QUIT", "Quit", "quit now"})
		console.Run(line);
	EXPECT_EQ(gFirstCalls, 3);
	EXPECT_EQ((std::vector<std::string>{"quit", "now"}), gSeenWords) << "the handler gets the words as typed";

	// The name differs only in case and must land on the same entry; looking up "quit" below finds
	// the new usage text.
	console.Game->RegisterConsoleCommand(NHashedString("QUIT"), &SecondHandler, NString("again"), false);
	console.Run("quit");
	EXPECT_EQ(gFirstCalls, 3);
	EXPECT_EQ(gSecondCalls, 1) << "registering a name again replaces its handler";
	EXPECT_STREQ(console.Game->ConsoleCommands(NHashedString("quit"))->usage.getString(), "again");
}

TEST(ConsoleRegistry, EchoesUnknownWordsAndIgnoresEmptyLines)
{
	apptest::ConsoleFixture console;
	EXPECT_EQ(console.Run("frobnicate 1"),
	          (std::vector<std::string>{"> frobnicate 1", "command \"frobnicate\" unrecognized"}));
	EXPECT_EQ(console.Run("   "), (std::vector<std::string>{">    "})) << "a line without a word is ignored";
	// The name has 7 + 100 = 107 characters. The parser keeps 96, so the message shows "unknown"
	// and 89 of the x's.
	const std::string longLine = "unknown" + std::string(100, 'x');
	const std::vector<std::string> lines = console.Run(longLine.c_str());
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[1], "command \"unknown" + std::string(89, 'x') + "\" unrecognized");
}

TEST(ConsoleRegistry, CommandLineSwitchesXOutInTheFirstPassOnly)
{
	apptest::ConsoleFixture console;
	// The X-out flag lives in the shared manager, so the test starts with a new one and drops it
	// at the end, or later tests would read X-ed out texts.
	NLocMgr::DestroyInstance();
	console.Game->commandLine("-window testloc", true);
	EXPECT_FALSE(NLocMgr::GetInstance()->bXOut) << "the second pass does nothing";
	console.Game->commandLine("", false);
	EXPECT_FALSE(NLocMgr::GetInstance()->bXOut);
	// The switch is found behind another word and whatever its case.
	console.Game->commandLine("-window TestLoc", false);
	EXPECT_TRUE(NLocMgr::GetInstance()->bXOut);
	NLocMgr::DestroyInstance();
}

TEST(ConsoleAutocomplete, OffersVisibleNamesWithTheirOffsets)
{
	apptest::ConsoleFixture console;
	NUtilVector<ConsoleCommandMatch> matches;
	char typed[] = "on";
	// The result is the length of the word being completed, without separators: 2 for "on", 3 for
	// "set " and 0 for blanks.
	EXPECT_EQ(console.Game->GetAutocompleteMatches(typed, matches), 2);
	std::vector<std::string> names;
	for (uint32_t i = 0; i < matches.Count; ++i)
	{
		const std::string name = matches.Data[i].name.getString();
		names.push_back(name);
		// The offset is where the typed text first occurs in the name, 1 in "console" and 5 in
		// "version", so names match in the middle as well as at the start.
		EXPECT_EQ(matches.Data[i].offset, static_cast<int32_t>(name.find("on"))) << name;
	}
	for (const char* expected : {"console", "version", "config", "listconfigsections"})
		EXPECT_EQ(std::count(names.begin(), names.end(), expected), 1) << expected;
	EXPECT_EQ(std::count(names.begin(), names.end(), "quit"), 0);
	EXPECT_EQ(std::count(names.begin(), names.end(), "exportdevicetranslations"), 0)
	    << "developer commands are hidden while DevMode is off";

	// The trailing space marks the word as finished, which rules out "setres" and other names that
	// merely contain "set".
	char set[] = "set ";
	EXPECT_EQ(console.Game->GetAutocompleteMatches(set, matches), 3);
	ASSERT_EQ(matches.Count, 1u) << "a finished word matches whole names only";
	EXPECT_STREQ(matches.Data[0].name.getString(), "set");
	EXPECT_STREQ(matches.Data[0].usage.getString(), "[section] variable value");
	EXPECT_EQ(matches.Data[0].offset, 0);

	// The vector still holds the match for "set"; a line without a word has to empty it, not leave
	// old offers standing.
	char blank[] = "  ";
	EXPECT_EQ(console.Game->GetAutocompleteMatches(blank, matches), 0);
	EXPECT_EQ(matches.Count, 0u);
}

TEST(ConsoleAutocomplete, DeveloperCommandsShowOnlyInDevModeButAlwaysRun)
{
	apptest::ConsoleFixture console;
	NUtilVector<ConsoleCommandMatch> matches;
	// True only if the exact name is among the offers, not merely some name containing it. The
	// copy has room for the 96 characters a console line can hold and the terminator.
	auto offered = [&](const char* text)
	{
		char line[97];
		std::snprintf(line, sizeof(line), "%s", text);
		console.Game->GetAutocompleteMatches(line, matches);
		for (uint32_t i = 0; i < matches.Count; ++i)
			if (std::string(matches.Data[i].name.getString()) == text)
				return true;
		return false;
	};
	EXPECT_FALSE(offered("exportcsv"));
	EXPECT_TRUE(offered("vatch"));
	EXPECT_FALSE(offered("zeph"));
	EXPECT_FALSE(offered("zephrin"));
	EXPECT_EQ(console.Run("exportcsv").size(), 1u) << "typed in full it runs (and writes nothing to the console)";
	EXPECT_EQ(console.Run("EXPORTCSV").size(), 1u);

	// The commands are not registered again after this change, so DevMode has to be read when
	// matches are asked for.
	ASSERT_TRUE(console.Fixture.Config->SetVariableValue(gNullStr, NHashedString("DevMode"), "true"));
	EXPECT_TRUE(offered("exportcsv"));
	EXPECT_TRUE(offered("zephrin"));
}

TEST(ConsoleReceivers, EachReceiverIsStackedOnceAndTheTopGetsText)
{
	apptest::ConsoleFixture console;
	NBaseGame* game = console.Game;
	// A local object whose address goes into the game's stack of receivers; it must be removed
	// before the test ends.
	FakeReceiver menu;
	game->AddQeskTextInterface(&game->Console);
	game->AddQeskTextInterface(&game->Console);
	EXPECT_EQ(game->TextInputReceivers.Count, 1u);
	game->AddQeskTextInterface(&menu);
	game->AddQeskTextInterface(&game->Console);
	ASSERT_EQ(game->TextInputReceivers.Count, 2u);
	EXPECT_EQ(game->TextInputReceivers.Data[1], &menu) << "adding again does not move a receiver to the top";

	// The console is still on the stack, below the menu; only the top receiver is given the text.
	game->InputTextInterface(SDL_TextInputEvent{});
	game->EditTextInterface(SDL_TextEditingEvent{});
	EXPECT_EQ(menu.Inputs, 1);
	EXPECT_EQ(menu.Edits, 1);

	game->RemoveQeskTextInterface(&menu);
	// Removing a receiver that is no longer there must do nothing; in particular it must not take
	// the console off in its place.
	game->RemoveQeskTextInterface(&menu);
	game->RemoveQeskTextInterface(&game->Console);
	EXPECT_EQ(game->TextInputReceivers.Count, 0u);
	game->InputTextInterface(SDL_TextInputEvent{}); // nothing to deliver to
	EXPECT_EQ(menu.Inputs, 1);
}
