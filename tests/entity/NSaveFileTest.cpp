// The save file: its bytes, the versions the readers accept, the partial read, the order of a save
// with its backup, hot loading, and damaged or cut files.
#include "entity/NSerialResource.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <utility>

#include "core/NEntity.h"
#include "data/NFileIO.h"
#include "data/NWholeFileWriter.h"
#include "entity/FakeSaveBuildHost.h"
#include "entity/NLiveEntityHost.h"
#include "support/Bytes.h"
#include "support/LogCapture.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

using namespace testsupport;

namespace
{

// The named set used beside the live one. The live set is addressed with gNullStr and carries the
// name "NULL" in the file.
const NHashedString SetA("SetA", false);

// A cooked node: name, key count, child count, keys and values, children.
std::string CookedNode(const std::string& name, const std::vector<std::pair<std::string, std::string>>& keys,
                       const std::vector<std::string>& children = {})
{
	// Both counts stand before the first key, so a reader knows how many keys and children to
	// expect. LenStr writes a 4-byte length and then the characters, without a terminator: "ab"
	// takes 6 bytes. The children are passed in already cooked.
	std::string out = LenStr(name) + U32(uint32_t(keys.size())) + U32(uint32_t(children.size()));
	for (const auto& [key, value] : keys)
		out += LenStr(key) + LenStr(value);
	for (const std::string& child : children)
		out += child;
	return out;
}

std::string Magic()
{
	return ".nsd";
}

// The block goes one level below TopNode, which keeps its default name, so Package("Health", "5")
// dumps as KVPs{Health{Value=5;}}. The strings are a list of their own beside the node tree.
NSerialDataPackage Package(const char* block, const char* value, std::initializer_list<const char*> strings = {})
{
	NSerialDataPackage package;
	NDefFileNode node;
	node.Name = NHashedString(block, false);
	node.SetKeyValue(NHashedString("Value", false), value);
	package.TopNode.AddChild(node);
	for (const char* s : strings)
		package.Strings.push(NString(s));
	return package;
}

// A readable dump of a node, keys in map order, children in order.
std::string Dump(const NDefFileNode& node)
{
	std::string out = std::string(node.Name.getString()) + "{";
	for (NUtilMapIter<NString, NHashedString> it(node.KeyValues); it.IsValid(); it.next())
		out += std::string(it.GetKey().getString()) + "=" + it.GetValue().getString() + ";";
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		out += Dump(node.Children.Data[i]);
	return out + "}";
}

// Each string follows the node after a '|', as in KVPs{Health{Value=5;}}|abc. Turning packages
// into text lets whole stores be compared with == and makes a mismatch readable.
std::string Dump(const NSerialDataPackage& package)
{
	std::string out = Dump(package.TopNode);
	for (uint32_t i = 0; i < package.Strings.Count; ++i)
		out += "|" + std::string(package.Strings.Data[i].getString());
	return out;
}

// Every package of the store by set name and GUID.
std::map<std::pair<std::string, uint32_t>, std::string> Contents(NSerialResource& store)
{
	// The result is a copy, so it can be taken before a load and compared afterwards. A set
	// without packages leaves no trace in it; whether such a set exists has to be asked of
	// DataSets.
	std::map<std::pair<std::string, uint32_t>, std::string> out;
	for (NUtilMapIter<NSerialDataSet, NHashedString> set(store.DataSets); set.IsValid(); set.next())
	{
		for (NUtilMapIter<NSerialDataPackage, unsigned int> it(set.GetValue().Packages); it.IsValid(); it.next())
			out[{set.GetKey().getString(), it.GetKey()}] = Dump(it.GetValue());
	}
	return out;
}

// The build hooks are plain functions without state, so their answers live here, where a test can
// change them between a save and a load.
uint32_t EngineChangelist = 0;
uint32_t ProjectChangelist = 0;
uint32_t GetEngine()
{
	return EngineChangelist;
}
uint32_t GetProject()
{
	return ProjectChangelist;
}

class SaveFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The store is a singleton. Destroying it before and after each test keeps the packages of
		// one test out of the next.
		NSerialResource::DestroyInstance();
		// The bytes of the two numbers all differ, so a wrong byte order or two swapped fields
		// would show in the byte comparisons.
		EngineChangelist = 0x11223344u;
		ProjectChangelist = 0x55667788u;
		Builds.Engine = &GetEngine;
		Builds.Project = &GetProject;
	}
	void TearDown() override { NSerialResource::DestroyInstance(); }

	// Asks for the instance on each call instead of keeping a reference, because SetUp and
	// TearDown destroy it.
	NSerialResource& Store() { return *NSerialResource::GetInstance(); }

	// Fills the store with two sets of packages, a long text among them.
	void FillStore()
	{
		NSerialResource& store = Store();
		NSerialDataPackage nested = Package("Health", "12", {"one", "two"});
		NDefFileNode child;
		child.Name = NHashedString("EZNode", false);
		child.SetKeyValue(NHashedString("Long", false), std::string(3000, 'x').c_str());
		// Children.Data[0] is the Health block that Package added, so the long text lies two
		// levels below TopNode.
		nested.TopNode.Children.Data[0].AddChild(child);
		nested.TopNode.SetKeyValue(NHashedString("Top", false), "t");
		store.SetSerialData(0x10, nested, gNullStr);
		store.SetSerialData(0x80000007u, Package("Data", "probe"), gNullStr);
		store.SetSerialData(0xC0000001u, Package("Timer", "3", {std::string(2000, 's').c_str()}), gNullStr);
		// GUID 0x10 now exists in both sets with different content, so a lookup that ignored the
		// set name would return the wrong package.
		store.SetSerialData(0x10, Package("Health", "other set"), SetA);
		// Differs from the starting value 0xC0000000, so a round trip shows that the counter is
		// stored and read back with its set.
		store.GetDataSetRef(SetA).NextAssignedGUID = 0xC0000044u;
	}

	TempDataHome Home;
	entitytest::FakeSaveBuildHost Builds;
	const NPlayerProfile Slot1{NHashedString("slot1", false)};
	const NSavedGame Game{NHashedString("Game", false)};
};

TEST_F(SaveFileTest, EmptyStoreWritesTheFortyByteFile)
{
	const std::string path = Home.File("empty.nsd");
	// The save time cannot be predicted, so it is bracketed by two clock readings, and bytes 8 to
	// 11 are left out of the exact comparison.
	const uint32_t before = uint32_t(std::time(nullptr));
	ASSERT_TRUE(Store().SaveToDisk(path.c_str()));
	const uint32_t after = uint32_t(std::time(nullptr));
	const std::string bytes = ReadFile(path);
	ASSERT_EQ(bytes.size(), 40u);
	// The header takes 20 bytes: 4 for the magic, 2 + 2 for the version, 4 for the time and 4 + 4
	// for the changelists. The empty live set brings 4 for the set count, 8 for "NULL" with its
	// length, 4 for the counter and 4 for the package count, which makes 40.
	const std::string expected = std::string("\x2e\x6e\x73\x64\x01\x00\x07\x00", 8) + U32(0) + U32(0x11223344u) +
	                             U32(0x55667788u) + U32(1) + LenStr("NULL") + U32(0xC0000000u) + U32(0);
	EXPECT_EQ(bytes.substr(0, 8), expected.substr(0, 8)) << "magic and version 1.7";
	EXPECT_EQ(bytes.substr(12), expected.substr(12)) << "changelists, one set \"NULL\", counter, no packages";
	EXPECT_GE(U32At(bytes, 8), before);
	EXPECT_LE(U32At(bytes, 8), after) << "the save time";
	EXPECT_FALSE(Exists(path + ".tmp")) << "no temporary file left";
}

TEST_F(SaveFileTest, PackagesAreWrittenWithTheirBodyLength)
{
	NSerialResource& store = Store();
	store.SetSerialData(1, Package("Health", "5", {"ab", "cde"}), gNullStr);
	NSerialDataPackage stringsOnly;
	stringsOnly.Strings.push(NString("z"));
	store.SetSerialData(2, stringsOnly, gNullStr);
	store.SetSerialData(3, NSerialDataPackage(), gNullStr); // empty: not written
	const std::string path = Home.File("bodies.nsd");
	ASSERT_TRUE(store.SaveToDisk(path.c_str()));
	const std::string bytes = ReadFile(path);

	const std::string node = CookedNode("KVPs", {}, {CookedNode("Health", {{"Value", "5"}})});
	// A body starts with 1 when a node follows and 0 when there is none, as in body2. The string
	// count and the strings come after that.
	const std::string body1 = U32(1) + node + U32(2) + LenStr("ab") + LenStr("cde");
	const std::string body2 = U32(0) + U32(1) + LenStr("z");
	// 4 bytes for the node flag, the node itself, 4 for the string count, then 6 for "ab" and 7
	// for "cde".
	EXPECT_EQ(body1.size(), 4 + node.size() + 4 + (4 + 2) + (4 + 3));
	// The order is set count, set name, counter and package count, then GUID, body length and body
	// for each package. The length in front of a body is what lets a reader step over a package it
	// does not want.
	const std::string expected = U32(1) + LenStr("NULL") + U32(0xC0000000u) + U32(2) + U32(1) +
	                             U32(uint32_t(body1.size())) + body1 + U32(2) + U32(uint32_t(body2.size())) + body2;
	// substr throws when its start lies behind the end of the string, so a file shorter than the
	// header has to stop the test here.
	ASSERT_GE(bytes.size(), 20u);
	EXPECT_EQ(bytes.substr(20), expected)
	    << "two packages counted, the empty one left out, the strings-only one without node";
}

TEST_F(SaveFileTest, WrittenStoreReadsBackWhole)
{
	FillStore();
	const auto written = Contents(Store());
	const std::string first = Home.File("first.nsd");
	ASSERT_TRUE(Store().SaveToDisk(first.c_str()));
	// Added after the save, so the load has to replace the content of the store rather than merge
	// the file into it.
	Store().SetSerialData(99, Package("Stray", "1"), gNullStr);

	NVersionComparison comparison;
	// Changed between save and load, so that the numbers from the file and those of the running
	// build cannot be mistaken for each other.
	EngineChangelist = 7;
	ProjectChangelist = 8;
	Store().LoadFromDisk(first.c_str(), &comparison);
	EXPECT_EQ(Contents(Store()), written) << "every set and package, long texts included, and nothing else";
	EXPECT_EQ(Store().GetDataSetRef(SetA).NextAssignedGUID, 0xC0000044u) << "the counter";
	EXPECT_EQ(comparison.FileEngineChangelist, 0x11223344u);
	EXPECT_EQ(comparison.FileProjectChangelist, 0x55667788u);
	EXPECT_EQ(comparison.EngineChangelist, 7u);
	EXPECT_EQ(comparison.ProjectChangelist, 8u);

	const std::string second = Home.File("second.nsd");
	ASSERT_TRUE(Store().SaveToDisk(second.c_str()));
	// The first 20 bytes are skipped because the save time may differ and the second file carries
	// the changelists 7 and 8.
	EXPECT_TRUE(ReadFile(second).substr(20) == ReadFile(first).substr(20)) << "a read file writes the same sets";
}

TEST_F(SaveFileTest, OlderVersionsReadAsTheirFieldsAllow)
{
	const std::string node = CookedNode("KVPs", {}, {CookedNode("Health", {{"Value", "5"}})});
	struct Case
	{
		const char* Name;
		std::string Bytes;
		std::map<std::pair<std::string, uint32_t>, std::string> Expected;
		uint32_t Counter;
		uint32_t FileEngine;
	};
	// Version 1.0 holds nothing but a GUID count and the GUIDs behind its version.
	const std::string v10 = Magic() + I16(1) + I16(0) + U32(2) + U32(7) + U32(8);
	// Version 1.3 puts the two changelists and the GUID counter in front of the list; there is no
	// save time yet.
	const std::string v13 = Magic() + I16(1) + I16(3) + U32(11) + U32(22) + U32(0xC0000005u) + U32(2) + U32(7) + U32(8);
	// Version 1.6 has the save time and named sets. Its packages go from the GUID straight to the
	// node flag, without the body length that 1.7 writes, so a reader has to parse one to get past
	// it.
	const std::string v16 = Magic() + I16(1) + I16(6) + U32(1234) + U32(11) + U32(22) + I32(2) + LenStr("NULL") +
	                        U32(0xC0000009u) + U32(1) + U32(3) + U32(1) + node + U32(1) + LenStr("abc") +
	                        LenStr("SetA") + U32(0xC0000001u) + U32(0);
	const Case cases[] = {
	    {"1.0: GUIDs only, nothing stored", v10, {}, 0xC0000000u, 0},
	    {"1.3: one empty package per GUID", v13, {{{"NULL", 7}, "KVPs{}"}, {{"NULL", 8}, "KVPs{}"}}, 0xC0000005u, 11},
	    {"1.6: named sets with content, no body lengths",
	     v16,
	     {{{"NULL", 3}, "KVPs{Health{Value=5;}}|abc"}},
	     0xC0000009u,
	     11},
	};
	for (const Case& c : cases)
	{
		const std::string path = Home.Write("old.nsd", c.Bytes);
		NVersionComparison comparison;
		// A marker: the 1.0 file carries no changelist, and the reader has to report 0 for it
		// instead of leaving 99 standing.
		comparison.FileEngineChangelist = 99;
		Store().LoadFromDisk(path.c_str(), &comparison);
		EXPECT_EQ(Contents(Store()), c.Expected) << c.Name;
		// 1.0 stores no counter either, so the starting value 0xC0000000 is expected for it.
		EXPECT_EQ(Store().GetDataSetRef(gNullStr).NextAssignedGUID, c.Counter) << c.Name;
		EXPECT_EQ(comparison.FileEngineChangelist, c.FileEngine) << c.Name;
		EXPECT_EQ(comparison.EngineChangelist, 0x11223344u) << c.Name;
	}
	// The 1.6 case was loaded last. Contents lists only packages, so the empty set has to be
	// looked up directly.
	EXPECT_TRUE(Store().DataSets.exists(SetA)) << "1.6: an empty set is kept";
}

TEST_F(SaveFileTest, NotASaveFileOrAPathTooLongFindsNothing)
{
	FillStore();
	const std::string good = Home.File("good.nsd");
	ASSERT_TRUE(Store().SaveToDisk(good.c_str()));
	std::string bytes = ReadFile(good);
	// Index 3 is the last byte of the magic. Everything behind it stays well formed, so the magic
	// alone decides.
	bytes[3] = 'x';
	const std::string wrongMagic = Home.Write("wrong.nsd", bytes);
	NVersionComparison comparison;
	comparison.FileEngineChangelist = 99;
	Store().LoadFromDisk(wrongMagic.c_str(), &comparison);
	EXPECT_TRUE(Contents(Store()).empty()) << "a file without the magic counts as missing";
	// What FillStore put in is gone: a load that finds no save file still empties the store and
	// leaves one set without packages.
	EXPECT_EQ(Store().DataSets.Count, 1u);
	EXPECT_EQ(comparison.FileEngineChangelist, 99u) << "comparison left as it was";

	// A real file under a path of more than 259 characters.
	std::string longName;
	// The length is built from many 18-character folders, because a single name that long would
	// run into the file system's own limit on one component, commonly 255 bytes.
	while (Home.Path().size() + longName.size() < 280)
		longName += "deep_folder_name_/";
	const std::string longPath = Home.Write(longName + "packages.nsd", ReadFile(good));
	ASSERT_GT(longPath.size(), 259u);
	Store().LoadFromDisk(longPath.c_str(), nullptr);
	EXPECT_TRUE(Contents(Store()).empty()) << "a path over 259 characters is refused";
	FillStore();
	EXPECT_FALSE(Store().SaveToDisk(longPath.c_str()));
	EXPECT_EQ(ReadFile(longPath), ReadFile(good)) << "and not written";

	// The name alone pushes the path past the limit. FillOutNSDFilename then returns false with an
	// empty buffer, not a shortened path that might name another file, and Save and HasSavedGame
	// fail with it.
	const NSavedGame longGame(NHashedString(std::string(300, 'g').c_str(), false));
	char buffer[NFILEIO_PATH_SIZE];
	EXPECT_FALSE(Store().FillOutNSDFilename(buffer, Slot1, longGame, false));
	EXPECT_STREQ(buffer, "");
	EXPECT_FALSE(Store().Save(Slot1, longGame));
	EXPECT_FALSE(Store().HasSavedGame(Slot1, longGame.Name));
}

TEST_F(SaveFileTest, SnoopReadsOnePackageAndSkipsTheOthers)
{
	FillStore();
	char path[NFILEIO_PATH_SIZE];
	ASSERT_TRUE(Store().Save(Slot1, Game));
	ASSERT_TRUE(Store().FillOutNSDFilename(path, Slot1, Game, false));
	// With the store emptied, whatever SnoopAtDisk returns must come from the file, and the store
	// staying empty shows that it does not load on the side.
	Store().ClearMemory();

	NSerialDataPackage out;
	NVersionComparison comparison;
	EXPECT_TRUE(Store().SnoopAtDisk(out, 0x10, Slot1, Game, SetA, &comparison));
	EXPECT_EQ(Dump(out), "KVPs{Health{Value=other set;}}") << "the package of the named set";
	EXPECT_EQ(comparison.FileProjectChangelist, 0x55667788u);
	EXPECT_TRUE(Contents(Store()).empty()) << "the store is untouched";

	out = Package("Mark", "kept");
	EXPECT_FALSE(Store().SnoopAtDisk(out, 0x12345, Slot1, Game, gNullStr, nullptr)) << "GUID held by no set";
	EXPECT_FALSE(Store().SnoopAtDisk(out, 0xC0000001u, Slot1, Game, SetA, nullptr)) << "GUID only in another set";
	EXPECT_EQ(Dump(out), "KVPs{Mark{Value=kept;}}") << "out untouched when nothing is found";
	EXPECT_TRUE(Store().HasDataSet(Slot1, Game, gNullStr, nullptr)) << "the probe GUID in the live set";
	// False although SetA does hold a package: HasDataSet looks for one particular GUID, not for
	// the set as such.
	EXPECT_FALSE(Store().HasDataSet(Slot1, Game, SetA, nullptr));
	EXPECT_FALSE(Store().SnoopAtDisk(out, 0x10, Slot1, NSavedGame(NHashedString("Nowhere", false)), SetA, nullptr));

	// A package that is not wanted is skipped by its body length, unread: garbage there is no harm.
	const std::string wanted = U32(0) + U32(1) + LenStr("w");
	// The flag promises a node, and the next four bytes would be read as a name length of
	// 0xFFFFFFFF. The body length of 4 + 7 = 11 is right, so a reader that trusts it lands exactly
	// on package 6.
	const std::string garbage = U32(1) + std::string("\xff\xff\xff\xff\x01\x02\x03", 7);
	const std::string file = Magic() + I16(1) + I16(7) + U32(0) + U32(0) + U32(0) + I32(1) + LenStr("NULL") +
	                         U32(0xC0000000u) + U32(2) + U32(5) + U32(uint32_t(garbage.size())) + garbage + U32(6) +
	                         U32(uint32_t(wanted.size())) + wanted;
	// Replaces the file at the path of Slot1 and Game, since SnoopAtDisk takes a profile and a
	// game instead of a path.
	FILE* handle = std::fopen(path, "wb");
	ASSERT_NE(handle, nullptr);
	ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), handle), file.size());
	ASSERT_EQ(std::fclose(handle), 0);
	EXPECT_TRUE(Store().SnoopAtDisk(out, 6, Slot1, Game, gNullStr, nullptr));
	EXPECT_EQ(Dump(out), "KVPs{}|w");
}

TEST_F(SaveFileTest, SaveTimeAndDelete)
{
	EXPECT_EQ(Store().GetSaveTime(Slot1, Game), 0u) << "no file";
	const uint32_t before = uint32_t(std::time(nullptr));
	ASSERT_TRUE(Store().Save(Slot1, Game));
	const uint32_t saved = Store().GetSaveTime(Slot1, Game);
	EXPECT_GE(saved, before);
	EXPECT_LE(saved, uint32_t(std::time(nullptr)));
	Store().Delete(Slot1, Game);
	EXPECT_EQ(Store().GetSaveTime(Slot1, Game), 0u) << "deleted";
	EXPECT_TRUE(Exists(Store().GetPathForSave(Slot1, Game, false).getString())) << "the folder stays";
}

TEST_F(SaveFileTest, CompletedSaveLeavesNoBackupFile)
{
	FillStore();
	ASSERT_TRUE(Store().Save(Slot1, Game)) << "first save, no old file";
	Store().SetSerialData(0x20, Package("New", "1"), gNullStr);
	ASSERT_TRUE(Store().Save(Slot1, Game)) << "save over the old file";
	char backup[NFILEIO_PATH_SIZE];
	// The last argument picks the name of the backup file instead of the save file.
	ASSERT_TRUE(Store().FillOutNSDFilename(backup, Slot1, Game, true));
	EXPECT_FALSE(Exists(backup)) << "the backup file is deleted";
	EXPECT_TRUE(Exists(Store().GetPathForSave(Slot1, Game, false).getString() + std::string("backup"))) << "folder";
	// Includes package 0x20, which the first save lacks, so the comparison after Load would fail
	// if the older file were still in place.
	const auto saved = Contents(Store());
	Store().Load(Slot1, Game);
	EXPECT_EQ(Contents(Store()), saved) << "the second save is the one on disk";
}

// A save that the file-size limit stops part-way reports failure and leaves the old file whole.
TEST_F(SaveFileTest, InterruptedSaveKeepsTheOldFile)
{
	FillStore();
	ASSERT_TRUE(Store().Save(Slot1, Game));
	const auto old = Contents(Store());
	char path[NFILEIO_PATH_SIZE];
	ASSERT_TRUE(Store().FillOutNSDFilename(path, Slot1, Game, false));
	const std::string oldBytes = ReadFile(path);
	// The old file has to fit under the 16384-byte limit set in the child, while the
	// 200000-character package takes the new one well past it; only then does the write break off
	// part-way.
	ASSERT_LT(oldBytes.size(), 16384u);

	Store().SetSerialData(0x30, Package("Huge", std::string(200000, 'h').c_str()), gNullStr);
	// The limit applies to a whole process, so it is set in a child that exits right after its
	// save. The parent and the tests after this one keep their own limit.
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0)
	{
		// Writing past the limit raises SIGXFSZ, which ends a process by default. With the signal
		// ignored the write fails with an error instead, and Save can report it.
		signal(SIGXFSZ, SIG_IGN);
		rlimit limit{};
		getrlimit(RLIMIT_FSIZE, &limit);
		limit.rlim_cur = 16384;
		// Exit code 3 keeps a failed setup apart from the outcome of Save, which is 0 for success
		// and 1 for failure.
		if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
			_exit(3);
		// _exit skips destructors, exit handlers and stdio flushing, so the child does not run the
		// clean-up that belongs to the parent's fixture and test runner.
		_exit(Store().Save(Slot1, Game) ? 0 : 1);
	}
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
	EXPECT_EQ(WEXITSTATUS(status), 1) << "Save reports the failed write";

	EXPECT_EQ(ReadFile(path), oldBytes) << "the old save file is untouched";
	EXPECT_FALSE(Exists(std::string(path) + ".tmp")) << "the partial file is removed";
	// Package 0x30 is still in the parent's memory but was never saved, so the load has to drop it
	// for the contents to match.
	Store().Load(Slot1, Game);
	EXPECT_EQ(Contents(Store()), old) << "the old save still loads whole";
}

// The system's file steps, but a flush to disk always fails (a full or failing disk).
class RefusedFlush final : public NWholeFileSteps
{
public:
	// Installed for the lifetime of the object, so leaving the scope brings the usual steps back,
	// even when a failed assertion leaves early. Steps other than Flush are inherited unchanged.
	RefusedFlush() { InstallForTests(this); }
	~RefusedFlush() override { InstallForTests(nullptr); }
	bool Flush(FILE*) override { return false; }
};

// The log line holding needle, without the logger's time stamp; empty when there is none.
std::string LoggedLine(const std::string& log, const std::string& needle)
{
	const size_t at = log.find(needle);
	if (at == std::string::npos)
		return std::string();
	// Widens the hit to its whole line: from behind the previous line break, or the start of the
	// log, up to the next line break.
	const size_t begin = log.rfind("\r\n", at);
	const size_t start = begin == std::string::npos ? 0 : begin + 2;
	// The first ": " of the line ends the time stamp, so the stamp itself must not contain one.
	// Later ones, as in "Dev Error: ", stay in the result.
	const size_t stamp = log.find(": ", start);
	const size_t end = log.find("\r\n", at);
	return log.substr(stamp + 2, end - stamp - 2);
}

// A save whose bytes cannot be put on disk before they would replace the old file keeps the old file.
TEST_F(SaveFileTest, ASaveThatCannotReachTheDiskKeepsTheOldFile)
{
	FillStore();
	ASSERT_TRUE(Store().Save(Slot1, Game));
	char path[NFILEIO_PATH_SIZE];
	ASSERT_TRUE(Store().FillOutNSDFilename(path, Slot1, Game, false));
	const std::string oldBytes = ReadFile(path);
	// Changes the store, so that a save which does get through must differ from oldBytes.
	Store().SetSerialData(0x30, Package("More", "more"), gNullStr);
	{
		// Lives only in this block, so the second SaveToDisk below runs with a working flush.
		RefusedFlush steps;
		EXPECT_FALSE(Store().SaveToDisk(path)) << "the failed flush is reported";
	}
	EXPECT_EQ(ReadFile(path), oldBytes) << "the old save file is untouched";
	EXPECT_FALSE(Exists(std::string(path) + ".tmp")) << "nothing is left beside it";
	EXPECT_TRUE(Store().SaveToDisk(path));
	EXPECT_NE(ReadFile(path), oldBytes) << "written once the flush works";
}

// Each failed save is one log line with the logger's own prefix.
TEST_F(SaveFileTest, AFailedSaveSaysSoInOneLine)
{
	NLogCapture log;
	const std::string missing = Home.File("missing/packages.nsd");
	EXPECT_FALSE(Store().SaveToDisk(missing.c_str())) << "a folder that does not exist";
	// Writing a file below folder.nsd makes the later save target a folder that is not empty, and
	// a rename cannot put a file in its place.
	const std::string folder = Home.Write("folder.nsd/inside.txt", "kept");
	const std::string target = Home.File("folder.nsd");
	EXPECT_FALSE(Store().SaveToDisk(target.c_str())) << "a target the rename cannot replace";
	EXPECT_EQ(ReadFile(folder), "kept");

	const std::string text = log.Text();
	// The message names the .tmp file because a save is first written beside its target and
	// renamed over it at the end.
	EXPECT_EQ(LoggedLine(text, "cannot create save file"), "Dev Error: cannot create save file " + missing + ".tmp");
	EXPECT_EQ(LoggedLine(text, "cannot write save file"),
	          "Dev Error: cannot write save file " + target + "; the previous file is kept");
	EXPECT_EQ(text.find("Dev Error: Dev Error"), std::string::npos) << text;
}

// The factory's registry as the store sees it: one living entity, GUID 0x10, whose hot loads are
// counted. Installed for its own lifetime.
class CountingLiveEntityHost final : public NLiveEntityHost
{
public:
	explicit CountingLiveEntityHost(NEntity* live) : Live(live) { Install(this); }
	~CountingLiveEntityHost() override { Remove(this); }

	// Null means that no living entity has this GUID, so the other packages of the file cause no
	// hot load.
	NEntity* FindEntityByGUID(uint32_t guid) override { return guid == 0x10 ? Live : nullptr; }
	void HotLoadEntityData(NEntity* entity, NSerialDataPackage& package) override
	{
		EXPECT_EQ(entity, Live);
		++HotLoads;
		// Kept as text, so the check after the load does not depend on how long the package itself
		// lives.
		HotLoaded = Dump(package);
	}

	NEntity* Live;
	int HotLoads = 0;
	std::string HotLoaded;
};

TEST_F(SaveFileTest, LoadingTheLiveSetHotLoadsLivingEntitiesOnce)
{
	FillStore(); // GUID 0x10 in the live set and in SetA
	const std::string path = Home.File("hot.nsd");
	ASSERT_TRUE(Store().SaveToDisk(path.c_str()));
	const auto saved = Contents(Store());
	Store().LoadFromDisk(path.c_str(), nullptr);
	EXPECT_EQ(Contents(Store()), saved) << "no host installed: the file loads alone";
	NEntity entity(EEnforcement_None);
	CountingLiveEntityHost host(&entity);
	Store().LoadFromDisk(path.c_str(), nullptr);
	// GUID 0x10 is in both sets of the file, so a loader that also reported SetA would count 2.
	EXPECT_EQ(host.HotLoads, 1) << "once, for the live set's package only";
	EXPECT_EQ(host.HotLoaded, Dump(Store().GetSerialData(0x10, nullptr, gNullStr)));
}

// Damaged copies of a well-formed file: the readers never read past the file, and a cut file keeps
// only records it holds whole.
TEST_F(SaveFileTest, DamagedFilesLoadOnlyCompleteRecords)
{
	FillStore();
	ASSERT_TRUE(Store().Save(Slot1, Game));
	const auto original = Contents(Store());
	char path[NFILEIO_PATH_SIZE];
	ASSERT_TRUE(Store().FillOutNSDFilename(path, Slot1, Game, false));
	const std::string bytes = ReadFile(path);
	for (const Mutation& m : Mutations(bytes, 1807))
	{
		// Written over the real save path, so that LoadFromDisk, SnoopAtDisk and GetSaveTime all
		// meet the same damaged bytes.
		FILE* handle = std::fopen(path, "wb");
		ASSERT_NE(handle, nullptr);
		ASSERT_EQ(std::fwrite(m.Bytes.data(), 1, m.Bytes.size(), handle), m.Bytes.size());
		ASSERT_EQ(std::fclose(handle), 0);

		Store().LoadFromDisk(path, nullptr);
		const auto loaded = Contents(Store());
		// rfind with position 0 tests for a prefix. A cut leaves the bytes before it unchanged, so
		// what loads can be held against the original. Other damage may alter a value inside a
		// record, and there the readers only have to get through.
		if (m.What.rfind("cut to ", 0) == 0)
		{
			// Checks in one direction only: the loaded packages must exist in the original, but a
			// cut file may hold fewer of them or none.
			for (const auto& [key, dump] : loaded)
			{
				const auto found = original.find(key);
				ASSERT_NE(found, original.end()) << m.What << ": invented package " << key.first << "/" << key.second;
				EXPECT_EQ(dump, found->second) << m.What << ": package " << key.second << " complete";
			}
		}
		NSerialDataPackage out;
		// The result depends on the damage and is dropped. The call is there to run the partial
		// reader over these bytes too, where a crash or a memory checker would show a read past
		// the end.
		static_cast<void>(Store().SnoopAtDisk(out, 0x10, Slot1, Game, SetA, nullptr));
		static_cast<void>(Store().GetSaveTime(Slot1, Game));
	}
}

} // namespace
