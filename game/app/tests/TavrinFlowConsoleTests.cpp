// The game's console words, the quick-start command line and the daily-challenge requests, on a game
// object without a window.
#include "app/TavrinGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ConsoleTestSupport.h"
#include "components/NGodModeComponent.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "data/NHTTPMgr.h"
#include "player/Player.h"
#include "render/NCamera.h"
#include "render/NRenderer.h"
#include "support/LogCapture.h"
#include "data/HttpBodies.h"
#include "data/RequestThreads.h"
#include "support/LoopbackServer.h"

using nettest::BodyOf;
using nettest::Decoded;
using nettest::LoopbackServer;
using nettest::Reply;

namespace
{

// Types command lines into a console and checks the lines it prints and the game state it changes.
// Commands go through the console fixture, whose output includes an echo of the typed line. For
// the daily requests the tests also pump replies until an expected line appears, with a loopback
// server or an unused port at the other end. Tests that lend the game an entity or a camera set
// its pointer back to null before that object is destroyed.
class FlowConsole : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Console = new apptest::ConsoleFixture(new TavrinGame());
		// The same object that was handed to the fixture, kept under its real type; this class
		// never deletes it directly.
		Game = static_cast<TavrinGame*>(Console->Game);
		Game->DebugComputerName = "tester";
	}
	void TearDown() override
	{
		// Waits for the request threads before the fixture goes, so that none is still at work
		// while the objects are taken down.
		nettest::AwaitRequestThreads();
		delete Console;
		NRenderer::DestroyInstance();
	}

	// A command that prints nothing still gives one line, the echo, so a size of 1 means that it
	// stayed quiet.
	std::vector<std::string> Run(const char* line) { return Console->Run(line); }
	// The console's last line after running line.
	std::string Last(const char* line)
	{
		const std::vector<std::string> out = Run(line);
		// With no output the result is an empty string, because back() must not be called on an
		// empty vector.
		return out.empty() ? std::string() : out.back();
	}
	// Pumps the waiting replies before each look at the condition, since the lines the tests wait
	// for are printed only once a reply has been handled.
	bool PumpUntil(const std::function<bool()>& condition)
	{
		return nettest::WaitUntil(
		    [&]
		    {
			    Game->dailies.PumpDailiesReplies();
			    return condition();
		    },
		    12.0);
	}
	// Compares whole lines, so leading spaces count: the indented text of a dump must be given
	// with its indent.
	bool OutputHas(const std::string& line)
	{
		for (const std::string& l : Console->Output())
			if (l == line)
				return true;
		return false;
	}

	apptest::ConsoleFixture* Console = nullptr;
	TavrinGame* Game = nullptr;
};

// The player's own damage rule lets the respawn through (the player installs it with its callbacks).
bool LetRespawnThrough(NEntity*, NHandle, bool verdict, bool, NHashedString type)
{
	// Keeps a verdict that is already true and turns a refusal into consent for the Respawn type
	// alone.
	return verdict || type == NHashedString("Respawn");
}

} // namespace

TEST_F(FlowConsole, TestpackRecoversDeadbeef)
{
	const std::vector<std::string> out = Run("testpack");
	ASSERT_GE(out.size(), 3u);
	EXPECT_EQ(out[1].rfind("Base 32 string: ", 0), 0u) << out[1];
	EXPECT_EQ(out.back(), "Recovered value: 0xdeadbeef");
}

TEST_F(FlowConsole, UnpackOfPackShowsTheValueAgainAndTheMaskChanges)
{
	const std::string first = Last("pack 1234abcd");
	ASSERT_EQ(first.rfind("Base 32 string: ", 0), 0u) << first;
	// The prefix is 16 characters long, so the rest of the line is the packed text alone.
	const std::string text = first.substr(16);
	EXPECT_EQ(Last(("unpack " + text).c_str()), "Recovered value: 0x1234abcd");
	// Two masks drawn for the same value give two texts that both unpack to it.
	const NString a = TavrinCommands::PackShareValue(0x1234abcd, 0x11111111);
	const NString b = TavrinCommands::PackShareValue(0x1234abcd, 0x22222222);
	EXPECT_STRNE(a.getString(), b.getString());
	uint32_t value = 0;
	// The mask isn't passed in here: the packed text itself must carry enough to undo it.
	ASSERT_TRUE(TavrinCommands::UnpackShareValue(b.getString(), value));
	EXPECT_EQ(value, 0x1234abcdu);
	// The two runs are compared with each other, not with a fixed value. The text has 13 symbols
	// of 5 bits, 65 in all, which meets the 64 that the command asks for.
	EXPECT_EQ(Last("UNPACK 0123456789BCD"), Last("unpack 0123456789bcd")) << "words in any case";
}

TEST_F(FlowConsole, PackAndUnpackWithoutEnoughInputPrintTheirUsage)
{
	EXPECT_EQ(Last("pack"), "\"pack\" command requires a hexadecimal value");
	EXPECT_EQ(Last("unpack"), "\"unpack\" command requires a packed text of 64 bits or more");
	// Eleven symbols decode to 56 bits: nothing is read past the decoded bytes.
	EXPECT_EQ(Last("unpack ABC"), "\"unpack\" command requires a packed text of 64 bits or more");
	// Starts at 7 to show that a refused text leaves the output argument as it was. The 11 symbols
	// below carry 55 bits, which fill 7 bytes when rounded up, one short of the 8 needed.
	uint32_t value = 7;
	EXPECT_FALSE(TavrinCommands::UnpackShareValue("0123456789B", value));
	EXPECT_EQ(value, 7u);
}

TEST_F(FlowConsole, CurrentRoomAndItsAliasesReportTheActiveRoom)
{
	// Asked while the game has no world entity, which must give a message and not a read through
	// null.
	EXPECT_EQ(Last("currentroom"), "No room is active");
	NEntity world(EEnforcement_None);
	world.AddComponent<WorldComponent>()->CurLoc.Room = NPoint(2, -3);
	Game->worldEntity = &world;
	for (const char* word : {"currentroom", "Room", "WHICH"})
		EXPECT_EQ(Last(word), "The active room is located at ( 2, -3 ).") << word;
	// The entity is a local of this test and is destroyed before TearDown runs, so the game must
	// not keep its address.
	Game->worldEntity = nullptr;
}

TEST_F(FlowConsole, GlitchSetsYFirstThenX)
{
	EXPECT_EQ(Last("glitch 50"), "\"glitch\" needs the sprite camera, which is not made yet");
	NCamera camera;
	camera.setPos(NVec3(1.0f, 2.0f, -17.0f));
	Game->spriteCamera = &camera;
	// The printed position is the one from before the move: it shows y as 2, while the camera
	// stands at 50 afterwards. With a single word x and z stay as they are.
	EXPECT_EQ(Last("glitch 50"), "Camera position is: 1.000000 2.000000 -17.000000");
	EXPECT_EQ(camera.Pos.x, 1.0f);
	EXPECT_EQ(camera.Pos.y, 50.0f);
	EXPECT_EQ(camera.Pos.z, -17.0f);
	Run("glitch 50 60");
	EXPECT_EQ(camera.Pos.x, 60.0f) << "the second word is x";
	EXPECT_EQ(camera.Pos.y, 50.0f);
	EXPECT_EQ(camera.Pos.z, -17.0f);
	// The camera is a local too, so the pointer is cleared before it goes out of scope.
	Game->spriteCamera = nullptr;
}

TEST_F(FlowConsole, InlineWordsWinOverTheTableAndUnknownWordsAreReported)
{
	EXPECT_EQ(Last("nosuchword"), "command \"nosuchword\" unrecognized");
	EXPECT_EQ(Last("crtref"), "\"crtref\" needs the reference picture, which is not loaded");
	// The handlers that need assets or a player leave the console quiet without them.
	// The statistics run's 10000 generations are no test: the command is asked without its generator.
	void (*installed)(ProcGenStats&, void*) = TavrinCommands::GenerateForStats;
	EXPECT_NE(installed, nullptr) << "the level generator installs itself";
	TavrinCommands::GenerateForStats = nullptr;
	EXPECT_EQ(Last("procgenstats"), "\"procgenstats\" needs the level generator, which is not installed");
	// Outside a run (no proc-gen entity) the command says so and generates nothing.
	static int generations = 0;
	// Only a lambda without captures converts to a plain function pointer, so the counter it
	// raises is a static and not a local.
	TavrinCommands::GenerateForStats = [](ProcGenStats&, void*) { ++generations; };
	EXPECT_EQ(Last("procgenstats"), "\"procgenstats\" needs a run: start or continue one first");
	EXPECT_EQ(generations, 0);
	// The hook outlives this test, so the real generator is put back. The checks above are
	// EXPECTs, which don't leave the test, so a failed one can't skip this.
	TavrinCommands::GenerateForStats = installed;
	for (const char* line : {"stuck", "god", "refill", "attract", "attract record", "attract dance demo"})
		EXPECT_EQ(Run(line).size(), 1u) << line << ": only the echo";
}

TEST_F(FlowConsole, StuckKillsOnlyAPlayer)
{
	Player* player = new Player(EEnforcement_None);
	NHealthComponent* health = player->AddComponent<NHealthComponent>();
	health->SetMaxHealth(3.0f);
	health->SetHealth(3.0f);
	health->dOverrideCanCauseDamage.Functions.push(&LetRespawnThrough);
	Game->playerEntity = player;
	Run("stuck");
	// Health and shield are added because either one above zero could keep the player alive.
	EXPECT_LE(health->Health + health->Shield, 0.0f) << "the player is dead";
	Game->playerEntity = nullptr;
	delete player;

	NEntity* other = new NEntity(EEnforcement_None);
	NHealthComponent* otherHealth = other->AddComponent<NHealthComponent>();
	otherHealth->SetMaxHealth(3.0f);
	otherHealth->SetHealth(3.0f);
	// The health and the damage rule match those of the first entity, so only the class can
	// explain why this one survives.
	otherHealth->dOverrideCanCauseDamage.Functions.push(&LetRespawnThrough);
	Game->playerEntity = other;
	Run("kill");
	EXPECT_EQ(otherHealth->Health, 3.0f) << "a player of another class is left alone";
	Game->playerEntity = nullptr;
	delete other;
}

TEST_F(FlowConsole, TheCheatSwitchesSayWhetherTheyAreOnOrOff)
{
	Player* player = new Player(EEnforcement_None);
	NGodModeComponent* god = player->AddComponent<NGodModeComponent>();
	Game->playerEntity = player;
	// The member pointer lets one loop check whichever flag a word switches. Two words share
	// bEnabled, so each row must leave its flag off for the next to start from off.
	const struct
	{
		const char* Word;
		const char* Label;
		bool NGodModeComponent::*Flag;
	} rows[] = {
	    {"god", "God mode", &NGodModeComponent::bEnabled},
	    {"godmode", "God mode", &NGodModeComponent::bEnabled},
	    {"infinitelives", "Infinite lives", &NGodModeComponent::bInfiniteLivesEnabled},
	    {"nogameover", "No game over", &NGodModeComponent::bNoGameOverEnabled},
	};
	for (const auto& row : rows)
	{
		EXPECT_EQ(Last(row.Word), std::string(row.Label) + ": on") << row.Word;
		EXPECT_TRUE(god->*row.Flag) << row.Word;
		EXPECT_EQ(Last(row.Word), std::string(row.Label) + ": off") << row.Word << ", typed again";
		EXPECT_FALSE(god->*row.Flag) << row.Word;
	}
	Game->playerEntity = nullptr;
	delete player;
}

TEST_F(FlowConsole, QuickStartWordsForceTheQuickStartAndCheckTheirArguments)
{
	NUtilVector<char*> none;
	Game->runCommandLine(none, false);
	EXPECT_FALSE(Game->bForceQuickStart) << "an empty command line";

	std::vector<std::string> words = {"quickstart", "XP_Test.xdd", "TestMap"};
	// Holds raw pointers into the strings of words, which must therefore outlive it and stay
	// unchanged while it is in use.
	NUtilVector<char*> args;
	for (std::string& word : words)
		args.push(word.data());
	Game->runCommandLine(args, false);
	EXPECT_TRUE(Game->bForceQuickStart);
	EXPECT_EQ(Game->QuickStart(), 2);
	// Emptied so that the last line checked below can only come from the call with true.
	Console->ClearOutput();
	// The three words give a campaign and a map but neither room number, so this run ends in the
	// usage message.
	Game->runCommandLine(args, true);
	EXPECT_EQ(Console->Output().back(), "\"QuickStart\" requires campaign, map, room x and room y");
	EXPECT_FALSE(Game->introFinished) << "too few words start nothing";

	std::vector<std::string> full = {"QuickStart", "XP_Test.xdd", "TestMap", "0", "-1", "UsePrefab"};
	NUtilVector<char*> fullArgs;
	for (std::string& word : full)
		fullArgs.push(word.data());
	// The words "0" and "-1" become the room (0, -1), and the optional sixth word sets bUsePrefab.
	// The intro flag, still false after the short command line, now shows that the start went
	// ahead.
	Game->runCommandLine(fullArgs, true);
	EXPECT_TRUE(Game->introFinished);
	EXPECT_STREQ(Game->runStart.LastQuickStart.Campaign.getString(), "XP_Test.xdd");
	EXPECT_STREQ(Game->runStart.LastQuickStart.Map.getString(), "TestMap");
	EXPECT_EQ(Game->runStart.LastQuickStart.Room, NPoint(0, -1));
	EXPECT_TRUE(Game->runStart.LastQuickStart.bUsePrefab);
}

TEST_F(FlowConsole, DailyCheckPostsTheFormAndDumpsTheReply)
{
	LoopbackServer server(
	    [](int fd, const std::string&)
	    { LoopbackServer::Send(fd, Reply("<daily open=\"1\" when=\"now\"><note>hello</note></daily>")); },
	    1);
	ASSERT_TRUE(server.Listening());
	// Set before the command is typed, so that its request goes to the loopback server.
	Game->ZephrinHost = server.Host().c_str();
	Console->ClearOutput();
	Game->consoleCommand("daily cHeCk");
	// The note's text is the last line of the dump, so once it appears the lines before it are
	// there as well. Its eight spaces are two levels of four: the note inside daily, and the text
	// inside the note.
	ASSERT_TRUE(PumpUntil([&] { return OutputHas("        hello"); }));
	const std::vector<std::string> requests = server.Requests();
	ASSERT_EQ(requests.size(), 1u);
	const std::string& request = requests[0];
	EXPECT_EQ(request.rfind("POST /dailies/index.php HTTP/1.1\r\n", 0), 0u) << request;
	EXPECT_NE(request.find("\r\nReferer: TavrinDailies\r\n"), std::string::npos) << request;
	EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
	// The typed word check is sent as the action canclaimdaily, and its odd capitals make no
	// difference.
	EXPECT_EQ(Decoded(BodyOf(request)), "action=canclaimdaily&context=drellwick_client&id_client=" +
	                                        std::string(Game->GetHashedComputerName().getString()));
	const std::vector<std::string> out = Console->Output();
	// Takes the last five lines only, so anything printed before the dump doesn't matter.
	const std::vector<std::string> dump(out.end() - 5, out.end());
	EXPECT_EQ(dump,
	          (std::vector<std::string>{"[daily]", "    open: 1", "    when: now", "    [note]", "        hello"}));
	EXPECT_EQ(Game->dailies.dailiesReplyCallback.load(), nullptr) << "the handler is cleared by its reply";
}

TEST_F(FlowConsole, DailyWithoutOrWithAnUnknownActionSendsNothing)
{
	EXPECT_EQ(Last("daily"), "\"daily\" command requires action");
	EXPECT_EQ(Run("daily dance").size(), 1u) << "only the echo";
	// No reply pending and no handler set together show that the unknown action stopped before a
	// request was made.
	EXPECT_EQ(Game->dailies.DailiesReplies.GetPendingCount(), 0);
	EXPECT_EQ(Game->dailies.dailiesReplyCallback.load(), nullptr);
}

TEST_F(FlowConsole, DailyRefusedConnectionLogsAndDropsTheHandler)
{
	// Nothing listens on this port, so the connection is refused and the failure path runs without
	// a server.
	Game->ZephrinHost = ("127.0.0.1:" + std::to_string(nettest::UnusedPort())).c_str();
	Game->consoleCommand("daily claim");
	ASSERT_TRUE(PumpUntil([&] { return OutputHas("TAVRIN DAILIES CONNECTION FAILED."); }));
	// A failed connection must clear the handler just as a reply does, or it would stay set after
	// its request had ended.
	EXPECT_EQ(Game->dailies.dailiesReplyCallback.load(), nullptr);
}
