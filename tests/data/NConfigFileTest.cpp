/*
 * Exercises NConfigFile as a registry of typed variables that is loaded from and saved to .ini
 * text. The fixture recreates the singleton, and RegisterSample fills it with a small known set
 * whose order and defaults many expected strings depend on. Tests then change values by text, by
 * typed assignment or by loading a file, and check the values, the printed lines and two global
 * counters raised by the callbacks. Registering has to come first, since text for an unregistered
 * name is not stored.
 */
#include "data/NConfigFile.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "data/NStreamMgr.h"
#include "support/TestSupport.h"

namespace
{
// The callbacks take no arguments, so they can report only through globals. Two counters let a
// test tell which group of variables was called.
int gCallsA = 0;
int gCallsB = 0;
void CallbackA()
{
	++gCallsA;
}
void CallbackB()
{
	++gCallsB;
}

class ConfigFileTest : public ::testing::Test
{
protected:
	// Some tests also call this part way through to get an empty registry. Config must be fetched
	// again after the old instance is destroyed, and pointers obtained from that instance must not
	// be used any more.
	void SetUp() override
	{
		NConfigFile::DestroyInstance();
		gCallsA = 0;
		gCallsB = 0;
		Config = NConfigFile::GetInstance();
	}
	void TearDown() override { NConfigFile::DestroyInstance(); }

	// A small registry: two root variables and one of each type in "Video".
	void RegisterSample()
	{
		// The type of the default picks the type of the variable: 3 makes an int, false a bool,
		// 1.5f a float. gNullStr stands for the root section. Count and Scale share CallbackA,
		// Flag has CallbackB, and Name and Colour have none; the expected call counts rest on
		// this.
		Config->RegisterConfigVariable(gNullStr, NHashedString("Count"), 3, &CallbackA);
		Config->RegisterConfigVariable(gNullStr, NHashedString("Flag"), false, &CallbackB);
		Config->RegisterConfigVariable(NHashedString("Video"), NHashedString("Scale"), 1.5f, &CallbackA);
		Config->RegisterConfigVariable(NHashedString("Video"), NHashedString("Name"), NHashedString("abc"), nullptr);
		Config->RegisterConfigVariable(NHashedString("Video"), NHashedString("Colour"), NVec4(0, 0, 0, 1), nullptr);
	}

	// Copies the list into standard strings, so that a single comparison covers length, order and
	// text.
	std::vector<std::string> Lines(const NUtilVector<NString>& list)
	{
		std::vector<std::string> out;
		for (uint32_t i = 0; i < list.Count; ++i)
			out.push_back(list.Data[i].getString());
		return out;
	}

	NConfigFile* Config = nullptr;
};

const NHashedString Video("Video");
} // namespace

// Variables keep the order in which they were registered. The root has no header, a blank line
// stands before a section header, and floats are written with six decimals.
TEST_F(ConfigFileTest, SavedFileListsRootFirstThenSectionsWithCrLf)
{
	RegisterSample();
	testsupport::TempDir dir;
	const std::string path = dir.File("Config.ini");
	Config->SaveConfigFile(path.c_str());
	EXPECT_EQ(testsupport::ReadFile(path), "Count: 3\r\nFlag: false\r\n\r\n[Video]\r\nScale: 1.500000\r\nName: abc\r\n"
	                                       "Colour: 0.000000, 0.000000, 0.000000, 1.000000\r\n");
	EXPECT_FALSE(testsupport::Exists(path + ".tmp")) << "the file written beside the target is renamed over it";
}

// One row per line of text: what the variable holds after loading it.
TEST_F(ConfigFileTest, TextToValueTable)
{
	RegisterSample();
	// Numbers are read up to the first character that does not fit, so "-12abc" gives -12 and
	// "words" gives 0. "def" and "DEFAULT" bring back the default. Components missing from a
	// vector become 0, not their default, so "1,2" gives 1, 2, 0, 0. "ABC" counts as equal to the
	// default "abc" because case is ignored. An unknown name is passed over and the next line
	// still applies.
	struct Row
	{
		const char* Text;
		const char* Section;
		const char* Name;
		// The "*" and the default appear only while the value differs from the default.
		const char* Expected; // the variable's unqualified line after the load
	} rows[] = {
	    {"Count: 7", nullptr, "Count", "    Count: 7* (default: 3)"},
	    {"Count = -12abc", nullptr, "Count", "    Count: -12* (default: 3)"},
	    {"Count: words", nullptr, "Count", "    Count: 0* (default: 3)"},
	    {"Count: 7\r\nCount: def", nullptr, "Count", "    Count: 3"},
	    {"Count: 7\r\nCount = DEFAULT", nullptr, "Count", "    Count: 3"},
	    {"[null]\r\nCount: 9", nullptr, "Count", "    Count: 9* (default: 3)"},
	    {"[NULL]\r\nFlag: yes", nullptr, "Flag", "    Flag: true* (default: false)"},
	    {"Flag: On", nullptr, "Flag", "    Flag: true* (default: false)"},
	    {"Flag: 1", nullptr, "Flag", "    Flag: true* (default: false)"},
	    {"Flag: 2", nullptr, "Flag", "    Flag: true* (default: false)"},
	    {"Flag: maybe", nullptr, "Flag", "    Flag: false"},
	    {"[Video]\r\nScale: 0.0000004", "Video", "Scale", "    Scale: 0.000000* (default: 1.500000)"},
	    {"[video]\r\nScale: 2.25", "Video", "Scale", "    Scale: 2.250000* (default: 1.500000)"},
	    {"[Video]\r\nColour: 1,2", "Video", "Colour",
	     "    Colour: 1.000000,2.000000,0.000000,0.000000* (default: "
	     "0.000000,0.000000,0.000000,1.000000)"},
	    {"[Video]\r\nColour: 0.5, 0.25, 1, 1", "Video", "Colour",
	     "    Colour: 0.500000,0.250000,1.000000,1.000000* (default: 0.000000,0.000000,0.000000,1.000000)"},
	    {"[Video]\r\nName: XYZ", "Video", "Name", "    Name: XYZ* (default: abc)"},
	    {"[Video]\r\nName: ABC", "Video", "Name", "    Name: abc"},
	    {"[Video]\r\nUnknown: 5\r\nScale: 3", "Video", "Scale", "    Scale: 3.000000* (default: 1.500000)"},
	};
	testsupport::TempDir dir;
	for (const Row& row : rows)
	{
		// A fresh registry for every row, or a value loaded by one row would still be there in the
		// next.
		SetUp();
		RegisterSample();
		const std::string path = dir.Write("Config.ini", row.Text);
		Config->LoadConfigFile(path.c_str());
		NString line;
		Config->GetVariableString(row.Section != nullptr ? NHashedString(row.Section) : gNullStr,
		                          NHashedString(row.Name), line, false);
		EXPECT_STREQ(line.getString(), row.Expected) << "text: " << row.Text;
	}
}

TEST_F(ConfigFileTest, SavedValuesReadBackAndCallbacksRunPerLine)
{
	RegisterSample();
	Config->SetVariableValue(Video, NHashedString("Colour"), "0.1, 0.2, 0.3, 0.4");
	// Too small for six decimals: it is saved as "0.000000" and therefore reads back as exactly 0.
	Config->SetVariableValue(Video, NHashedString("Scale"), "0.0000004");
	testsupport::TempDir dir;
	const std::string path = dir.File("Config.ini");
	Config->SaveConfigFile(path.c_str());

	// With a new instance the values checked below can come only from the file.
	SetUp();
	RegisterSample();
	// Cleared after registering, so that only calls made by the load are counted.
	gCallsA = 0;
	Config->LoadConfigFile(path.c_str());
	// The Count line holds 3, the value it already had, and is counted all the same: loading calls
	// back per line, not per change.
	EXPECT_EQ(gCallsA, 2) << "Count and Scale lines each run their callback once";
	const NVec4 colour = Config->GetVariableValue_Vector(Video, NHashedString("Colour"));
	EXPECT_FLOAT_EQ(colour.x, 0.1f);
	EXPECT_FLOAT_EQ(colour.w, 0.4f);
	EXPECT_EQ(Config->GetVariableValue_Float(Video, NHashedString("Scale")), 0.0f);
}

TEST_F(ConfigFileTest, MissingFileIsWrittenFromCurrentValues)
{
	RegisterSample();
	testsupport::TempDir dir;
	const std::string path = dir.File("Config.ini");
	Config->LoadConfigFile(path.c_str());
	// 10 is the length of the first line with its CR and LF.
	EXPECT_EQ(testsupport::ReadFile(path).substr(0, 10), "Count: 3\r\n");
}

TEST_F(ConfigFileTest, LoadedSectionTheSetLacksIsCreatedAndSavedBare)
{
	RegisterSample();
	testsupport::TempDir dir;
	const std::string path = dir.Write("Config.ini", "[Extra]\r\nThing: 1\r\n");
	// The section is kept, but Thing was never registered, so its value has nowhere to go and the
	// save writes the header alone.
	Config->LoadConfigFile(path.c_str());
	Config->SaveConfigFile(path.c_str());
	const std::string text = testsupport::ReadFile(path);
	// The search text begins with a line end, so the header must stand at the start of a line.
	EXPECT_NE(text.find("\r\n[Extra]\r\n"), std::string::npos) << text;
	EXPECT_EQ(text.find("Thing"), std::string::npos) << text;
}

TEST_F(ConfigFileTest, UnwritableTargetChangesNothing)
{
	RegisterSample();
	testsupport::TempDir dir;
	// A folder where the file should be: the rename fails, the folder and its neighbour stay as they were.
	const std::string blocked = dir.File("Blocked.ini");
	ASSERT_EQ(mkdir(blocked.c_str(), 0755), 0);
	// The text goes to Blocked.ini.tmp first. A file cannot be renamed over a folder, so the save
	// must also remove that temporary file.
	Config->SaveConfigFile(blocked.c_str());
	struct stat info;
	ASSERT_EQ(stat(blocked.c_str(), &info), 0);
	EXPECT_TRUE(S_ISDIR(info.st_mode));
	EXPECT_FALSE(testsupport::Exists(blocked + ".tmp"));

	// A folder that does not exist: nothing is written, nothing reported.
	Config->SaveConfigFile(dir.File("missing/Config.ini").c_str());
	EXPECT_FALSE(testsupport::Exists(dir.File("missing")));
}

TEST_F(ConfigFileTest, FailedWriteKeepsTheOldFile)
{
	RegisterSample();
	testsupport::TempDir dir;
	const std::string path = dir.Write("Config.ini", "Count: 5\r\n");

	// The file written beside the target cannot be created.
	ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0755), 0);
	Config->SaveConfigFile(path.c_str());
	EXPECT_EQ(testsupport::ReadFile(path), "Count: 5\r\n");
	// Clears the way for the next save, which needs this name for its temporary file.
	ASSERT_EQ(rmdir((path + ".tmp").c_str()), 0);

	// The write stops part way (a file-size limit stands in for a full disk): the old file stays whole and
	// nothing is left beside it.
	std::signal(SIGXFSZ, SIG_IGN);
	// With SIGXFSZ ignored, a write beyond the limit returns an error; by default the signal would
	// end the process.
	rlimit old{};
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
	rlimit small = old;
	// Only the soft limit is lowered, because it can be raised again up to the hard one. The first
	// two lines of the sample already take 23 bytes, so 16 stops the save part way.
	small.rlim_cur = 16;
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
	Config->SaveConfigFile(path.c_str());
	// The limit covers every file this process writes, so it is lifted right after the save, and
	// before the signal gets its default action back.
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
	std::signal(SIGXFSZ, SIG_DFL);
	EXPECT_EQ(testsupport::ReadFile(path), "Count: 5\r\n");
	EXPECT_FALSE(testsupport::Exists(path + ".tmp"));

	Config->SaveConfigFile(path.c_str());
	EXPECT_EQ(testsupport::ReadFile(path).substr(0, 10), "Count: 3\r\n") << "a save that can write replaces it";
}

TEST_F(ConfigFileTest, SetVariableValueOnUnknownNameLeavesNoPlaceholder)
{
	RegisterSample();
	EXPECT_FALSE(Config->SetVariableValue(NHashedString("NewSection"), NHashedString("Nope"), "1"));
	// The root counts as a section: root, Video and NewSection make 3.
	EXPECT_EQ(Config->GetNumSections(), 3) << "the section is created";
	EXPECT_EQ(Config->GetNumVariables(NHashedString("NewSection")), 0) << "no placeholder is left";
	// Names are found whatever their case: "count" and "COUNT" both reach Count.
	EXPECT_TRUE(Config->SetVariableValue(gNullStr, NHashedString("count"), "4"));
	EXPECT_EQ(Config->GetVariableValue_Int(gNullStr, NHashedString("COUNT")), 4);
}

TEST_F(ConfigFileTest, HasVariableLeavesPlaceholderShownAsFourBlanks)
{
	RegisterSample();
	// Asking is not free of effects here: a miss adds an entry of type 0 to the section. It comes
	// after the three registered variables, at index 3, and its line holds nothing but the indent.
	EXPECT_FALSE(Config->HasVariable(Video, NHashedString("Ghost")));
	NUtilVector<NString> list;
	Config->GetVariableList(Video, list);
	ASSERT_EQ(list.Count, 4u);
	EXPECT_STREQ(list.Data[3].getString(), "    ");
	EXPECT_EQ(Config->GetVariableType(Video, NHashedString("Ghost")), 0);

	testsupport::TempDir dir;
	const std::string path = dir.File("Config.ini");
	Config->SaveConfigFile(path.c_str());
	EXPECT_EQ(testsupport::ReadFile(path).find("Ghost"), std::string::npos) << "placeholders are not saved";

	NUtilVector<NString> sections;
	Config->GetSectionList(sections);
	EXPECT_EQ(Lines(sections), (std::vector<std::string>{"    NULL", "    Video"}));
}

TEST_F(ConfigFileTest, DeltaListAndQualifiedLines)
{
	RegisterSample();
	EXPECT_TRUE(Config->SetVariableValue(Video, NHashedString("Scale"), "2"));
	EXPECT_TRUE(Config->SetVariableValue(gNullStr, NHashedString("Flag"), "true"));
	NUtilVector<NString> deltas;
	Config->GetDeltaList(deltas);
	// The list follows the order of the registry, not of the changes: Flag comes first although
	// Scale was set before it. The root section is printed as NULL.
	EXPECT_EQ(Lines(deltas), (std::vector<std::string>{"NULL.Flag: true* (default: false)",
	                                                   "Video.Scale: 2.000000* (default: 1.500000)"}));

	// Back within 1e-5 relative of the default: no longer a delta.
	EXPECT_TRUE(Config->SetVariableValue(Video, NHashedString("Scale"), "1.500001"));
	EXPECT_TRUE(Config->SetVariableDefault(gNullStr, NHashedString("Flag")));
	NUtilVector<NString> after;
	Config->GetDeltaList(after);
	// 1.500001 is off by about 0.0000007 of the default, well inside the tolerance, so Scale is
	// not listed although the stored float is not exactly 1.5.
	EXPECT_EQ(after.Count, 0u);
}

TEST_F(ConfigFileTest, SuppressionQueuesEveryDueCallback)
{
	RegisterSample();
	gCallsA = 0;
	Config->ToggleSuppressCallbacks(true);
	// The queue holds one entry per change, not per variable, so three changes to Count make three
	// entries. Ending the suppression runs them all and empties the queue.
	for (const char* text : {"1", "2", "3"})
		Config->SetVariableValue(gNullStr, NHashedString("Count"), text);
	EXPECT_EQ(gCallsA, 0);
	EXPECT_EQ(Config->GetDeferredCallbacks().Count, 3u);
	Config->ToggleSuppressCallbacks(false);
	EXPECT_EQ(gCallsA, 3);
	EXPECT_EQ(Config->GetDeferredCallbacks().Count, 0u);
}

TEST_F(ConfigFileTest, AssigningRunsTheCallbackOnlyOnAChange)
{
	RegisterSample();
	// Name has no callback, so a string variable with one is added to show that string assignment
	// calls back too.
	Config->RegisterConfigVariable(Video, NHashedString("Mode"), NHashedString("abc"), &CallbackB);
	ConfigVariable* count = Config->Access(gNullStr, NHashedString("Count"));
	ConfigVariable* flag = Config->Access(gNullStr, NHashedString("Flag"));
	ConfigVariable* mode = Config->Access(Video, NHashedString("Mode"));
	gCallsA = gCallsB = 0;
	EXPECT_FALSE(count->AssignInt(3)) << "the same value";
	EXPECT_FALSE(flag->AssignBool(false));
	EXPECT_FALSE(mode->AssignString(NHashedString("abc")));
	EXPECT_EQ(gCallsA + gCallsB, 0);
	EXPECT_TRUE(count->AssignInt(4));
	EXPECT_EQ(count->Value.Int, 4);
	EXPECT_EQ(gCallsA, 1);
	EXPECT_TRUE(flag->AssignBool(true));
	EXPECT_TRUE(mode->AssignString(NHashedString("def")));
	// A string variable stores the ID of its text, so IDs are compared.
	EXPECT_EQ(mode->Value.StringID, NHashedString("def").getID());
	// One call came from Flag and one from Mode, which share CallbackB.
	EXPECT_EQ(gCallsB, 2);
	// While callbacks are suppressed a change queues its callback with the value already stored.
	Config->ToggleSuppressCallbacks(true);
	EXPECT_TRUE(count->AssignInt(5));
	EXPECT_EQ(gCallsA, 1);
	EXPECT_EQ(Config->GetDeferredCallbacks().Count, 1u);
	Config->ToggleSuppressCallbacks(false);
	EXPECT_EQ(gCallsA, 2);
}

TEST_F(ConfigFileTest, AccessPointersSurviveGrowth)
{
	RegisterSample();
	// Callers may hold on to these pointers. The loop adds 100 variables to the same section and
	// 100 new sections, which would move the objects if they lay directly in a growing array.
	ConfigVariable* scale = Config->Access(Video, NHashedString("Scale"));
	ConfigVariableSet* root = Config->GetConfigVarSet(gNullStr);
	for (int i = 0; i < 100; ++i)
	{
		char name[32];
		std::snprintf(name, sizeof(name), "Extra%d", i);
		Config->RegisterConfigVariable(Video, NHashedString(name), i, nullptr);
		std::snprintf(name, sizeof(name), "Section%d", i);
		Config->GetConfigVarSet(NHashedString(name));
	}
	EXPECT_EQ(scale, Config->Access(Video, NHashedString("Scale")));
	EXPECT_EQ(root, Config->GetConfigVarSet(gNullStr));
	// Writing through the old pointer and reading by name shows that both reach the same storage.
	// A direct write to Value like this one bypasses the callback.
	scale->Value.Float = 4.0f;
	EXPECT_EQ(Config->GetVariableValue_Float(Video, NHashedString("Scale")), 4.0f);
}

TEST_F(ConfigFileTest, PartialSetsCopyLoadAndSave)
{
	RegisterSample();
	const NHashedString preset("Preset");
	NUtilVector<NHashedString> sections;
	sections.push(Video);
	// In this call gNullStr names the main set, not the root section. Only the listed sections are
	// copied, from the first set into the second.
	Config->CopyPartialSet(gNullStr, preset, sections, false);
	EXPECT_TRUE(Config->SetVariableValueInPartialSet(preset, Video, NHashedString("Scale"), "3"));
	// "def" is refused in a partial set and leaves the 3 in place, as the saved text below shows.
	EXPECT_FALSE(Config->SetVariableValueInPartialSet(preset, Video, NHashedString("Scale"), "def"));

	testsupport::TempDir dir;
	const std::string path = dir.File("Preset.ini");
	Config->SavePartialSet(preset, path.c_str());
	EXPECT_EQ(testsupport::ReadFile(path).substr(0, 26), "[Video]\r\nScale: 3.000000\r\n");

	gCallsA = 0;
	Config->CopyPartialSet(preset, gNullStr, sections, false);
	EXPECT_EQ(Config->GetVariableValue_Float(Video, NHashedString("Scale")), 3.0f);
	// Scale is the only variable in Video that uses CallbackA, hence one call.
	EXPECT_EQ(gCallsA, 1) << "copying into the main set dispatches each callback";

	dir.Write("Preset.ini", "[Video]\r\nScale: 5\r\nName: def\r\n");
	gCallsA = 0;
	Config->LoadPartialSet(preset, path.c_str());
	EXPECT_EQ(gCallsA, 0) << "loading a partial set runs no callback";
	// With the last argument true the main set gets its defaults, not the preset's values: the
	// file gave 5, yet Scale becomes 1.5.
	Config->CopyPartialSet(preset, gNullStr, sections, true);
	EXPECT_EQ(Config->GetVariableValue_Float(Video, NHashedString("Scale")), 1.5f) << "reset to defaults";
	EXPECT_EQ(gCallsA, 1) << "runs even though the value equals the default";

	// A set read through the stream sources finds its file in a source folder (as in a pack), and a
	// save reports whether the file was written.
	NStreamMgr::GetInstance()->AddSourceFolder(dir.Path().c_str());
	dir.Write("Shipped.nps", "[Video]\r\nScale: 2.5\r\n");
	Config->LoadPartialSetFromPackage(preset, "Shipped.nps");
	EXPECT_EQ(Config->GetConfigVarSetInSet(preset, Video)->Find(NHashedString("Scale"))->Value.Float, 2.5f);
	// The fixture resets only NConfigFile, so the source folder added above has to be dropped
	// here.
	NStreamMgr::DestroyInstance();
	EXPECT_TRUE(Config->SavePartialSet(preset, path.c_str()));
	EXPECT_FALSE(Config->SavePartialSet(preset, dir.File("missing/Preset.ini").c_str()));

	Config->DeleteFullSet(preset);
	// Asking for a deleted set gives an empty one, not null, so the result can be used directly.
	EXPECT_EQ(Config->GetFullSet(preset)->GetCount(), 0);
}

TEST_F(ConfigFileTest, OutOfRangeIndicesGiveNullName)
{
	RegisterSample();
	// The root is section 0 and Video section 1, so 2 is the first index past the end; within
	// Video the valid indices are 0 to 2.
	EXPECT_EQ(Config->GetSectionName(-1), gNullStr);
	EXPECT_EQ(Config->GetSectionName(2), gNullStr);
	EXPECT_EQ(Config->GetSectionName(1), Video);
	EXPECT_EQ(Config->GetVariableName(Video, 3), gNullStr);
	EXPECT_EQ(Config->GetVariableName(Video, 0), NHashedString("Scale"));
}
