/*
 * Exercises the game's two-step exchange with the Zephrin service against a loopback server. The
 * game posts a handshake, takes a key from the reply, posts the caller's fields with that key and
 * passes the final reply to a callback. Request threads only queue what arrives;
 * PumpZephrinReplies handles it on the test's thread, so a test decides when an exchange moves on
 * by pumping or by merely waiting. The callbacks record into globals that the fixture resets, and
 * its teardown waits for the request threads before deleting the game. The last test drives the
 * reply queue without a game.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/NBaseGame.h"
#include "data/NHTTPMgr.h"
#include "data/NHTTPMsg.h"
#include "data/NZephrinHelper.h"
#include "data/HttpBodies.h"
#include "data/RequestThreads.h"
#include "support/LoopbackServer.h"

using nettest::BodyOf;
using nettest::Decoded;
using nettest::LoopbackServer;
using nettest::Reply;

namespace
{

// A game with an id at the service (0 behaves as the base game).
class ZephGame : public NBaseGame
{
public:
	explicit ZephGame(int id) : Id(id) {}
	int GetZephrinID() override { return Id; }
	// Writable, so that one test can switch the same game between having an id and having none.
	int Id;
};

// What the test callbacks saw: all on the test's own thread, so no lock.
struct Seen
{
	int Calls = 0;
	// Stays true once any call came from another thread, even if later calls did not.
	bool bOffMainThread = false;
	std::string Key;
	std::string Url;
};
Seen gSeenA;
Seen gSeenB;
// Set in SetUp to the thread that runs the test and pumps the replies; Record compares against it.
std::thread::id gMainThread;

// Looks up zephrin, then zeph_event, then url, checking each step because damaged replies lack
// some of them. When one is missing the call still counts and Url keeps its old value.
void Record(Seen& seen, NSXMLElement& reply)
{
	++seen.Calls;
	seen.bOffMainThread |= std::this_thread::get_id() != gMainThread;
	if (const NSXMLElement* zephrin = reply.Children(NString("zephrin")))
		if (const NSXMLElement* event = zephrin->Children(NString("zeph_event")))
			if (const NString* url = event->Attributes(NString("url")))
				seen.Url = url->getString();
}
// There are two callbacks with separate records, so a test that replaces one exchange with another
// can tell whose callback ran.
void CallbackA(NSXMLElement& reply, void*)
{
	Record(gSeenA, reply);
}
void CallbackB(NSXMLElement& reply, void*)
{
	Record(gSeenB, reply);
}

// The key given here has to come back as key_act in the second post: "K123" is expected there as
// key%5Fact=K123.
std::string Handshake(const char* key)
{
	return Reply(std::string("<zephrin><zeph_action key=\"") + key + "\"/></zephrin>");
}

// A server that answers its connections in turn with the given raw replies.
LoopbackServer::Script Answers(std::vector<std::string> replies)
{
	// The counter is shared so that it outlives this function and stays common to all copies of
	// the returned script.
	auto next = std::make_shared<size_t>(0);
	return [replies, next](int fd, const std::string&)
	{
		// A connection beyond the end of the list is sent nothing, which looks to the game like a
		// server that gives no answer.
		if (*next < replies.size())
			LoopbackServer::Send(fd, replies[*next]);
		++*next;
	};
}

NUtilMap<NString, NString> Fields(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
	// The order of the pairs does not matter, since the request body is expected sorted by field
	// name.
	NUtilMap<NString, NString> map;
	for (const auto& pair : pairs)
		map[NString(pair.first)] = NString(pair.second);
	return map;
}

class Zephrin : public ::testing::Test
{
protected:
	void SetUp() override
	{
		gMainThread = std::this_thread::get_id();
		gSeenA = Seen();
		gSeenB = Seen();
		Game = new ZephGame(4);
		// A fixed name makes the client id in the requests independent of the machine that runs
		// the tests.
		Game->DebugComputerName = "tester";
	}
	void TearDown() override
	{
		// Request threads log and free their copies after the callbacks; let them end before the game goes.
		nettest::AwaitRequestThreads();
		delete Game;
	}

	// Pumps the replies once per "frame" until condition holds (at most 12 seconds).
	bool PumpUntil(const std::function<bool()>& condition)
	{
		// The condition is tested after each pump, so it sees what that pump handled. The 12
		// seconds outlast the request's own 10-second time-out, so a silent server shows up as a
		// failed exchange rather than as a wait cut short.
		return nettest::WaitUntil(
		    [&]
		    {
			    Game->PumpZephrinReplies();
			    return condition();
		    },
		    12.0);
	}
	// Waits until every launched post has queued its reply, without handling any.
	bool RepliesQueued()
	{
		// A pending count of zero means that no post is still under way; the replies themselves
		// may all be waiting in the queue. Tests use this to stop between the arrival of a reply
		// and its handling.
		return nettest::WaitUntil([&] { return Game->ZephrinReplies.GetPendingCount() == 0; }, 12.0);
	}
	// The console's output, newest line last, without the empty lines.
	std::vector<std::string> ConsoleLines()
	{
		std::vector<std::string> lines;
		for (int i = 0; i < NGameConsole::kLines; ++i)
			if (Game->Console.OutputLines[i][0] != '\0')
				lines.push_back(Game->Console.OutputLines[i]);
		return lines;
	}
	bool ConsoleHas(const std::string& line)
	{
		// Only a whole, exact line matches, anywhere in what the console still holds and not just
		// among the newest output.
		for (const std::string& l : ConsoleLines())
			if (l == line)
				return true;
		return false;
	}
	void RunCommand(std::vector<const char*> words)
	{
		// The command takes writable char pointers, so the words are copied into strings that live
		// until the call returns. The copies must not be resized once args points into them.
		std::vector<std::string> storage(words.begin(), words.end());
		NUtilVector<char*> args;
		for (std::string& word : storage)
			args.push(word.data());
		NBaseGame::CC_Zephrin(args, nullptr);
	}

	ZephGame* Game = nullptr;
};

} // namespace

TEST_F(Zephrin, ClientIdIsTheElfHashOfTheClientName)
{
	Game->DebugComputerName = "abc";
	// Each step shifts the hash left by four bits and adds a character: 0x61, then 0x610 + 0x62 =
	// 0x672, then 0x6720 + 0x63 = 0x6783, printed with eight digits.
	EXPECT_STREQ(Game->GetHashedComputerName().getString(), "0x00006783");
	Game->DebugComputerName = "";
	Game->HostName = "abc";
	// Marks the host name as already read, so that the value assigned above is the one used.
	Game->bHostNameRead = true;
	EXPECT_STREQ(Game->GetHashedComputerName().getString(), "0x00006783") << "the host name without a debug name";
}

TEST_F(Zephrin, CreateSendsHandshakeThenSortedFieldsWithTheKey)
{
	LoopbackServer server(
	    Answers({Handshake("K123"), Reply("<zephrin><zeph_event id=\"7\" state=\"new\"><note>hi</note></zeph_event>"
	                                      "</zephrin>")}),
	    2);
	ASSERT_TRUE(server.Listening());
	Game->ZephrinHost = server.Host().c_str();
	const std::string id = Game->GetHashedComputerName().getString();

	// The action is matched without regard to case. Other tests start the same command as "zeph".
	RunCommand({"vatch", "cReAtE"});
	EXPECT_NE(Game->ZephrinRequestCallback, nullptr) << "the exchange is pending";
	ASSERT_TRUE(PumpUntil([&] { return Game->ZephrinRequestCallback == nullptr; }));
	const std::vector<std::string> requests = server.Requests();
	ASSERT_EQ(requests.size(), 2u);

	for (const std::string& request : requests)
	{
		// Searching backwards from position 0 can match only at the start, so this is a prefix
		// test.
		EXPECT_EQ(request.rfind("POST /zeph/dev/index.php HTTP/1.1\r\n", 0), 0u) << request;
		EXPECT_NE(request.find("\r\nReferer: Zephrin\r\n"), std::string::npos) << request;
		EXPECT_NE(request.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos)
		    << request;
	}
	// The encoder escapes '_' (%5F) as well; decoded, the first body is the plain form.
	EXPECT_EQ(BodyOf(requests[0]), "action=handshake&context=drellwick%5Fclient&id%5Fclient=" + id);
	EXPECT_EQ(Decoded(BodyOf(requests[0])), "action=handshake&context=drellwick_client&id_client=" + id);
	// The fields are sorted by their plain names, which puts those starting with '%' (encoded as
	// %25) before the letters. The key from the handshake takes its place among them as key_act.
	EXPECT_EQ(BodyOf(requests[1]),
	          "%25loot=500%20gold%20coins&%25player=Placeholdermans&%25thing=a%20shambling%20horror"
	          "&action=createevent&context=drellwick%5Fclient&id%5Faward=4&id%5Fclient=" +
	              id + "&id%5Fevent=2&id%5Fgame=4&key%5Fact=K123&uses=15");
	EXPECT_EQ(Game->ZephrinRequestParams.Count, 0u) << "the fields go with the second post";

	// The reply dump: attributes, text, children in brackets, four more blanks per level.
	const std::vector<std::string> expected = {"[zephrin]",          "    [zeph_event]", "        id: 7",
	                                           "        state: new", "        [note]",   "            hi"};
	const std::vector<std::string> lines = ConsoleLines();
	ASSERT_GE(lines.size(), expected.size());
	// Only the tail is compared, because the console may hold earlier lines; the size check above
	// keeps the iterator arithmetic within the vector.
	EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expected.size()), lines.end()), expected);
}

TEST_F(Zephrin, CallerContextReplacesTheFixedOneInTheSecondPost)
{
	LoopbackServer server(Answers({Handshake("k"), Reply("<zephrin/>")}), 2);
	ASSERT_TRUE(server.Listening());
	Game->ZephrinHost = server.Host().c_str();
	Game->OpenZephrinRequest(Fields({{"context", "mine"}, {"zz", "1"}}), &CallbackA);
	ASSERT_TRUE(PumpUntil([] { return gSeenA.Calls == 1; }));
	const std::vector<std::string> requests = server.Requests();
	ASSERT_EQ(requests.size(), 2u);
	const std::string id = Game->GetHashedComputerName().getString();
	// The handshake keeps the fixed context; the caller's value appears only in the second post.
	// That post has no action either, since the caller gave none and the handshake's is not
	// carried over.
	EXPECT_EQ(BodyOf(requests[0]), "action=handshake&context=drellwick%5Fclient&id%5Fclient=" + id);
	EXPECT_EQ(BodyOf(requests[1]), "context=mine&id%5Fclient=" + id + "&key%5Fact=k&zz=1");
	EXPECT_FALSE(gSeenA.bOffMainThread) << "the callback runs where the replies are pumped";
	EXPECT_EQ(Game->ZephrinRequestCallback, nullptr);
}

TEST_F(Zephrin, ClosedPortFailsOnTheMainThreadAndDropsTheCallback)
{
	Game->ZephrinHost = ("127.0.0.1:" + std::to_string(nettest::UnusedPort())).c_str();
	Game->OpenZephrinRequest(Fields({{"a", "1"}}), &CallbackA);
	// Waits without pumping, so the failure sits in the queue and the next two checks show that
	// its arrival alone changed nothing.
	ASSERT_TRUE(RepliesQueued());
	EXPECT_FALSE(ConsoleHas("ZEPHRIN CONNECTION FAILED.")) << "nothing is handled on the request thread";
	EXPECT_NE(Game->ZephrinRequestCallback, nullptr);

	Game->PumpZephrinReplies();
	EXPECT_TRUE(ConsoleHas("ZEPHRIN CONNECTION FAILED."));
	EXPECT_EQ(Game->ZephrinRequestCallback, nullptr);
	EXPECT_EQ(Game->ZephrinRequestParams.Count, 0u);
	EXPECT_EQ(gSeenA.Calls, 0);
}

TEST_F(Zephrin, FailureOfTheSecondPostKeepsALateReplyFromTheCallback)
{
	LoopbackServer server(Answers({Handshake("k")}), 1);
	ASSERT_TRUE(server.Listening());
	Game->ZephrinHost = server.Host().c_str();
	Game->OpenZephrinRequest(Fields({{"a", "1"}}), &CallbackA);
	// The handshake reply must be queued but not yet handled here, because handling it sends the
	// second post, and the host has to be changed before that.
	ASSERT_TRUE(RepliesQueued());
	// The second post goes where nothing listens.
	Game->ZephrinHost = ("127.0.0.1:" + std::to_string(nettest::UnusedPort())).c_str();
	ASSERT_TRUE(PumpUntil([&] { return ConsoleHas("ZEPHRIN CONNECTION FAILED."); }));
	EXPECT_EQ(Game->ZephrinRequestCallback, nullptr);
	// A reply of the same exchange arriving now has no callback to reach.
	NBaseGame::OnZephrinRequestClosed(nullptr, 0, Game);
	EXPECT_EQ(gSeenA.Calls, 0);
}

TEST_F(Zephrin, TimeOutIsTenSeconds)
{
	// Declared before the server, so it is destroyed after it, and atomic because the server's
	// script reads it while the test writes it.
	std::atomic<bool> bRelease{false};
	LoopbackServer server(
	    [&bRelease](int, const std::string&)
	    {
		    // Holds the connection open and silent.
		    nettest::WaitUntil([&bRelease] { return bRelease.load(); }, 14.0);
	    },
	    1);
	ASSERT_TRUE(server.Listening());
	Game->ZephrinHost = server.Host().c_str();
	const auto start = std::chrono::steady_clock::now();
	Game->OpenZephrinRequest(Fields({}), &CallbackA);
	// The limit lies beyond the 12.5 seconds allowed below, so a slightly late time-out is judged
	// by its measured time.
	const bool bFailed = nettest::WaitUntil(
	    [&]
	    {
		    Game->PumpZephrinReplies();
		    return ConsoleHas("ZEPHRIN CONNECTION FAILED.");
	    },
	    13.0);
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	// Set before the assertion, which may leave the test, so that the script does not hold its
	// connection for the full 14 seconds.
	bRelease = true;
	ASSERT_TRUE(bFailed);
	EXPECT_GE(seconds, 9.5);
	EXPECT_LT(seconds, 12.5);
}

TEST_F(Zephrin, RepliesOfAReplacedExchangeAreDropped)
{
	// Exchange A is replaced once its handshake reply, or its final reply, waits in the queue.
	for (const bool bAfterSecondPost : {false, true})
	{
		SCOPED_TRACE(bAfterSecondPost ? "replaced after A's second post" : "replaced after A's handshake");
		gSeenA = Seen();
		gSeenB = Seen();
		// The list follows the order of the connections: A's handshake, A's final reply in the
		// second round only, then B's two replies. That makes three connections in the first round
		// and four in the second.
		std::vector<std::string> replies = {Handshake("keyA")};
		if (bAfterSecondPost)
			replies.push_back(Reply("<zephrin><zeph_event url=\"a\"/></zephrin>"));
		replies.push_back(Handshake("keyB"));
		replies.push_back(Reply("<zephrin><zeph_event url=\"b\"/></zephrin>"));
		LoopbackServer server(Answers(replies), static_cast<int>(replies.size()));
		ASSERT_TRUE(server.Listening());
		Game->ZephrinHost = server.Host().c_str();

		Game->OpenZephrinRequest(Fields({{"who", "A"}}), &CallbackA);
		if (bAfterSecondPost)
		{
			// Stops at the pump that handled A's handshake, which sent A's second post.
			ASSERT_TRUE(PumpUntil([&] { return Game->ZephrinRequestParams.Count == 0; }));
		}
		// A's reply has to be in the queue before B starts; otherwise the test would not show that
		// a waiting reply is dropped.
		ASSERT_TRUE(RepliesQueued());
		Game->OpenZephrinRequest(Fields({{"who", "B"}}), &CallbackB);
		ASSERT_TRUE(PumpUntil([] { return gSeenB.Calls == 1; }));

		EXPECT_EQ(gSeenA.Calls, 0);
		EXPECT_EQ(gSeenB.Url, "b");
		const std::vector<std::string> requests = server.Requests();
		ASSERT_EQ(requests.size(), replies.size()) << "A's dropped handshake sends no second post";
		// The last request must carry B's key with B's field, so neither A's key nor A's fields
		// have leaked into the new exchange.
		EXPECT_NE(BodyOf(requests.back()).find("key%5Fact=keyB&who=B"), std::string::npos) << requests.back();
		EXPECT_FALSE(gSeenB.bOffMainThread);
	}
}

TEST_F(Zephrin, DamagedHandshakeRepliesStillSendTheSecondPost)
{
	// KeyAct is the text expected in the second post. The field x sorts after key_act, so a
	// trailing "&" marks where the key ends and "key%5Fact=&" means an empty key; the two entries
	// without it accept any key. The zero-byte reply passes its length of 43, since a plain C
	// string would end at that byte, and its key is read as just "z".
	struct Case
	{
		const char* Name;
		std::string Raw;
		const char* KeyAct;
	};
	const Case cases[] = {
	    {"empty body", Reply(""), "key%5Fact=&"},
	    {"not XML", Reply("key=abc"), "key%5Fact=&"},
	    {"no key attribute", Reply("<zephrin><zeph_action/></zephrin>"), "key%5Fact=&"},
	    {"other document element", Reply("<other><zeph_action key=\"x\"/></other>"), "key%5Fact=&"},
	    {"truncated inside the tag", Reply("<zephrin><zeph_action key=\"ab"), "key%5Fact=ab&"},
	    {"cut short of its length", Reply("<zephrin><zeph_action key=\"cut\"/></zephrin>").substr(0, 100),
	     "key%5Fact="},
	    {"no header at all", "<zephrin><zeph_action key=\"raw\"/></zephrin>", "key%5Fact="},
	    {"binary content type, no terminator",
	     Reply("<zephrin><zeph_action key=\"bin\"/></zephrin>", "application/octet-stream"), "key%5Fact=bin&"},
	    {"zero byte inside", Reply(std::string("<zephrin><zeph_action key=\"z\0q\"/></zephrin>", 43)), "key%5Fact=z&"},
	    {"nested past the depth limit", Reply(std::string(3000, '<')), "key%5Fact=&"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		gSeenA = Seen();
		LoopbackServer server(Answers({c.Raw, Reply("<zephrin/>")}), 2);
		ASSERT_TRUE(server.Listening());
		Game->ZephrinHost = server.Host().c_str();
		Game->OpenZephrinRequest(Fields({{"x", "1"}}), &CallbackA);
		// Waits for both signs, the second request at the server and the end of the exchange,
		// because the checks below need the request body as well as the callback count.
		ASSERT_TRUE(
		    PumpUntil([&] { return server.Requests().size() == 2 && Game->ZephrinRequestCallback == nullptr; }));
		EXPECT_NE(BodyOf(server.Requests()[1]).find(c.KeyAct), std::string::npos) << BodyOf(server.Requests()[1]);
		EXPECT_EQ(gSeenA.Calls, 1);
	}
}

TEST_F(Zephrin, DamagedFinalRepliesReachTheCallbackOnce)
{
	// An element that is never closed, between 400 characters of text and 1200 blanks.
	const std::string unclosed = std::string(400, 'x') + std::string("<a>") + std::string(1200, ' ');
	std::string nested;
	// Builds 300 elements inside one another, none of them closed.
	for (int i = 0; i < 300; ++i)
		nested += "<n k=\"v\">";
	const std::string cases[] = {Reply(""),
	                             Reply("garbage"),
	                             Reply("<zephrin><zeph_event url=\"u"),
	                             Reply(nested),
	                             Reply(unclosed),
	                             Reply("<zephrin>", "image/png"),
	                             std::string("HTTP/1.1 500")};
	for (const std::string& raw : cases)
	{
		SCOPED_TRACE(raw.substr(0, 80));
		gSeenA = Seen();
		LoopbackServer server(Answers({Handshake("k"), raw}), 2);
		ASSERT_TRUE(server.Listening());
		Game->ZephrinHost = server.Host().c_str();
		Game->OpenZephrinRequest(Fields({}), &CallbackA);
		// The pending callback is cleared whether the exchange succeeds or fails, so this wait
		// ends for either outcome.
		ASSERT_TRUE(PumpUntil([&] { return Game->ZephrinRequestCallback == nullptr; }));
		// The reply either reached the callback once or, when nothing arrived, ended as a failure.
		EXPECT_TRUE(gSeenA.Calls == 1 || ConsoleHas("ZEPHRIN CONNECTION FAILED.")) << gSeenA.Calls;
		EXPECT_LE(gSeenA.Calls, 1);
	}
}

TEST_F(Zephrin, CommandRefusalsAndUnknownActions)
{
	struct Case
	{
		const char* Name;
		int Id;
		std::vector<const char*> Words;
		const char* Line; // the newest console line afterwards, or null when nothing is logged
	};
	const Case cases[] = {
	    {"game without an id", 0, {"zephrin", "create"}, "Error: Vorn Base Game does not specify a Vatch ID."},
	    {"no action", 4, {"zeph"}, "\"zephrin\" command requires action"},
	    {"unknown action", 4, {"vatch", "destroy"}, nullptr},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		Game->Id = c.Id;
		Game->Console.ClearMemory();
		const std::vector<std::string> before = ConsoleLines();
		// Starting an exchange changes the generation, so an equal value afterwards shows that the
		// command was refused before any post was launched.
		const uint32_t generation = Game->ZephrinGeneration;
		RunCommand(c.Words);
		EXPECT_EQ(Game->ZephrinGeneration, generation) << "no exchange starts";
		EXPECT_EQ(Game->ZephrinReplies.GetPendingCount(), 0);
		if (c.Line != nullptr)
		{
			EXPECT_EQ(ConsoleLines().back(), c.Line);
		}
		else
		{
			EXPECT_EQ(ConsoleLines(), before);
		}
	}
}

TEST_F(Zephrin, DumpIndentsChildrenAndCutsLongLines)
{
	NSXMLElement document;
	const std::string longValue(400, 'v');
	const std::string text =
	    "<zephrin b=\"2\" a=\"1\"><child c=\"3\">body</child></zephrin><tail long=\"" + longValue + "\"/>";
	document.Parse(text.c_str());
	Game->Console.ClearMemory();
	NBaseGame::DEBUG_ZephCallback(document, Game);
	// The line would be 10 + 400 = 410 characters long; the dump keeps the first 255, which leaves
	// 245 of the v's.
	const std::string cut = ("    long: " + longValue).substr(0, 255);
	// Elements and attributes come out sorted by name, not in document order: tail before zephrin,
	// and a before b. The document element passed in prints no line of its own, so its children
	// start without indentation.
	const std::vector<std::string> expected = {"[tail]",   cut,           "[zephrin]",    "    a: 1",
	                                           "    b: 2", "    [child]", "        c: 3", "        body"};
	const std::vector<std::string> lines = ConsoleLines();
	ASSERT_GE(lines.size(), expected.size());
	EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expected.size()), lines.end()), expected);
}

// The redeem code comes from the clipboard and a created event's address goes onto it. The clipboard
// needs SDL's video subsystem (the tests run under Xvfb) and is shared by the display's processes, so
// this executable holds the CTest lock "x11_clipboard".
TEST_F(Zephrin, RedeemSendsTheClipboardCodeAndTheEventAddressGoesBack)
{
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
		GTEST_SKIP() << "no video subsystem: " << SDL_GetError();
	// The blanks and the line break around the code must be gone from the request, where the code
	// appears as key_code with each '-' encoded as %2D.
	NZephrinHelper::SetClipboardText(nullptr, NString("  ABCDE-FGHIJ-KLMNO-PQRST-UVWXY\n"));
	LoopbackServer server(
	    Answers({Handshake("k"), Reply("<zephrin><zeph_event url=\"http://127.0.0.1/e/9\"/></zephrin>")}), 2);
	ASSERT_TRUE(server.Listening());
	Game->ZephrinHost = server.Host().c_str();
	RunCommand({"zeph", "REDEEM"});
	const bool bDone = PumpUntil([&] { return Game->ZephrinRequestCallback == nullptr; });
	// Read before the video subsystem is shut down, which in turn happens before the assertions,
	// because a failing one would leave the test with the subsystem still open.
	const std::string clipboard = NZephrinHelper::GetClipboardText(nullptr).getString();
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	ASSERT_TRUE(bDone);
	const std::vector<std::string> requests = server.Requests();
	ASSERT_EQ(requests.size(), 2u);
	EXPECT_EQ(BodyOf(requests[1]), "action=redeemcode&context=drellwick%5Fclient&id%5Fclient=" +
	                                   std::string(Game->GetHashedComputerName().getString()) +
	                                   "&id%5Fgame=4&key%5Fact=k&key%5Fcode=ABCDE%2DFGHIJ%2DKLMNO%2DPQRST%2DUVWXY");
	EXPECT_EQ(clipboard, "http://127.0.0.1/e/9");
}

// The queue hands replies over in the order the request threads delivered them: posts launched one
// after the other, each answered before the next starts, come out in that order with their generations.
TEST(ZephrinReplyQueue, RepliesComeOutInArrivalOrder)
{
	// The server echoes the request body, so each reply tells which post it answers.
	LoopbackServer server(
	    [](int fd, const std::string& request) { LoopbackServer::Send(fd, Reply(BodyOf(request), "text/plain")); }, 4);
	ASSERT_TRUE(server.Listening());
	const std::string host = server.Host();
	const char* bodies[] = {"one", "two", "three", "four"};
	std::vector<NZephrinReply> replies;
	{
		// The queue ends with this block, after its replies were taken; the checks below read them
		// without it.
		NZephrinReplyQueue queue;
		for (uint32_t i = 0; i < 4; ++i)
		{
			NHTTPMsg msg;
			msg.Status = 1;
			msg.RequestType = 2;
			msg.Host = host.c_str();
			msg.RequestPath = "/";
			msg.Data = bodies[i];
			msg.DataLength = static_cast<int32_t>(std::strlen(bodies[i]));
			msg.Timeout = 10.0f;
			// The generations run from 10 to 13 and only the third post is marked as a handshake,
			// so a tag attached to the wrong reply would be noticed.
			ASSERT_TRUE(queue.Launch(msg, 10 + i, i == 2 ? EZephrinReply::HandshakeDone : EZephrinReply::RequestDone));
			ASSERT_TRUE(nettest::WaitUntil([&] { return queue.GetPendingCount() == 0; }, 12.0));
		}
		replies = queue.TakeAll();
		EXPECT_TRUE(queue.TakeAll().empty()) << "taken replies are gone";
	}
	ASSERT_EQ(replies.size(), 4u);
	for (uint32_t i = 0; i < 4; ++i)
	{
		EXPECT_EQ(replies[i].Body, bodies[i]) << "reply " << i;
		EXPECT_EQ(replies[i].Generation, 10 + i);
		EXPECT_EQ(replies[i].Kind, i == 2 ? EZephrinReply::HandshakeDone : EZephrinReply::RequestDone);
	}
	// This test has no fixture whose teardown would wait for the request threads, so it does so
	// itself.
	nettest::AwaitRequestThreads();
}
