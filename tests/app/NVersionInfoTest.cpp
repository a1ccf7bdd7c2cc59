/*
 * Checks how the changelist number is read from a version INI, which NVersionInfo reaches through
 * the static pointer VersionINI. The text comes from memory, from the built pack or from a folder
 * of damaged copies. Each helper or test points VersionINI at a local NINIFile, asks for the
 * number and sets the pointer back to null before that object goes out of scope.
 */
#include "app/NVersionInfo.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/NINIFile.h"
#include "data/NStreamMgr.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{

int ChangelistOf(const char* text)
{
	NINIFile ini;
	ini.BuildINIFile(text, static_cast<int>(strlen(text)), false, false);
	NVersionInfo::VersionINI = &ini;
	const int number = NVersionInfo::GetChangelistNumber();
	// The INI lives on this stack frame, so the pointer must not outlast the call. The check
	// without a loaded INI at the end of the table test also relies on this null.
	NVersionInfo::VersionINI = nullptr;
	return number;
}

} // namespace

TEST(VersionInfo, ChangelistNumberTable)
{
	struct Case
	{
		const char* Name;
		const char* Text;
		int Expected;
	};
	const Case cases[] = {
	    {"plain", "[Version]\nEngineVersion = 1234\n", 1234},
	    {"other case", "[version]\r\nengineversion: 77\r\n", 77},
	    {"base ten, not octal", "[Version]\nEngineVersion = 0101\n", 101},
	    {"key absent", "[Version]\nGameVersion = 5\n", 0},
	    {"other section", "[Build]\nEngineVersion = 5\n", 0},
	    {"not a number", "[Version]\nEngineVersion = abc\n", 0},
	    {"empty value", "[Version]\nEngineVersion =\n", 0},
	    {"empty file", "", 0},
	    {"past the 32-bit range", "[Version]\nEngineVersion = 99999999999\n", 2147483647},
	    {"below the 32-bit range", "[Version]\nEngineVersion = -99999999999\n", -2147483647 - 1},
	};
	for (const Case& c : cases)
		EXPECT_EQ(ChangelistOf(c.Text), c.Expected) << c.Name;
	EXPECT_EQ(NVersionInfo::GetChangelistNumber(), 0) << "no version INI loaded";
}

// The build's version pack carries the number.
TEST(VersionInfo, VersionPackHoldsTheChangelist)
{
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("TavrinVersion.npk").c_str());
	NINIFile ini;
	ini.LoadINIFile("Version.ini", false, false, false);
	NVersionInfo::VersionINI = &ini;
	// A missing file, section or key gives 0, so a number above 0 proves that the pack was found
	// and read.
	EXPECT_GT(NVersionInfo::GetChangelistNumber(), 0);
	NVersionInfo::VersionINI = nullptr;
	NStreamMgr::DestroyInstance();
}

// Damaged copies of a version file, loaded by name through a source folder as at start-up: each is read
// or refused without a read past its bytes, and damage after the key's line leaves the number alone.
TEST(VersionInfo, DamagedVersionFilesFromTheSources)
{
	testsupport::TempDir dir;
	NStreamMgr::GetInstance()->AddSourceFolder(dir.Path().c_str());
	const std::string original = "[Version]\r\nEngineVersion = 4321\r\nGameVersion = 12\r\n";
	// Overwrites the same file name on each call and loads it into a fresh NINIFile, so nothing
	// parsed from one damaged copy carries over to the next.
	const auto load = [&dir](const std::string& bytes)
	{
		dir.Write("Version.ini", bytes);
		NINIFile ini;
		ini.LoadINIFile("Version.ini", false, false, false);
		NVersionInfo::VersionINI = &ini;
		const int number = NVersionInfo::GetChangelistNumber();
		NVersionInfo::VersionINI = nullptr;
		return number;
	};
	EXPECT_EQ(load(original), 4321) << "the undamaged file";
	// These 33 bytes include the line break, so a copy cut right after 4321 does not count as
	// having the line intact. A change in the 18 bytes behind them must leave 4321 readable.
	const std::string keyLine = "[Version]\r\nEngineVersion = 4321\r\n";
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 31))
	{
		// Copies damaged inside the key's line may give any number; for them it is enough that the
		// load returns.
		const int number = load(m.Bytes);
		// Damage after the key's line leaves the number as it was.
		if (m.Bytes.compare(0, keyLine.size(), keyLine) == 0)
		{
			EXPECT_EQ(number, 4321) << m.What;
		}
	}
	NStreamMgr::DestroyInstance();
}

TEST(VersionInfo, ConfigString)
{
	// The whole text is compared, including the two spaces after the colon and the line break at
	// the end.
	EXPECT_STREQ(Vorn_Game_Info::GetConfigString(), "Vorn Game:  _Qesk _FINALRELEASE _PLAT_LINUX\r\n");
}
