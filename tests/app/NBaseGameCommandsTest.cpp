// The engine's console commands, run through the console as a player types them; the console's output
// lines and the files in a temporary data folder show what each did.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/NBaseGame.h"
#include "app/NVersionInfo.h"
#include "components/NAchievementsComponent.h"
#include "core/NEntity.h"
#include "core/NRTTIBase.h"
#include "data/NConfigFile.h"
#include "data/NINIFile.h"
#include "data/NLocMgr.h"
#include "data/NStreamMgr.h"
#include "render/NCamera.h"
#include "support/TestSupport.h"
#include "ConsoleTestSupport.h"

namespace
{
using Lines = std::vector<std::string>;

// The tests read the configuration with this key, while the typed lines spell it "Video", "video"
// and "VIDEO"; section lookups have to ignore case for the two to meet.
const NHashedString Video("Video");

// A game whose quit is counted instead of ending anything, and whose achievements owner a test chooses.
class RecordingGame : public NBaseGame
{
public:
	// Both overrides append to one string, so it records the order of the calls as well as their
	// number, and the test goes on running after a quit command.
	void TerminateGameInProgress() override { Calls += "terminate;"; }
	void QuitGame() override { Calls += "quit;"; }
	// Builds the handle from Owner on each call, so a test can swap owners between two commands. A
	// null Owner gives an empty handle, the state in which no achievements exist to reach.
	NHandle GetAchievementsOwnerHandle() override { return Owner != nullptr ? GetHandle(Owner) : NHandle(); }

	std::string Calls;
	// Borrowed from the test, which sets it back to null before the object it points to goes out
	// of scope.
	NRTTIBase* Owner = nullptr;
};

// Counts the new fields of view it hears of.
class FOVGame : public NBaseGame
{
public:
	void OnSetFOV() override { ++FOVChanges; }
	int FOVChanges = 0;
};
} // namespace

TEST(ConsoleCommands, FOVSetInTheConsoleReachesTheCamera)
{
	// The game is handed to the fixture; the test keeps the pointer only to look inside and does
	// not delete it.
	FOVGame* game = new FOVGame();
	apptest::ConsoleFixture console(game);
	console.Run("set FOV 50");
	EXPECT_EQ(game->FOVChanges, 0) << "without a camera nothing happens";

	// The camera is declared after the console, so it is destroyed first. The game must not still
	// point at it by then, which is why Camera is cleared on the last line of the test.
	NCamera camera(75.0f, 1.0f, 0.1f, 100.0f);
	game->Camera = &camera;
	console.Run("set FOV 60");
	// The console takes degrees and the camera holds radians: 60 * 3.14159265 / 180 is about
	// 1.0472.
	EXPECT_NEAR(camera.FOV, 60.0f * 3.14159265f / 180.0f, 1e-5f) << "the camera's field of view, in radians";
	EXPECT_EQ(game->FOVChanges, 1) << "OnSetFOV runs once";
	game->Camera = nullptr;
}

TEST(ConsoleCommands, SetUnsetAndResetChangeVariablesAndRewriteTheFile)
{
	apptest::ConsoleFixture console;
	NConfigFile* config = console.Fixture.Config;
	struct Case
	{
		const char* Line;
		Lines Said; // after the echo
	};
	// With two words after "set" the first is a root variable, so "set VSync 0" fails although
	// [Video] has a VSync; three words name section, variable and value. Messages repeat the
	// command as typed ("ReSet"), and a missing variable carries its section only when one was
	// given. Only the first row changes anything, and the checks after the loop rely on it.
	const Case cases[] = {
	    {"SET Video VSync 0", {}},
	    {"set VSync 0", {"variable \"VSync\" not found"}},
	    {"set Video Nope 1", {"variable \"[Video].Nope\" not found"}},
	    {"set Video", {"\"set\" command requires optional section name and variable name and value"}},
	    {"unset", {"\"unset\" command requires variable name"}},
	    {"ReSet", {"\"ReSet\" command requires variable name"}},
	    {"reset Nope", {"variable \"Nope\" not found"}},
	    {"reset Video Nope", {"variable \"[Video].Nope\" not found"}},
	    {"unsetall", {"\"unsetall\" command requires section name"}},
	};
	for (const Case& c : cases)
	{
		// Without this, a file left by the row before would satisfy the existence check below,
		// even if this row wrote none.
		std::remove(console.ConfigPath().c_str());
		Lines expected{std::string("> ") + c.Line};
		expected.insert(expected.end(), c.Said.begin(), c.Said.end());
		EXPECT_EQ(console.Run(c.Line), expected) << c.Line;
		EXPECT_TRUE(testsupport::Exists(console.ConfigPath())) << c.Line << ": the file is written even on failure";
	}
	EXPECT_FALSE(config->GetVariableValue_Bool(Video, NHashedString("VSync")));
	// The file read here was written by the last row, the failed "unsetall", because each row
	// starts by removing it. That it still holds VSync: false shows that the configuration in
	// memory is written, not just what the command changed.
	EXPECT_NE(testsupport::ReadFile(console.ConfigPath()).find("VSync: false\r\n"), std::string::npos);

	console.Run("set video vsync 1 ignored");
	EXPECT_TRUE(config->GetVariableValue_Bool(Video, NHashedString("VSync"))) << "words past the value are ignored";
	// DevMode is a root variable, so it is set and reset without a section; "devmode" also shows
	// that variable names ignore case.
	console.Run("set DevMode true");
	console.Run("set video FXAA 2");
	console.Run("reset devmode");
	EXPECT_FALSE(config->GetVariableValue_Bool(gNullStr, NHashedString("DevMode")));
	// Resets the whole section at once: FXAA goes from the 2 set above back to its default of 0.
	console.Run("resetall VIDEO");
	EXPECT_EQ(config->GetVariableValue_Int(Video, NHashedString("FXAA")), 0);
}

TEST(ConsoleCommands, ShowAndListConfigurationLines)
{
	apptest::ConsoleFixture console;
	// The name is printed in its own spelling, not as typed. A value equal to its default stands
	// alone; a changed one gets an asterisk and the default after it, as FXAA does below.
	EXPECT_EQ(console.Run("show video vsync"), (Lines{"> show video vsync", "    VSync: true"}));
	console.Run("set video fxaa 3");
	EXPECT_EQ(console.Run("show Video FXAA")[1], "    FXAA: 3* (default: 0)");
	EXPECT_EQ(console.Run("show DevMode")[1], "    DevMode: false");
	EXPECT_EQ(console.Run("show Nope")[1], "variable \"Nope\" not found");
	EXPECT_EQ(console.Run("show Video Nope")[1], "variable \"[Video].Nope\" not found");
	EXPECT_EQ(console.Run("show")[1], "\"show\" command requires variable name");

	Lines lines = console.Run("listconfig");
	ASSERT_GE(lines.size(), 3u);
	// The root section has no name of its own and is reported as [NULL].
	EXPECT_EQ(lines[1], "Variables in config section [NULL] are:");
	EXPECT_EQ(lines[2], "    Language: ") << "the root variables follow in their order";
	lines = console.Run("listconfig video");
	EXPECT_EQ(lines[1], "Variables in config section [Video] are:");
	lines = console.Run("listconfigsections");
	EXPECT_EQ(lines[1], "Config sections are:");
	// Two lines for the echo and the heading, then one for each of the five sections.
	EXPECT_EQ(lines.size(), 2u + 5u) << "the root and four sections";
	lines = console.Run("listconfigdeltas");
	// Only FXAA, set to 3 earlier in this test, differs from its default. This list covers all
	// sections, so the variable is prefixed with its section, unlike in "show".
	EXPECT_EQ(lines, (Lines{"> listconfigdeltas", "Config deltas are:", "Video.FXAA: 3* (default: 0)"}));
}

TEST(ConsoleCommands, SlomoClampsTheGameSpeed)
{
	apptest::ConsoleFixture console;
	EXPECT_FLOAT_EQ(console.Game->GameSpeed, 1.0f);
	// Speeds are held within 0 to 10: 25 becomes 10 and -1 becomes 0. Text that is no number and
	// NaN both end as 0, infinity as 10. Rows with ordinary speeds stand between those that give
	// 0, so a zero is a real change and not left over from the row before. The last row leaves 10,
	// which the check after the loop expects to find unchanged.
	struct Case
	{
		const char* Line;
		float Speed;
	} const cases[] = {{"slomo 0.5", 0.5f}, {"slomo 25", 10.0f}, {"slomo -1", 0.0f},  {"slomo 3", 3.0f},
	                   {"slomo abc", 0.0f}, {"slomo 2", 2.0f},   {"slomo nan", 0.0f}, {"slomo inf", 10.0f}};
	for (const Case& c : cases)
	{
		console.Run(c.Line);
		EXPECT_FLOAT_EQ(console.Game->GameSpeed, c.Speed) << c.Line;
	}
	EXPECT_EQ(console.Run("slomo"), (Lines{"> slomo", "\"slomo\" command requires value"}));
	EXPECT_FLOAT_EQ(console.Game->GameSpeed, 10.0f) << "without a value nothing changes";
}

TEST(ConsoleCommands, HitchStallsOnlyForAFiniteDuration)
{
	apptest::ConsoleFixture console;
	const auto start = std::chrono::steady_clock::now();
	// An infinite, NaN, negative or unreadable duration must return at once and print only the
	// echo. An infinite wait would hang the test here instead of failing it.
	for (const char* line : {"hitch inf", "hitch nan", "hitch -inf", "hitch -1", "hitch abc"})
		EXPECT_EQ(console.Run(line).size(), 1u) << line;
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "none of these stalls";

	// Only a lower bound is checked, since a wait may last longer than asked on a busy machine.
	const auto before = std::chrono::steady_clock::now();
	console.Run("hitch 0.05");
	EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
	EXPECT_EQ(console.Run("hitch")[1], "\"hitch\" command requires variable duration");
}

TEST(ConsoleCommands, ComputerNamesAndTheirHashes)
{
	apptest::ConsoleFixture console;
	NBaseGame* game = console.Game;
	// The real host name differs from machine to machine, so it is only checked for being present;
	// the rows below replace it with fixed names.
	game->ReadHostName();
	EXPECT_FALSE(game->HostName.IsEmpty()) << "the machine has a host name";

	// ELF hash over signed bytes: "abc" is 0x6783; the byte 0xE9 counts as -23.
	struct Case
	{
		const char* Host;
		// For "abc" the hash shifts left by four bits and adds each byte: 0x61, then 0x610 + 0x62
		// = 0x672, then 0x6720 + 0x63 = 0x6783. For -23 the sum is 0xffffffe9; its top four bits
		// are folded in as 0xf0, giving 0xffffff19, and then cleared, giving 0x0fffff19.
		const char* Hash;
	} const cases[] = {{"abc", "0x00006783"}, {"\xE9", "0x0fffff19"}, {"", "0x00000000"}};
	for (const Case& c : cases)
	{
		game->HostName = NString(c.Host);
		// No debug name is given, so the message quotes an empty name while the hash is that of
		// HostName.
		EXPECT_EQ(console.Run("debugname")[1], std::string("Set debug PC name to \"\" with hash ") + c.Hash + ".")
		    << c.Host;
	}
	game->HostName = NString("abc");
	EXPECT_EQ(console.Run("debugname bob")[1], "Set debug PC name to \"bob\" with hash 0x00006952.");
	// The debug name takes the place of the host name here as well: "bob" hashes to 0x62, 0x68f,
	// then 0x6952, although HostName is still "abc".
	EXPECT_STREQ(game->GetHashedComputerName().getString(), "0x00006952");
	EXPECT_EQ(console.Run("showname")[1], "PC name is bob.");
	console.Run("debugname");
	EXPECT_EQ(console.Run("showname")[1], "PC name is abc.") << "an empty debug name clears the override";
}

TEST(ConsoleCommands, LanguageXOutsTextsWithoutWritingTheConfiguration)
{
	apptest::ConsoleFixture console;
	testsupport::TempDir source;
	// Two keys, of which the German file below translates one; the percentages further down follow
	// from that.
	source.Write("General.txt", "[Menu]\r\nTitle = New Game\r\nQuit = Quit\r\n");
	// The manager is a single shared instance. Dropping it gives the test a new one holding just
	// the table added here, so that other tables do not change the percentages.
	NLocMgr::DestroyInstance();
	NStreamMgr::GetInstance()->AddSourceFolder(source.Path().c_str());
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("General.txt");
	loc->SetDefaultPath("", false);
	// Looks the text up anew on each call, because the language commands exchange the texts behind
	// the same key.
	auto title = [&]
	{
		return std::string(
		    loc->GetString(NHashedString("General"), NHashedString("Menu"), NHashedString("Title")).getString());
	};

	EXPECT_EQ(console.Run("language xxx").size(), 1u);
	// Each letter of "New Game" becomes an X and the space stays, so the length and word breaks of
	// a text survive.
	EXPECT_EQ(title(), "XXX XXXX");
	EXPECT_STREQ(console.Fixture.Config->GetVariableValue_String(gNullStr, NHashedString("Language")).getString(),
	             "xxx");
	EXPECT_FALSE(testsupport::Exists(console.ConfigPath())) << "the language commands do not write Config.ini";

	// A language folder of the user's: its texts win, its coverage is what it translates.
	const std::string localized = console.UserFolder() + "Localization/Deutsch/General.txt";
	console.Run("setlanguage Deutsch"); // creates the localization folder
	ASSERT_TRUE(testsupport::Exists(console.UserFolder() + "Localization"));
	std::string folder = console.UserFolder() + "Localization/Deutsch";
	// mkdir creates a single level, so the Localization folder made by the command above has to
	// exist already.
	ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
	FILE* file = std::fopen(localized.c_str(), "wb");
	ASSERT_NE(file, nullptr);
	std::fputs("[Menu]\r\nTitle = Neues Spiel\r\n", file);
	std::fclose(file);
	// The first "setlanguage Deutsch" ran before there was a German file. The command is repeated
	// so that the file is picked up, and it also has to end the X-ing out that "language xxx"
	// began.
	console.Run("setlanguage Deutsch");
	EXPECT_FALSE(loc->bXOut);
	EXPECT_EQ(title(), "Neues Spiel");
	const Lines stats = console.Run("locstats");
	ASSERT_EQ(stats.size(), 3u);
	// This test adds no Startup table, so the language's own name cannot be looked up and the
	// lookup's message, with file, section and key, appears in its place.
	EXPECT_EQ(stats[1], "Current language: [File Startup for string NULL.Autoglottonym not found]");
	// Title is translated and Quit is not: one of two known strings.
	EXPECT_EQ(stats[2], "Percent of localization of known strings: 50.00%");

	console.Run("language");
	EXPECT_EQ(title(), "New Game") << "no language: the default texts";
	EXPECT_EQ(console.Run("locstats")[2], "Percent of localization of known strings: 0.00%");
	EXPECT_FALSE(testsupport::Exists(console.ConfigPath()));
	// Both managers outlive the test and the source folder is temporary, so they are dropped
	// before it goes; a later test would otherwise inherit a folder that is gone.
	NLocMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
}

// The shipped start-up table names the default language; a folder language of the user's names itself.
TEST(ConsoleCommands, LocStatsNamesTheLanguageFromTheStartupTable)
{
	apptest::ConsoleFixture console;
	NLocMgr::DestroyInstance();
	// Uses the table from the source tree rather than one written here, so a change to its keys
	// can change the results below.
	NStreamMgr::GetInstance()->AddSourceFolder(testsupport::SourcePath("content/engine").c_str());
	NLocMgr* loc = NLocMgr::GetInstance();
	loc->AddStringFile("Startup.txt");
	loc->SetDefaultPath("", true);
	Lines stats = console.Run("locstats");
	ASSERT_EQ(stats.size(), 3u);
	EXPECT_EQ(stats[1], "Current language: English");
	EXPECT_EQ(stats[2], "Percent of localization of known strings: 0.00%");

	console.Run("setlanguage Piratish"); // creates the localization folder
	const std::string folder = console.UserFolder() + "Localization/Piratish";
	ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
	FILE* file = std::fopen((folder + "/Startup.txt").c_str(), "wb");
	ASSERT_NE(file, nullptr);
	// The key stands before any section heading, which puts it in the unnamed section where
	// "locstats" looks for it.
	std::fputs("Autoglottonym = Piratish\r\n", file);
	std::fclose(file);
	console.Run("setlanguage Piratish");
	stats = console.Run("locstats");
	ASSERT_EQ(stats.size(), 3u);
	EXPECT_EQ(stats[1], "Current language: Piratish");
	EXPECT_EQ(stats[2], "Percent of localization of known strings: 50.00%") << "one of Startup's two keys";
	NLocMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
}

TEST(ConsoleCommands, DumpStringsCopiesEachTableOrSaysWhyNot)
{
	apptest::ConsoleFixture console;
	testsupport::TempDir source;
	// The comment line, the CRLF line ends and the bytes outside ASCII would not survive being
	// parsed and written back, or being converted as text; the byte comparison below would then
	// fail.
	const std::string input("; keys\r\n[Keyboard]\r\nQesk_Key40 = Return\r\n\xEF\xBB\xBF\n", 44);
	source.Write("Input.txt", input);
	// Two characters are fewer than the four of ".txt", so nothing can be cut off the name,
	// whereas "Input.txt" is reported as "Input".
	source.Write("ab", "short");
	NLocMgr::DestroyInstance();
	NStreamMgr::GetInstance()->AddSourceFolder(source.Path().c_str());
	NLocMgr* loc = NLocMgr::GetInstance();
	// "Gone.txt" is registered without a file behind it, to show that the dump passes over it and
	// goes on to "ab".
	for (const char* name : {"Input.txt", "Gone.txt", "ab"})
		loc->AddStringFile(name);

	// No language is chosen in this test and the texts still go to the English folder, which the
	// command has to create itself.
	const std::string english = console.UserFolder() + "Localization/English";
	Lines lines = console.Run("dumpstrings");
	EXPECT_EQ(lines, (Lines{"> dumpstrings", "String table \"Input\" dumped to " + english + "/Input.txt",
	                        "String table \"ab\" dumped to " + english + "/ab"}))
	    << "a missing file is skipped; a name too short for an extension is shown whole";
	EXPECT_EQ(testsupport::ReadFile(english + "/Input.txt"), input) << "copied byte for byte";
	EXPECT_EQ(testsupport::ReadFile(english + "/ab"), "short");

	// A destination that cannot be created is reported and nothing is written through it.
	std::remove((english + "/Input.txt").c_str());
	// A folder with the file's name makes opening it for writing fail whatever rights the test
	// runs with. The file from the first dump must be removed first, or mkdir would fail.
	ASSERT_EQ(mkdir((english + "/Input.txt").c_str(), 0777), 0);
	// The second name of the command does the same work. One table that cannot be written does not
	// keep the next from being dumped.
	lines = console.Run("dumpstringtable");
	ASSERT_EQ(lines.size(), 3u);
	EXPECT_EQ(lines[1], "String table \"Input\" not dumped: " + english + "/Input.txt cannot be written");
	EXPECT_EQ(lines[2], "String table \"ab\" dumped to " + english + "/ab");
	NLocMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
}

TEST(ConsoleCommands, VersionLineCarriesTheEngineChangelist)
{
	apptest::ConsoleFixture console;
	EXPECT_EQ(console.Run("version")[1], "Vorn Base Game (1.00.0000) Qesk Game Engine (1.12.0000)");
	NINIFile ini;
	// The value fills only the last part of the engine's version, 1.12.0000 becoming 1.12.1234;
	// the game's own 1.00.0000 stays as it was.
	const char text[] = "[Version]\r\nEngineVersion = 1234\r\n";
	ini.BuildINIFile(text, static_cast<int>(std::strlen(text)), false, false);
	// A static pointer to a local object: it has to be cleared before the test returns, or later
	// readers of the version would follow it to a destroyed INI file.
	NVersionInfo::VersionINI = &ini;
	EXPECT_EQ(console.Run("version")[1], "Vorn Base Game (1.00.0000) Qesk Game Engine (1.12.1234)");
	char line[260];
	console.Game->GetProjectVersionIdentifier(line);
	EXPECT_STREQ(line, "Vorn Base Game (1.00.0000) Qesk Game Engine (1.12.1234)");
	NVersionInfo::VersionINI = nullptr;
}

TEST(ConsoleCommands, HelpListsEveryCommandAndShowsOnesUsage)
{
	apptest::ConsoleFixture console;
	const Lines lines = console.Run("help");
	ASSERT_GE(lines.size(), 3u);
	ASSERT_LE(lines.size(), 24u) << "the whole list fits the console's 24 lines";
	EXPECT_EQ(lines[1], "Commands (\"help command\" shows how to use one):");
	std::string names;
	for (size_t i = 2; i < lines.size(); ++i)
	{
		EXPECT_LE(lines[i].size(), 80u) << lines[i];
		// The comma added after each line gives the last name on a line the same ending as the
		// others. Searching for " set," then finds the whole name and cannot match "setres".
		names += lines[i] + ",";
	}
	for (const char* name : {"help", "quit", "set", "setres", "uitest", "version", "showfixedtimeseed"})
		EXPECT_NE(names.find(std::string(" ") + name + ","), std::string::npos) << name << " in: " << names;
	EXPECT_LT(names.find(" quit,"), names.find(" set,")) << "in name order";

	// The usage line starts with the registered name, not the typed one ("SETRES" gives "setres"),
	// and a command without usage text says "(no arguments)".
	struct Case
	{
		const char* Line;
		const char* Expected;
	} cases[] = {{"help set", "set [section] variable value"},
	             {"help SETRES", "setres width x height"},
	             {"help version", "version (no arguments)"},
	             {"help nosuch", "command \"nosuch\" unrecognized"}};
	for (const Case& c : cases)
	{
		const Lines one = console.Run(c.Line);
		ASSERT_EQ(one.size(), 2u) << c.Line;
		EXPECT_EQ(one[1], c.Expected) << c.Line;
	}
}

TEST(ConsoleCommands, ReportsWriteTheirFixedLines)
{
	apptest::ConsoleFixture console;
	Lines lines = console.Run("videotests");
	ASSERT_EQ(lines.size(), 22u) << "the echo and 21 lines";
	EXPECT_EQ(lines[1], "Repeat each test on every OS from XP SP2 to Windows 7:");
	EXPECT_EQ(lines[2], "1. Alt+Enter to toggle to and from fullscreen.");
	EXPECT_EQ(lines[4], "    B. In windowed fullscreen mode.");
	EXPECT_EQ(lines[5], "2. Windows key to escape game.");
	EXPECT_EQ(lines[8], "    C. From windowed fullscreen.");
	EXPECT_EQ(lines[13], "4. Minimize window.");
	EXPECT_EQ(lines[14], "5. Win+L to lock screen.");
	EXPECT_EQ(lines[21], "    C. From windowed fullscreen.");

	EXPECT_EQ(console.Run("steaminfo"),
	          (Lines{"> steaminfo", "Steam is not running.", "Steam AppID is 0.", "Overlay is inactive."}));
	EXPECT_EQ(console.Run("showfixedtimeseed")[1], "Fixed time seed: 0x00000000");
	lines = console.Run("platformtests");
	ASSERT_EQ(lines.size(), 13u);
	EXPECT_EQ(lines[1], "sizeof(int): 4");
	EXPECT_EQ(lines[8], "sizeof(char): 1");
	// rfind with position 0 tests whether the line starts with this text; whatever follows the
	// folder is left open.
	EXPECT_EQ(lines[12].rfind("Game data path: " + console.UserFolder(), 0), 0u) << lines[12];
	lines = console.Run("stringcount");
	ASSERT_EQ(lines.size(), 7u);
	// The number of strings depends on what ran before, so only the fixed part of the line is
	// compared.
	EXPECT_NE(lines[1].find(" strings across 1024 rows."), std::string::npos) << lines[1];
	lines = console.Run("audiothread");
	ASSERT_EQ(lines.size(), 19u) << "the header, sixteen values and the verdict";
	EXPECT_EQ(lines[2], "    Avg. bytes written: 0.00KB");
	EXPECT_EQ(lines[3], "    Avg. write duration: 0.00ms");
	// The rate is made from the two averages above, both zero here; it has to print as 0.00 and
	// not as the result of dividing by zero.
	EXPECT_EQ(lines[4], "    Avg. Bps (from avgs): 0.00KBps") << "nothing measured reads as zero";
	EXPECT_EQ(lines[12], "    Target refill time: 125.00ms");
	EXPECT_EQ(lines[17], "    Dropouts per frame: 0.00%");
	EXPECT_EQ(lines[18], "    Thread appears to be in good health");
	lines = console.Run("videostats");
	ASSERT_EQ(lines.size(), 13u);
	EXPECT_EQ(lines[1], "Cached desktop dimensions are 1280x1024.");
	EXPECT_EQ(lines[5], "Fullscreen game dimensions are 1280x1024.");
	EXPECT_EQ(lines[11], "Tate is 0 degrees clockwise.");
	EXPECT_EQ(console.Run("libconfig").size(), 6u) << "five library lines";
	for (const char* quiet :
	     {"console", "dumprenderinfo", "importcsv", "outputrendertargets", "displayachievements", "uitest"})
		EXPECT_EQ(console.Run(quiet).size(), 1u) << quiet << " writes nothing";
	EXPECT_EQ(console.Run("setres")[1], "\"setres\" command requires dimensions of the form \"1280x720\"");
	EXPECT_EQ(console.Run("setres big")[1], "resolution \"big\" not parsed. syntax is \"1280x720\"");
	EXPECT_EQ(console.Run("clipboard")[1],
	          "\"clipboard\" command requires action [copy|paste] and optional value if copying");
	EXPECT_EQ(console.Run("clipboard cut x")[1], "\"clipboard\" action must be \"copy\" or \"paste\"");
	EXPECT_EQ(console.Run("vatch create")[1], "Error: Vorn Base Game does not specify a Vatch ID.");
	console.Run("softcrash");
	console.Run("cls");
	// Commands are echoed with a leading "> ", so finding none shows that the earlier echoes are
	// gone, and the one of "cls" with them. That "cls" ran at all shows that "softcrash" returned.
	for (const std::string& line : console.Output())
		EXPECT_EQ(line.find("> "), std::string::npos) << "cleared: " << line;
}

TEST(ConsoleCommands, QuitEndsTheGameInProgressFirst)
{
	RecordingGame* game = new RecordingGame();
	apptest::ConsoleFixture console(game);
	// All four words lead to the same two calls. The game stays usable after each because
	// RecordingGame only notes them.
	for (const char* word : {"quit", "EXIT", "end", "close"})
		console.Run(word);
	EXPECT_EQ(game->Calls, "terminate;quit;terminate;quit;terminate;quit;terminate;quit;");
}

TEST(ConsoleCommands, AchievementsReachTheOwnersComponent)
{
	RecordingGame* game = new RecordingGame();
	apptest::ConsoleFixture console(game);
	NEntity owner(EEnforcement_None);
	NAchievementsComponent* achievements = owner.AddComponent<NAchievementsComponent>();
	const NHashedString first("FirstSteps");

	console.Run("unlockachievement FirstSteps");
	EXPECT_FALSE(achievements->IsUnlocked(first)) << "no owner: nothing happens";
	EXPECT_EQ(console.Run("unlockachievement")[1], "\"unlockachievement\" command requires achievement name");

	// The owner handle may lead to an entity or directly to one of its components; both have to
	// arrive at the same achievements component. The reset closing each row also leaves the
	// achievement locked for the next, so its unlock is a real change.
	struct Case
	{
		const char* Name;
		NRTTIBase* Owner;
	} const cases[] = {{"owner entity", &owner}, {"owner component", achievements}};
	for (const Case& c : cases)
	{
		game->Owner = c.Owner;
		console.Run("unlockachievement firststeps");
		EXPECT_TRUE(achievements->IsUnlocked(first)) << c.Name;
		console.Run("resetachievements");
		EXPECT_FALSE(achievements->IsUnlocked(first)) << c.Name << ": the reset resolves the component as well";
	}
	// The entity is destroyed before the console and its game, so the game must let go of it here.
	game->Owner = nullptr;
}
