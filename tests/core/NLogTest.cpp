/*
 * Checks what the logging functions write to the log file and to standard output, and when they
 * stay silent. The fixture installs settings whose logging switch works and lets the logger be
 * created anew in a temporary per-user folder. A test then logs through the free functions, which
 * consult the settings on each call, and compares the file's messages through Lines. Logger and
 * settings are both global, so they are replaced before each test and removed after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/NCore.h"
#include "core/NLog.h"
#include "core/NLogger.h"
#include "support/TestSupport.h"

namespace
{

// Settings whose logging switch can be set (the default settings never log).
class SwitchedCore : public NCore
{
public:
	bool DoLogging() override { return bLogging; }
	void SetDoLogging(bool value) override { bLogging = value; }

private:
	// On from the start, so a test has to switch logging off explicitly.
	bool bLogging = true;
};

// Logs into a fresh per-user folder with logging switched on; the log's lines without their stamps.
class NLogTest : public ::testing::Test
{
protected:
	// Objects left by earlier tests are deleted here. The logger's pointer is set to null so that
	// its next use creates one whose path lies in the temporary folder.
	void SetUp() override
	{
		delete NLogger::Instance;
		NLogger::Instance = nullptr;
		delete NCore::Instance;
		NCore::Instance = new SwitchedCore();
	}
	// The logger goes first, while the settings still exist. Nulling both pointers lets later
	// tests outside this fixture start from the default settings.
	void TearDown() override
	{
		delete NLogger::Instance;
		NLogger::Instance = nullptr;
		delete NCore::Instance;
		NCore::Instance = nullptr;
	}

	// Reads the file while the logger is still alive, so a line must have reached the disk by the
	// time its logging call returns.
	std::string Lines()
	{
		std::string text = testsupport::ReadFile(NLogger::GetInstance()->GetLogPath());
		std::string out;
		// Each line is "%010.4f: " + message + "\r\n"; keep the messages, one per '\n'.
		for (size_t start = 0; start < text.size();)
		{
			size_t end = text.find("\r\n", start);
			if (end == std::string::npos)
				end = text.size();
			// The stamp is 10 characters plus ": ", which makes 12, as in "00000.1234: ". That
			// width holds up to 99999 seconds. A line shorter than its stamp would make substr
			// throw.
			out += text.substr(start + 12, end - start - 12) + "\n";
			start = end + 2;
		}
		return out;
	}

	// As a member it is built before SetUp and destroyed after TearDown, so the folder outlives
	// the logger that writes into it.
	testsupport::TempDataHome Home;
};

} // namespace

TEST_F(NLogTest, EveryFormWritesItsLineToTheFileAndStandardOutput)
{
	testing::internal::CaptureStdout();
	NLog("plain 100% %s");
	NLogDevError("Cannot load \"a.wav\".");
	NLogf("%d of %s", 3, "four");
	NLogDevErrorf("field '%s' expected %d", "Rate", 44100);
	NLogDevError(nullptr);
	NLog(nullptr);
	const std::string out = testing::internal::GetCapturedStdout();
	const std::string expected = "plain 100% %s\n"
	                             "Dev Error: Cannot load \"a.wav\".\n"
	                             "3 of four\n"
	                             "Dev Error: field 'Rate' expected 44100\n"
	                             "Dev Error: \n";
	EXPECT_EQ(Lines(), expected) << "the plain form is not a format; a null text logs nothing, a null Dev Error "
	                                "the bare prefix";
	// The zero-padded stamp begins with 00000 during the first second, which shows that standard
	// output gets stamps too.
	EXPECT_NE(out.find("00000"), std::string::npos);
	EXPECT_NE(out.find("Dev Error: field 'Rate' expected 44100\r\n"), std::string::npos) << out;
}

TEST_F(NLogTest, NothingIsWrittenWithLoggingOffOrWithoutSettings)
{
	NCore::GetInstance()->SetDoLogging(false);
	NLog("off");
	NLogf("off %d", 1);
	NLogDevError("off");
	NCore::GetInstance()->SetDoLogging(true);
	NLog("on");
	EXPECT_EQ(Lines(), "on\n");

	delete NCore::Instance;
	NCore::Instance = nullptr;
	// Deleting the settings is not enough, because GetInstance would create default ones; the quit
	// flag makes it return null.
	NCore::WantsToQuit = true;
	NLog("after quit");
	NLogDevErrorf("after quit %d", 2);
	NCore::WantsToQuit = false;
	// The logger itself survived, so its file can still be read.
	EXPECT_EQ(Lines(), "on\n") << "late in shutdown the settings are gone and nothing is logged";
}

// A program that must show its errors whatever the logging switch says installs an unlogged filter:
// with logging off those lines reach standard output (stamped), the others nothing, the file nothing.
TEST_F(NLogTest, WithLoggingOffTheUnloggedFilterStillShowsItsLines)
{
	// rfind with position 0 looks only at the start of the line. The filter receives the text with
	// its prefix already added but without the stamp.
	NLogger::GetInstance()->SetUnloggedFilter([](const char* line)
	                                          { return std::string(line).rfind("Dev Error: ", 0) == 0; });
	NCore::GetInstance()->SetDoLogging(false);
	testing::internal::CaptureStdout();
	NLog("quiet");
	NLogf("quiet %d", 1);
	NLogDevError("shown");
	NLogDevErrorf("shown %d", 2);
	const std::string out = testing::internal::GetCapturedStdout();
	// The leading ": " is the end of the stamp, so this also proves that the line was stamped.
	EXPECT_NE(out.find(": Dev Error: shown\r\n"), std::string::npos) << out;
	EXPECT_NE(out.find(": Dev Error: shown 2\r\n"), std::string::npos) << out;
	EXPECT_EQ(out.find("quiet"), std::string::npos) << out;
	NCore::GetInstance()->SetDoLogging(true);
	NLog("on");
	EXPECT_EQ(Lines(), "on\n") << "the file gets none of the unlogged lines";

	NLogger::GetInstance()->SetUnloggedFilter(nullptr);
	NCore::GetInstance()->SetDoLogging(false);
	testing::internal::CaptureStdout();
	NLogDevError("hidden");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "without the filter nothing shows";
}

TEST_F(NLogTest, ALongFormattedLineIsCutNotOverrun)
{
	const std::string big(10000, 'x');
	NLogDevErrorf("%s", big.c_str());
	const std::string lines = Lines();
	// The 11-byte prefix counts towards the limit, leaving room for 4084 of the 10000 characters.
	// The extra 1 is the line break that Lines adds.
	EXPECT_EQ(lines.size(), 4095u + 1u) << "prefix and text cut at 4095 bytes, then the line end";
	EXPECT_EQ(lines.rfind("Dev Error: xxx", 0), 0u);
}
