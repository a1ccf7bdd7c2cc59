/*
 * Exercises the logger from end to end: typically a test makes a temporary data home, builds an
 * NLogger under it, writes through SafeWrite (to the file) or OutWrite (to standard output) and
 * reads back what arrived. A line begins with the frame clock's time, so tests that compare whole
 * lines hold that clock with FrozenClock, while others search for the text alone. The timer,
 * NLogger::Instance and NCore's static members are shared by the process, so tests that change
 * them put them back or clear them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/NCore.h"
#include "core/NLogger.h"
#include "core/NPrefPath.h"
#include "core/NTimer.h"
#include "support/TestSupport.h"

namespace
{
// Holds the frame clock at a chosen absolute time and restores it afterwards.
class FrozenClock
{
public:
	explicit FrozenClock(double seconds) : Saved(*gTimer)
	{
		gTimer->SecondsPerCount = 0.0001;
		gTimer->StartCount = 1000;
		// Adding 0.5 before the cast rounds to the nearest count: 12.5 s is 125000 counts of
		// 0.0001 s, so LastCount is 126000 and the stamp reads 00012.5000.
		gTimer->LastCount = 1000 + static_cast<uint64_t>(seconds * 10000.0 + 0.5);
	}
	~FrozenClock() { *gTimer = Saved; }

private:
	NTimer Saved;
};

std::string ExpectedLogPath(const testsupport::TempDataHome& home)
{
	return home.Path() + "/Drellwick Games/Vorn Core/Logs/Log.txt";
}
} // namespace

TEST(NLogger, FirstWriteOfARunTruncatesAndLaterWritesAppend)
{
	testsupport::TempDataHome home;
	FrozenClock clock(12.5);
	{
		NLogger run;
		EXPECT_EQ(run.GetLogPath(), ExpectedLogPath(home));
		EXPECT_TRUE(testsupport::Exists(home.Path() + "/Drellwick Games/Vorn Core/Logs")) << "folder made at once";
		EXPECT_TRUE(run.SafeWrite("first"));
		EXPECT_TRUE(run.SafeWrite("second"));
		EXPECT_EQ(testsupport::ReadFile(run.GetLogPath()), "00012.5000: first\r\n00012.5000: second\r\n");
	}
	// Truncation belongs to the logger object, not the process: a second NLogger counts as a new
	// run, and its first write drops the earlier two lines.
	NLogger nextRun;
	EXPECT_TRUE(nextRun.SafeWrite("again 100% %s %d"));
	nextRun.ShutDown();
	// ShutDown neither blocks later writes nor starts the file over; this line is appended.
	EXPECT_TRUE(nextRun.SafeWrite("after shutdown"));
	EXPECT_EQ(testsupport::ReadFile(nextRun.GetLogPath()),
	          "00012.5000: again 100% %s %d\r\n00012.5000: after shutdown\r\n")
	    << "the next run's first line replaces the file; format characters are printed as they stand";
}

TEST(NLogger, FoldersRemovedDuringTheRunAreMadeAgain)
{
	testsupport::TempDataHome home;
	NLogger logger;
	EXPECT_TRUE(logger.SafeWrite("one"));
	const std::string top = home.Path() + "/Drellwick Games";
	ASSERT_EQ(std::system(("rm -rf '" + top + "'").c_str()), 0);
	EXPECT_TRUE(logger.SafeWrite("two"));
	// The clock is not held here, so the stamp is unknown and only the text is searched for.
	EXPECT_NE(testsupport::ReadFile(logger.GetLogPath()).find("two\r\n"), std::string::npos);
}

TEST(NLogger, OutWriteGivesTheSameLineOnStandardOutput)
{
	testsupport::TempDataHome home;
	FrozenClock clock(3.25);
	NLogger logger;
	testing::internal::CaptureStdout();
	EXPECT_TRUE(logger.OutWrite("hello %d"));
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "00003.2500: hello %d\r\n");
}

TEST(NLogger, LogPathLongerThanAFixedBufferIsStillWritten)
{
	testsupport::TempDataHome home;
	// A user folder far beyond 259 characters.
	std::string deep = home.Path();
	// Six parts of 61 characters add 366, and the fixed tail of the log path adds 39, so the path
	// passes 400 whatever the home's length.
	for (int i = 0; i < 6; ++i)
		deep += "/" + std::string(60, static_cast<char>('a' + i));
	setenv("XDG_DATA_HOME", deep.c_str(), 1);

	NLogger logger;
	ASSERT_GT(logger.GetLogPath().size(), 400u);
	EXPECT_TRUE(logger.SafeWrite("deep"));
	const std::string text = testsupport::ReadFile(logger.GetLogPath());
	EXPECT_NE(text.find("deep\r\n"), std::string::npos) << logger.GetLogPath();
}

TEST(NLogger, WithoutSettingsOnlyStandardOutputIsWritten)
{
	// Late in shutdown the settings object is gone and GetInstance answers null.
	NCore* saved = NCore::Instance;
	NCore::Instance = nullptr;
	NCore::WantsToQuit = true;
	ASSERT_EQ(NCore::GetInstance(), nullptr);

	// Starts non-empty so that the check below proves a failed GetPrefPath clears its output.
	std::string path = "x";
	EXPECT_FALSE(GetPrefPath("Vorn Core", path));
	EXPECT_TRUE(path.empty());
	{
		NLogger logger;
		EXPECT_TRUE(logger.GetLogPath().empty());
		// True does not mean a line reached a file: with an empty path the write is skipped and
		// still reported as a success.
		EXPECT_TRUE(logger.SafeWrite("nowhere"));
		testing::internal::CaptureStdout();
		EXPECT_TRUE(logger.OutWrite("still out"));
		EXPECT_NE(testing::internal::GetCapturedStdout().find("still out\r\n"), std::string::npos);
	}
	NCore::WantsToQuit = false;
	NCore::Instance = saved;
}

TEST(NLogger, UnwritableFolderWritesNothingAndStillSucceeds)
{
	testsupport::TempDataHome home;
	// The logger comes first because its constructor makes the Logs folder, in which CreateFolder
	// then puts a folder named like the file.
	NLogger logger;
	// A folder where the file should be makes the open fail.
	ASSERT_EQ(CreateFolder(logger.GetLogPath().c_str()), 0);
	EXPECT_TRUE(logger.SafeWrite("lost"));
	EXPECT_TRUE(testsupport::Exists(logger.GetLogPath()));
}

TEST(NLogger, GetInstanceMakesOneLogger)
{
	testsupport::TempDataHome home;
	// Drops a logger left by an earlier test; deleting null does nothing.
	delete NLogger::Instance;
	NLogger* logger = NLogger::GetInstance();
	EXPECT_EQ(NLogger::GetInstance(), logger);
	delete logger;
	EXPECT_EQ(NLogger::Instance, nullptr) << "the destructor clears the instance";
}

TEST(NLogger, ConsoleFilterKeepsLinesOffStandardOutputButNotOffTheFile)
{
	testsupport::TempDataHome home;
	FrozenClock clock(1.5);
	NLogger logger;
	// The filter answers true for lines to show, so setParams is held back from standard output.
	logger.SetConsoleFilter([](const char* message) { return message[0] == '#'; });
	testing::internal::CaptureStdout();
	for (const char* line : {"#### start", "setParams", "#### stop"})
	{
		EXPECT_TRUE(logger.SafeWrite(line));
		EXPECT_TRUE(logger.OutWrite(line));
	}
	// A null message reaches the filter as an empty line, not as a null pointer.
	EXPECT_TRUE(logger.OutWrite(nullptr));
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "00001.5000: #### start\r\n00001.5000: #### stop\r\n");
	EXPECT_EQ(testsupport::ReadFile(logger.GetLogPath()),
	          "00001.5000: #### start\r\n00001.5000: setParams\r\n00001.5000: #### stop\r\n");

	// Taking the filter away lets every line through again.
	logger.SetConsoleFilter(nullptr);
	testing::internal::CaptureStdout();
	EXPECT_TRUE(logger.OutWrite("setParams"));
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "00001.5000: setParams\r\n");
}

TEST(NLogger, DestroyInstanceDeletesTheLoggerAndIsSafeTwice)
{
	testsupport::TempDataHome home;
	// Clears any earlier instance first, so that GetInstance has to make a new one.
	NLogger::DestroyInstance();
	NLogger* logger = NLogger::GetInstance();
	ASSERT_NE(logger, nullptr);
	NLogger::DestroyInstance();
	EXPECT_EQ(NLogger::Instance, nullptr);
	NLogger::DestroyInstance();
	EXPECT_EQ(NLogger::Instance, nullptr);
}
