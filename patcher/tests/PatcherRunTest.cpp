// The native patcher against the loopback patch server: its console (rows, texts, colours), its passes,
// what it puts in place and whether it starts the game.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "PatcherTestSupport.h"

using patchertest::Console;
using patchertest::FileEntry;
using patchertest::PatchServer;

namespace
{

const char* const AllGood = "All files downloaded successfully.";
const char* const GiveUp = "  Unable to recover from errors. Terminating patcher.";
const char* const Retrying = "  Retrying partially downloaded files where applicable...";

class PatcherRun : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Root.Write("served/.keep", "");
		Root.Write("home/.keep", "");
		const std::string stub = testsupport::ReadFile(testsupport::BuildPath("patcher/stubgame.exe"));
		ASSERT_FALSE(stub.empty()) << "the stub game is built beside the patcher";
		chmod(Root.Write("game/stubgame.exe", stub).c_str(), 0755);
	}

	std::string Game() const { return Root.Path() + "/game/"; }
	std::string Served() const { return Root.Path() + "/served"; }
	void Serve(const std::string& remote, const std::string& bytes) { Root.Write("served/p1/" + remote, bytes); }
	std::string InGame(const std::string& name) const { return testsupport::ReadFile(Game() + name); }

	// Writes the list (game folder, server folder "p1/") and returns its path.
	std::string List(const std::vector<FileEntry>& files, const std::string& exe = "stubgame.exe")
	{
		return Root.Write("info.xml", patchertest::PatchList(exe, "p1/", Game(), files));
	}

	// Runs the patcher and expects its exit status: 0 once it started the game (or printed its usage), 1
	// when it gave up.
	Console RunPatcher(const std::vector<std::string>& arguments, int status = 0)
	{
		std::vector<std::string> command = {testsupport::BuildPath("patcher/wexfold")};
		command.insert(command.end(), arguments.begin(), arguments.end());
		const patchertest::RunResult run = patchertest::Run(
		    command, {"HOME=" + Root.Path() + "/home", "XDG_DATA_HOME=" + Root.Path() + "/home/data"}, 90.0);
		EXPECT_EQ(run.Status, status) << run.Output;
		return patchertest::ParseConsole(run.Output);
	}

	// Whether the stub game wrote its marker within the time (the patcher has ended when this is asked).
	// A started game is waited for up to a bound that holds on a loaded machine; a short time says that
	// none was started.
	bool Launched(double seconds = testsupport::HelperReadySeconds) const
	{
		for (double waited = 0.0; waited < seconds; waited += 0.02)
		{
			if (testsupport::Exists(Game() + "launched.marker"))
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		return false;
	}

	testsupport::TempDir Root;
};

TEST_F(PatcherRun, WithoutAnArgumentPrintsTheUsageUnderTheBanner)
{
	const Console console = RunPatcher({});
	EXPECT_EQ(console.Row(0), "");
	EXPECT_EQ(console.Row(1), "  /\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\");
	EXPECT_EQ(console.Row(2), "  \\                        /");
	EXPECT_EQ(console.Row(3), "  /  Wexfold Patcher v1.2  \\");
	EXPECT_EQ(console.Row(4), "  \\   By Drellwick Games   /");
	EXPECT_EQ(console.Row(5), "  /                        \\");
	EXPECT_EQ(console.Row(6), "  \\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/");
	for (int row = 1; row <= 6; ++row)
		EXPECT_EQ(console.Rows.at(row).size(), 28u) << "frame line " << row;
	EXPECT_EQ(console.Row(7), "");
	EXPECT_EQ(console.Row(8), "Usage: Wexfold.exe Patches\\LocalPatchInfo.xml");
	EXPECT_FALSE(console.Wrote("Launching"));
}

TEST_F(PatcherRun, AMissingListStartsNothing)
{
	const std::string missing = Root.Path() + "/none.xml";
	const Console console = RunPatcher({missing}, 1);
	EXPECT_EQ(console.Row(8), "Patch info file \"" + missing + "\" not found.");
	EXPECT_FALSE(console.Wrote("Launching")) << "no launch line: there is nothing to start";
	EXPECT_FALSE(Launched(0.3));
}

TEST_F(PatcherRun, AListThatIsNotXmlIsSaidUnreadableAndStartsNothing)
{
	struct NCase
	{
		const char* Name;
		std::string Text;
	};
	const NCase cases[] = {
	    {"empty", ""},
	    {"plain text", "exe=stubgame.exe remotepath=p1/ localpath=" + Game() + "\n"},
	    {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR<\x01\x02", 19)},
	};
	Serve("a.bin", "new");
	PatchServer server(Served(), "{}");
	ASSERT_TRUE(server.Running());
	for (const NCase& c : cases)
	{
		const std::string list = Root.Write("info.xml", c.Text);
		const Console console = RunPatcher({list}, 1);
		EXPECT_EQ(console.Row(8), "Patch info file \"" + list + "\" is unreadable (not XML).") << c.Name;
		EXPECT_FALSE(console.Wrote("Launching")) << c.Name << ": nothing to start";
		EXPECT_FALSE(Launched(0.3)) << c.Name;
	}
	EXPECT_TRUE(server.Requests().empty());
}

TEST_F(PatcherRun, AListWithoutEverySettingDownloadsNothing)
{
	// The list names the game, so it is started as the list names it, with nothing downloaded.
	struct NCase
	{
		const char* Name;
		std::string Text;
	};
	const NCase cases[] = {
	    {"no server folder",
	     "<patchinfo exe='stubgame.exe' localpath='" + Game() + "'/><patchfile local='a.bin' remote='a.bin'/>"},
	    {"no file", "<patchinfo exe='stubgame.exe' remotepath='p1/' localpath='" + Game() + "'/>"},
	};
	Serve("a.bin", "new");
	Root.Write("game/a.bin", "old");
	PatchServer server(Served(), "{}");
	ASSERT_TRUE(server.Running());
	for (const NCase& c : cases)
	{
		std::remove((Game() + "launched.marker").c_str());
		const Console console = RunPatcher({Root.Write("info.xml", c.Text)});
		EXPECT_TRUE(console.Wrote("  Launching \"" + Game() + "stubgame.exe\"...")) << c.Name;
		EXPECT_TRUE(Launched()) << c.Name;
	}
	EXPECT_TRUE(server.Requests().empty());
	EXPECT_EQ(InGame("a.bin"), "old");
}

TEST_F(PatcherRun, AListNamingNoProgramSaysSoAndStartsNothing)
{
	struct NCase
	{
		const char* Name;
		std::string Text;
	};
	const NCase cases[] = {
	    {"other elements only", "<html><body>hi</body></html>"},
	    {"files without settings", "<patchfile local='a.bin' remote='a.bin'/>"},
	    {"settings without exe",
	     "<patchinfo remotepath='p1/' localpath='" + Game() + "'/><patchfile local='a.bin' remote='a.bin'/>"},
	    {"an empty exe",
	     "<patchinfo exe='' remotepath='p1/' localpath='" + Game() + "'/><patchfile local='a.bin' remote='a.bin'/>"},
	};
	Serve("a.bin", "new");
	Root.Write("game/a.bin", "old");
	PatchServer server(Served(), "{}");
	ASSERT_TRUE(server.Running());
	for (const NCase& c : cases)
	{
		const std::string list = Root.Write("info.xml", c.Text);
		const Console console = RunPatcher({list}, 1);
		EXPECT_EQ(console.Row(8), "Patch info file \"" + list + "\" names no program to start.") << c.Name;
		EXPECT_FALSE(console.Wrote("Launching")) << c.Name;
		EXPECT_FALSE(Launched(0.3)) << c.Name;
	}
	EXPECT_TRUE(server.Requests().empty());
	EXPECT_EQ(InGame("a.bin"), "old");
}

TEST_F(PatcherRun, ThreeFilesAreDownloadedVerifiedAndInstalledThenTheGameStarts)
{
	const std::string small = patchertest::Pattern(1023, 1);
	const std::string medium = patchertest::Pattern(5000, 2);
	const std::string large = patchertest::Pattern(3145728, 3);
	Serve("small.bin", small);
	Serve("medium.bin", medium);
	Serve("data/large.bin", large);
	Root.Write("game/medium.bin", "the old medium file");
	PatchServer server(Served(), "{}");
	ASSERT_TRUE(server.Running());
	const Console console = RunPatcher({List({{"small.bin", "small.bin", patchertest::Checksum(small)},
	                                          {"medium.bin", "medium.bin", ""},
	                                          {"large.bin", "data/large.bin", patchertest::Checksum(large)}})});

	EXPECT_TRUE(InGame("small.bin") == small);
	EXPECT_TRUE(InGame("medium.bin") == medium);
	EXPECT_TRUE(InGame("large.bin") == large);
	EXPECT_FALSE(testsupport::Exists(Game() + "large.bin.part"));
	EXPECT_TRUE(Launched());

	// Rows 8/9, 10/11, 12/13; summary 15, action 17.
	EXPECT_EQ(console.Row(8), "  Downloading small.bin (100.00% of 1023 bytes done)");
	EXPECT_EQ(console.Row(9), "    Finished. Checksum matched.");
	EXPECT_EQ(console.Row(10), "  Downloading medium.bin (100.00% of 4.88 KB done)");
	EXPECT_EQ(console.Row(11), "    Finished. No checksum provided. File integrity unverified.");
	EXPECT_EQ(console.Row(12), "  Downloading large.bin (100.00% of 3.00 MB done)");
	EXPECT_EQ(console.Row(13), "    Finished. Checksum matched.");
	EXPECT_EQ(console.Row(15), std::string("  ") + AllGood);
	EXPECT_EQ(console.Row(17).rfind("  Moving ", 0), 0u) << console.Row(17);
	EXPECT_TRUE(console.Wrote("  Moving medium.bin.part to medium.bin."));
	EXPECT_TRUE(console.Wrote("  Launching \"" + Game() + "stubgame.exe\"..."));

	// Colours over the kept 0x07: green for a match, yellow for no checksum, the rest kept.
	EXPECT_EQ(console.AttributeOf(9, "Finished."), 0x07);
	EXPECT_EQ(console.AttributeOf(9, " Checksum matched."), 0x0A);
	EXPECT_EQ(console.AttributeOf(11, " No checksum provided."), 0x0E);
	EXPECT_EQ(console.AttributeOf(15, AllGood), 0x07);

	// The status row of a checked file reads in turn: computing, okay, finished.
	const int computing = console.Find("Computing checksum...");
	ASSERT_GE(computing, 0);
	EXPECT_GT(console.Find("Okay.", computing), computing);

	// The requests: the server folder and name, the referer, the rebuilt credentials, a range from 0.
	const std::vector<PatchServer::Request> requests = server.Requests();
	ASSERT_EQ(requests.size(), 3u);
	bool bSawLarge = false;
	for (const PatchServer::Request& request : requests)
	{
		EXPECT_EQ(request.Referer, "Wexfold Patcher (p1/)");
		// Base64 of patchertest::Credentials.
		EXPECT_EQ(request.Authorization, "Basic d2V4Zm9sZC11c3I6cFE3LXZvcm4tazN5");
		EXPECT_EQ(request.Range, "bytes=0-");
		bSawLarge = bSawLarge || request.Path == "/vorn/patches/p1/data/large.bin";
	}
	EXPECT_TRUE(bSawLarge);
	EXPECT_TRUE(testsupport::Exists(Root.Path() + "/home/data/Drellwick Games/Vorn Core/Logs"))
	    << "the logger's folder is made at shutdown";
}

TEST_F(PatcherRun, ACutFileResumesFromItsPartInTheNextPass)
{
	for (const bool bChecksum : {true, false})
	{
		const std::string bytes = patchertest::Pattern(9000, 4);
		Serve("a.bin", bytes);
		std::remove((Game() + "a.bin").c_str());
		std::remove((Game() + "launched.marker").c_str());
		PatchServer server(Served(), R"({"p1/a.bin": {"cut_once": 3000}})");
		ASSERT_TRUE(server.Running());
		const Console console = RunPatcher({List({{"a.bin", "a.bin", bChecksum ? patchertest::Checksum(bytes) : ""}})});
		const std::vector<PatchServer::Request> requests = server.Requests();
		const int retrying = console.Find(Retrying);
		ASSERT_EQ(requests.size(), 2u) << "checksum " << bChecksum;
		EXPECT_EQ(requests[1].Range, "bytes=3000-") << "from the part's length";
		EXPECT_TRUE(InGame("a.bin") == bytes) << "checksum " << bChecksum;
		EXPECT_TRUE(console.Wrote("1 file did not download correctly. No changes were made yet."));
		EXPECT_TRUE(console.Wrote(Retrying));
		EXPECT_EQ(console.Row(11), std::string("  ") + AllGood) << "one file: summary on row 11";
		// The cut pass says why and shows no verdict of a whole file.
		const int cut =
		    console.Find(bChecksum ? "Finished. Checksum failed. File appears incomplete."
		                           : "Download failed: the connection ended before the whole file arrived.");
		EXPECT_GE(cut, 0) << "checksum " << bChecksum;
		EXPECT_LT(cut, retrying) << "checksum " << bChecksum;
		EXPECT_GT(console.Find(bChecksum ? "Checksum matched." : "No checksum provided."), retrying)
		    << "checksum " << bChecksum << ": only the resumed pass ends whole";
		EXPECT_TRUE(Launched()) << "checksum " << bChecksum;
	}
}

TEST_F(PatcherRun, AStalledTransferTimesOutAndResumesInTheNextPass)
{
	const std::string bytes = patchertest::Pattern(20000, 5);
	Serve("a.bin", bytes);
	Serve("b.bin", "beta");
	PatchServer server(Served(), R"({"p1/a.bin": {"stall_once": 8192}})");
	ASSERT_TRUE(server.Running());
	const Console console =
	    RunPatcher({List({{"a.bin", "a.bin", patchertest::Checksum(bytes)}, {"b.bin", "b.bin", ""}})});
	EXPECT_TRUE(console.Wrote("Timed out. 1 file not fully downloaded. No changes were made yet."));
	EXPECT_TRUE(console.Wrote(Retrying));
	EXPECT_EQ(console.Row(13), std::string("  ") + AllGood);
	EXPECT_TRUE(InGame("a.bin") == bytes);
	EXPECT_EQ(InGame("b.bin"), "beta");
	const std::vector<PatchServer::Request> requests = server.Requests();
	ASSERT_EQ(requests.size(), 3u) << "a, b, then a again";
	EXPECT_EQ(requests[2].Path, "/vorn/patches/p1/a.bin");
	EXPECT_EQ(requests[2].Range, "bytes=8192-");
	EXPECT_TRUE(Launched());
}

TEST_F(PatcherRun, WrongBytesTouchNothingAndStartNothing)
{
	const std::string bytes = patchertest::Pattern(6000, 6);
	Serve("a.bin", bytes);
	Serve("b.bin", "beta");
	Serve("c.bin", "gamma");
	Root.Write("game/a.bin", "old a");
	Root.Write("game/b.bin", "old b");
	PatchServer server(Served(), R"({"p1/a.bin": {"wrong": true}})");
	ASSERT_TRUE(server.Running());
	const Console console = RunPatcher({List({{"a.bin", "a.bin", patchertest::Checksum(bytes)},
	                                          {"b.bin", "b.bin", patchertest::Checksum("beta")},
	                                          {"c.bin", "c.bin", ""}})},
	                                   1);
	EXPECT_EQ(console.Row(15), "  1 file did not download correctly. No changes were made yet.");
	EXPECT_EQ(console.Row(17), GiveUp);
	EXPECT_EQ(console.Row(9), "    Finished. Checksum failed.");
	EXPECT_EQ(console.AttributeOf(9, " Checksum failed."), 0x0C);
	EXPECT_EQ(InGame("a.bin"), "old a");
	EXPECT_EQ(InGame("b.bin"), "old b");
	EXPECT_FALSE(testsupport::Exists(Game() + "c.bin"));
	EXPECT_EQ(server.Requests().size(), 3u) << "a whole file that fails its checksum is not asked for again";
	EXPECT_FALSE(console.Wrote("Launching"));
	EXPECT_FALSE(Launched(0.3));
}

TEST_F(PatcherRun, AFailedDownloadSaysWhyShowsNoVerdictAndStartsNothing)
{
	Serve("a.bin", "alpha");
	Serve("b.bin", "beta");
	for (const patchertest::FailedDownload& c : patchertest::FailedDownloads())
	{
		Root.Write("game/a.bin", "old a");
		std::remove((Game() + "b.bin").c_str());
		std::unique_ptr<PatchServer> server;
		if (c.Modes != nullptr)
		{
			server = std::make_unique<PatchServer>(Served(), c.Modes);
			ASSERT_TRUE(server->Running()) << c.Name;
		}
		const Console console =
		    RunPatcher({List({{"a.bin", "a.bin", patchertest::Checksum("alpha")}, {"b.bin", "b.bin", ""}})}, 1);
		EXPECT_EQ(console.Row(8), "  Downloading a.bin (0 bytes arrived)")
		    << c.Name << ": the error page is not the file";
		EXPECT_FALSE(console.Wrote("-1 bytes")) << c.Name << ": no total is known";
		EXPECT_EQ(console.Row(9), "    " + c.Why) << c.Name;
		EXPECT_EQ(console.AttributeOf(9, "Download failed"), 0x0C) << c.Name << ": in red";
		// Nothing of a file that arrived: no verification's "Okay.", no "Finished." with a verdict.
		EXPECT_FALSE(console.Wrote("Okay.")) << c.Name;
		EXPECT_FALSE(console.Wrote("Checksum matched.")) << c.Name;
		EXPECT_FALSE(console.Wrote("Downloading a.bin (100.00%")) << c.Name;
		if (c.Modes == nullptr)
		{
			EXPECT_EQ(console.Row(10), "  Downloading b.bin (0 bytes arrived)") << c.Name;
			EXPECT_EQ(console.Row(11), "    " + c.Why) << c.Name << ": both files";
			EXPECT_FALSE(console.Wrote("Finished.")) << c.Name;
		}
		const std::string failures = c.Modes != nullptr ? "1 file" : "2 files";
		EXPECT_EQ(console.Row(13), "  " + failures + " did not download correctly. No changes were made yet.")
		    << c.Name;
		EXPECT_TRUE(console.Wrote(Retrying)) << c.Name << ": one retry pass";
		EXPECT_EQ(console.Row(15), GiveUp) << c.Name << ": the retry added nothing";
		EXPECT_EQ(InGame("a.bin"), "old a") << c.Name;
		EXPECT_FALSE(testsupport::Exists(Game() + "b.bin")) << c.Name << ": nothing moved";
		EXPECT_FALSE(Launched(0.3)) << c.Name;
	}
}

TEST_F(PatcherRun, AWholeFileAnsweringARangeRestartsThePart)
{
	const std::string bytes = patchertest::Pattern(7000, 7);
	Serve("a.bin", bytes);
	PatchServer server(Served(), R"({"p1/a.bin": {"cut_once": 2500, "ignore_range": true}})");
	ASSERT_TRUE(server.Running());
	const Console console = RunPatcher({List({{"a.bin", "a.bin", patchertest::Checksum(bytes)}})});
	const std::vector<PatchServer::Request> requests = server.Requests();
	ASSERT_EQ(requests.size(), 2u);
	EXPECT_EQ(requests[1].Range, "bytes=2500-");
	EXPECT_TRUE(InGame("a.bin") == bytes) << "the 200's whole body, not appended to the cut part";
	EXPECT_EQ(console.Row(11), std::string("  ") + AllGood);
	EXPECT_TRUE(Launched());
}

TEST_F(PatcherRun, APartHoldingTheWholeFileIsVerifiedWhenItsRangeIsRefused)
{
	// The first reply promises 100 bytes more than the file: the part holds it all, and the resume from
	// its end is answered 416 with the file's length.
	const std::string bytes = patchertest::Pattern(6000, 11);
	Serve("a.bin", bytes);
	PatchServer server(Served(), R"({"p1/a.bin": {"claim_extra": 100}})");
	ASSERT_TRUE(server.Running());
	const Console console = RunPatcher({List({{"a.bin", "a.bin", patchertest::Checksum(bytes)}})});
	const std::vector<PatchServer::Request> requests = server.Requests();
	ASSERT_EQ(requests.size(), 2u);
	EXPECT_EQ(requests[1].Range, "bytes=6000-");
	EXPECT_EQ(console.Row(9), "    Finished. Checksum matched.");
	EXPECT_EQ(console.Row(11), std::string("  ") + AllGood);
	EXPECT_TRUE(InGame("a.bin") == bytes);
	EXPECT_TRUE(Launched());
}

TEST_F(PatcherRun, APassThatAddsNothingEndsTheRun)
{
	Serve("a.bin", patchertest::Pattern(5000, 8));
	PatchServer server(Served(), R"({"p1/a.bin": {"cut_at": 1}})");
	ASSERT_TRUE(server.Running());
	const Console console = RunPatcher({List({{"a.bin", "a.bin", ""}})}, 1);
	EXPECT_EQ(server.Requests().size(), 2u) << "the first pass and one retry";
	EXPECT_EQ(console.Row(13), GiveUp);
	EXPECT_FALSE(testsupport::Exists(Game() + "a.bin"));
	EXPECT_FALSE(Launched(0.3));
}

TEST_F(PatcherRun, AnUnchangedFileIsSaidSoAndStillMoved)
{
	const std::string bytes = patchertest::Pattern(3000, 9);
	Serve("a.bin", bytes);
	Root.Write("game/a.bin", bytes);
	PatchServer server(Served(), "{}");
	ASSERT_TRUE(server.Running());
	const Console console = RunPatcher({List({{"a.bin", "a.bin", patchertest::Checksum(bytes)}})});
	EXPECT_EQ(console.Row(9), "    Finished. File appears to be unchanged.");
	EXPECT_EQ(console.AttributeOf(9, " File appears to be unchanged."), 0x0F);
	EXPECT_TRUE(console.Wrote("  Moving a.bin.part to a.bin."));
	EXPECT_FALSE(testsupport::Exists(Game() + "a.bin.part"));
	EXPECT_TRUE(InGame("a.bin") == bytes);
	EXPECT_TRUE(Launched());
}

TEST_F(PatcherRun, ADestinationThatCannotBeReplacedIsKeptAndNothingStarts)
{
	Serve("a.bin", "alpha");
	Root.Write("game/a.bin/inside.txt", "a folder where the file would go");
	PatchServer server(Served(), "{}");
	ASSERT_TRUE(server.Running());
	const Console console = RunPatcher({List({{"a.bin", "a.bin", ""}})}, 1);
	EXPECT_EQ(console.Row(11), std::string("  ") + AllGood);
	EXPECT_EQ(console.Row(13), "  Moving a.bin.part to a.bin.");
	EXPECT_EQ(console.Row(14), GiveUp);
	EXPECT_EQ(InGame("a.bin/inside.txt"), "a folder where the file would go");
	EXPECT_EQ(InGame("a.bin.part"), "alpha") << "the download stays beside it";
	EXPECT_FALSE(Launched(0.3));
}

TEST_F(PatcherRun, ChecksumsOfOtherFormsAreNotMatchedOrNotChecked)
{
	// Two copies of one pattern cancel out in the checksum, which leaves the first word's letters.
	const std::string pattern = patchertest::Pattern(4000, 10);
	const std::string bytes = std::string("\xab\xcd\xef\x12") + pattern + pattern;
	ASSERT_EQ(patchertest::Checksum(bytes), "12efcdab");
	const std::string upper = "12EFCDAB";
	Serve("a.bin", bytes);
	Serve("b.bin", bytes);
	Serve("c.bin", bytes);
	PatchServer server(Served(), "{}");
	ASSERT_TRUE(server.Running());
	const Console console = RunPatcher({List({{"a.bin", "a.bin", upper},
	                                          {"b.bin", "b.bin", patchertest::Checksum(bytes).substr(1)},
	                                          {"c.bin", "c.bin", patchertest::Checksum(bytes) + "0"}})},
	                                   1);
	EXPECT_EQ(console.Row(9), "    Finished. Checksum failed.") << "upper case never matches";
	EXPECT_EQ(console.Row(11), "    Finished. No checksum provided. File integrity unverified.") << "7 characters";
	EXPECT_EQ(console.Row(13), "    Finished. No checksum provided. File integrity unverified.") << "9 characters";
	EXPECT_EQ(console.Row(15), "  1 file did not download correctly. No changes were made yet.");
	EXPECT_FALSE(Launched(0.3));
}

TEST_F(PatcherRun, TwoFailuresAreCountedInThePlural)
{
	Serve("a.bin", "alpha");
	Serve("b.bin", "beta");
	PatchServer server(Served(), R"({"p1/a.bin": {"wrong": true}, "p1/b.bin": {"wrong": true}})");
	ASSERT_TRUE(server.Running());
	const Console console = RunPatcher(
	    {List({{"a.bin", "a.bin", patchertest::Checksum("alpha")}, {"b.bin", "b.bin", patchertest::Checksum("beta")}})},
	    1);
	EXPECT_EQ(console.Row(13), "  2 files did not download correctly. No changes were made yet.");
	EXPECT_EQ(console.Row(15), GiveUp);
}

TEST_F(PatcherRun, TheGameHoldsTheDownloadsUntilItEnds)
{
	Serve("a.bin", "alpha");
	PatchServer server(Served(), "{}");
	ASSERT_TRUE(server.Running());
	Root.Write("game/hold", "");
	const pid_t game = patchertest::Start({Game() + "stubgame.exe"}, {});
	ASSERT_GT(game, 0);
	ASSERT_TRUE(Launched()) << "the game runs";
	std::remove((Game() + "launched.marker").c_str());

	// The module name is matched in any letter case.
	const std::string list = List({{"a.bin", "a.bin", ""}}, "STUBGAME.EXE");
	const pid_t patcher =
	    patchertest::Start({testsupport::BuildPath("patcher/wexfold"), list},
	                       {"HOME=" + Root.Path() + "/home", "XDG_DATA_HOME=" + Root.Path() + "/home/data"});
	ASSERT_GT(patcher, 0);
	EXPECT_FALSE(patchertest::WaitFor(patcher, 1.5)) << "the patcher waits for the game";
	EXPECT_TRUE(server.Requests().empty());
	std::remove((Game() + "hold").c_str());
	EXPECT_TRUE(patchertest::WaitFor(game, testsupport::HelperReadySeconds));
	EXPECT_TRUE(patchertest::WaitFor(patcher, testsupport::HelperReadySeconds));
	EXPECT_EQ(server.Requests().size(), 1u) << "downloads once the game has ended";
	EXPECT_EQ(InGame("a.bin"), "alpha");
}

} // namespace
