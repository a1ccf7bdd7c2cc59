// The x86-64 wexfold.exe under wine64 against the loopback patch server: the Win32 sides of core, data
// and the patcher (threads, locks, WinSock, MoveFileEx, the process list, the shell, the documents
// folder). Its standard output is a file, not a console, so the texts arrive in the order written.
#include <gtest/gtest.h>

#include <chrono>
#include <glob.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PatcherTestSupport.h"

using patchertest::FileEntry;
using patchertest::PatchServer;

namespace
{

// The path as Windows programs under wine see it: drive Z: is the root.
std::string WindowsPath(const std::string& path)
{
	// Needs an absolute path: "/tmp/x/info.xml" becomes "Z:\tmp\x\info.xml".
	std::string out = "Z:" + path;
	for (char& c : out)
		if (c == '/')
			c = '\\';
	return out;
}

// gtest builds a new fixture for each test, so every test has its own Root: "game" is the install
// folder and "served" the folder the patch server reads. The wine prefix lies outside Root and is
// shared, so state under drive_c outlives a test.
class PatcherWine : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Wine = TAVRIN_WINE64;
		Program = testsupport::BuildPath("windows-x86_64/patcher/wexfold.exe");
		const std::string stub = testsupport::ReadFile(testsupport::BuildPath("windows-x86_64/patcher/stubgame.exe"));
		// A fatal failure in SetUp keeps gtest from running the test body, so no test goes on
		// without a game to start.
		ASSERT_FALSE(stub.empty());
		Root.Write("game/stubgame.exe", stub);
		Root.Write("served/.keep", "");
	}

	std::vector<std::string> Environment() const
	{
		// One prefix for the build folder, made by the first run (about 20 s) and kept.
		return {"WINEPREFIX=" + testsupport::BuildPath("wineprefix"), "WINEDEBUG=-all",
		        "WINEDLLOVERRIDES=mscoree,mshtml=", "DISPLAY="};
	}

	// A host path ending in a slash, so file names are appended directly; whatever the patcher
	// itself reads goes through WindowsPath first.
	std::string Game() const { return Root.Path() + "/game/"; }
	std::string List(const std::vector<FileEntry>& files)
	{
		// The list holds the game folder in its Windows form, but the returned path is the host's;
		// RunPatcher converts that one. A second call in the same test replaces info.xml.
		return Root.Write("info.xml", patchertest::PatchList("stubgame.exe", "p1/", WindowsPath(Game()), files));
	}
	// The patcher's output without the carriage returns of its text-mode output; its exit status is
	// expected (0 once it started the game, 1 when it gave up).
	std::string RunPatcher(const std::string& list, int status = 0)
	{
		const patchertest::RunResult run = patchertest::Run({Wine, Program, WindowsPath(list)}, Environment(), 240.0);
		// EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value;
		// the caller still gets the text to check.
		EXPECT_EQ(run.Status, status) << run.Output;
		std::string text;
		for (char c : run.Output)
			if (c != '\r')
				text += c;
		return text;
	}
	// Polls for the stub's marker, since the patcher can end before the game it started has
	// written it. True comes back at the first sighting, while false costs the whole wait: 1.0
	// means about 20 looks 50 ms apart.
	bool Launched(double seconds) const
	{
		for (double waited = 0.0; waited < seconds; waited += 0.05)
		{
			if (testsupport::Exists(Game() + "launched.marker"))
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
		return false;
	}

	std::string Wine;
	std::string Program;
	testsupport::TempDir Root;
};

TEST_F(PatcherWine, ThreeFilesAreInstalledAndTheGameStarts)
{
	const std::string large = patchertest::Pattern(300000, 1);
	Root.Write("served/p1/a.bin", "alpha");
	Root.Write("served/p1/b.bin", large);
	Root.Write("served/p1/c.bin", "gamma");
	// Only c.bin exists beforehand, so one run covers both new files and a replacement.
	Root.Write("game/c.bin", "old gamma");
	PatchServer server(Root.Path() + "/served", "{}");
	ASSERT_TRUE(server.Running());
	const std::string output = RunPatcher(List({{"a.bin", "a.bin", ""},
	                                            {"b.bin", "b.bin", patchertest::Checksum(large)},
	                                            {"c.bin", "c.bin", patchertest::Checksum("gamma")}}));
	EXPECT_NE(output.find("All files downloaded successfully."), std::string::npos) << output;
	EXPECT_NE(output.find("Finished. Checksum matched."), std::string::npos) << output;
	EXPECT_EQ(testsupport::ReadFile(Game() + "a.bin"), "alpha");
	// Compared inside EXPECT_TRUE so that a mismatch does not print 300000 bytes twice.
	EXPECT_TRUE(testsupport::ReadFile(Game() + "b.bin") == large);
	EXPECT_EQ(testsupport::ReadFile(Game() + "c.bin"), "gamma") << "replaced in place";
	// One request per file: the list itself is read from disk, and a repeated download would raise
	// the count.
	EXPECT_EQ(server.Requests().size(), 3u);
	EXPECT_TRUE(Launched(testsupport::HelperReadySeconds)) << output;

	glob_t found;
	const std::string logs =
	    testsupport::BuildPath("wineprefix") + "/drive_c/users/*/Documents/My Games/Vorn Core/Logs";
	// The wildcard stands for the wine user's name. glob answers 0 only when something matches, so
	// a missing folder fails here.
	EXPECT_EQ(glob(logs.c_str(), GLOB_ONLYDIR, nullptr, &found), 0) << "the logger's folder under the documents folder";
	globfree(&found);
}

TEST_F(PatcherWine, WrongBytesMoveNothingAndStartNothing)
{
	const std::string bytes = patchertest::Pattern(5000, 2);
	Root.Write("served/p1/a.bin", bytes);
	Root.Write("game/a.bin", "old a");
	// Modes are keyed by the path below "served". The list carries the checksum of the true bytes,
	// so what this mode sends cannot match it.
	PatchServer server(Root.Path() + "/served", R"({"p1/a.bin": {"wrong": true}})");
	ASSERT_TRUE(server.Running());
	const std::string output = RunPatcher(List({{"a.bin", "a.bin", patchertest::Checksum(bytes)}}), 1);
	EXPECT_NE(output.find("1 file did not download correctly. No changes were made yet."), std::string::npos) << output;
	EXPECT_NE(output.find("Unable to recover from errors. Terminating patcher."), std::string::npos) << output;
	EXPECT_EQ(testsupport::ReadFile(Game() + "a.bin"), "old a");
	EXPECT_EQ(output.find("Launching"), std::string::npos) << output;
	// The wait gives a game started by mistake time to show itself; looking once could miss it.
	EXPECT_FALSE(Launched(1.0));
}

TEST_F(PatcherWine, AFailedDownloadSaysWhyAndStartsNothing)
{
	Root.Write("served/p1/a.bin", "alpha");
	for (const patchertest::FailedDownload& c : patchertest::FailedDownloads())
	{
		Root.Write("game/a.bin", "old a");
		// Declared inside the loop, so each case's server is gone before the next case begins. A
		// case with null Modes runs with no server at all.
		std::unique_ptr<PatchServer> server;
		if (c.Modes != nullptr)
		{
			server = std::make_unique<PatchServer>(Root.Path() + "/served", c.Modes);
			ASSERT_TRUE(server->Running()) << c.Name;
		}
		const std::string output = RunPatcher(List({{"a.bin", "a.bin", patchertest::Checksum("alpha")}}), 1);
		EXPECT_NE(output.find(c.Why), std::string::npos) << c.Name << "\n" << output;
		EXPECT_EQ(output.find("Okay."), std::string::npos) << c.Name << "\n" << output;
		EXPECT_EQ(output.find("Finished."), std::string::npos) << c.Name << "\n" << output;
		EXPECT_EQ(output.find("100.00%"), std::string::npos) << c.Name << "\n" << output;
		EXPECT_NE(output.find("Downloading a.bin (0 bytes arrived)"), std::string::npos) << c.Name << "\n" << output;
		EXPECT_EQ(output.find("-1 bytes"), std::string::npos) << c.Name << "\n" << output;
		EXPECT_NE(output.find("1 file did not download correctly. No changes were made yet."), std::string::npos)
		    << c.Name << "\n"
		    << output;
		EXPECT_EQ(testsupport::ReadFile(Game() + "a.bin"), "old a") << c.Name;
		EXPECT_EQ(output.find("Launching"), std::string::npos) << c.Name << "\n" << output;
		EXPECT_FALSE(Launched(1.0)) << c.Name;
	}
}

TEST_F(PatcherWine, AMissingListIsSaidSoAndStartsNothing)
{
	// Never written, so opening the list is what fails. The message is expected to quote the path
	// in the Windows form the patcher was given.
	const std::string missing = Root.Path() + "/none.xml";
	const std::string output = RunPatcher(missing, 1);
	EXPECT_NE(output.find("Patch info file \"" + WindowsPath(missing) + "\" not found."), std::string::npos) << output;
	EXPECT_EQ(output.find("Launching"), std::string::npos) << output;
	EXPECT_FALSE(Launched(1.0));
}

TEST_F(PatcherWine, AListNamingNoProgramSaysSoAndStartsNothing)
{
	// This file opens, unlike in the test above, so the run must fail on its content.
	const std::string list = Root.Write("info.xml", "<html><body>hi</body></html>");
	const std::string output = RunPatcher(list, 1);
	EXPECT_NE(output.find("Patch info file \"" + WindowsPath(list) + "\" names no program to start."),
	          std::string::npos)
	    << output;
	EXPECT_EQ(output.find("Launching"), std::string::npos) << output;
	EXPECT_FALSE(Launched(1.0));
}

TEST_F(PatcherWine, TheRunningGameHoldsThePatcherUntilItEnds)
{
	Root.Write("served/p1/a.bin", "alpha");
	PatchServer server(Root.Path() + "/served", "{}");
	ASSERT_TRUE(server.Running());
	// Must exist before the game starts: the stub looks for it right after writing its marker and
	// ends at once without it.
	Root.Write("game/hold", "");
	const pid_t game = patchertest::Start({Wine, Game() + "stubgame.exe"}, Environment());
	ASSERT_GT(game, 0);
	// The patcher may start only once the game is known to run; otherwise it could find no such
	// process and go straight on.
	ASSERT_TRUE(Launched(testsupport::HelperReadySeconds)) << "the game runs";
	std::remove((Game() + "launched.marker").c_str());

	const pid_t patcher =
	    patchertest::Start({Wine, Program, WindowsPath(List({{"a.bin", "a.bin", ""}}))}, Environment());
	ASSERT_GT(patcher, 0);
	// False means still running. The stub holds for at least 1200 pauses of 50 ms, about 60 s, so
	// it cannot end by itself within these 5 s.
	EXPECT_FALSE(patchertest::WaitFor(patcher, 5.0)) << "the patcher waits for the game";
	// Shows that the wait comes before the first download, not just before the files are replaced.
	EXPECT_TRUE(server.Requests().empty());
	// Releases the stub at its next look, about 50 ms later, and with it the patcher. The game the
	// patcher then starts finds no "hold" and ends at once.
	std::remove((Game() + "hold").c_str());
	EXPECT_TRUE(patchertest::WaitFor(game, testsupport::HelperReadySeconds));
	EXPECT_TRUE(patchertest::WaitFor(patcher, testsupport::HelperReadySeconds));
	EXPECT_EQ(server.Requests().size(), 1u);
	EXPECT_EQ(testsupport::ReadFile(Game() + "a.bin"), "alpha");
}

} // namespace
