/*
 * Checks how NDefMgr turns a logical name or a file name into a definition tree, and what it keeps
 * between calls. The tests write small cooked files into a temporary folder that NStreamMgr serves
 * as a source, then ask the manager for them. Each tree names its own file, so a lookup shows
 * which file answered, and equal addresses show that a cached tree was handed out. Both managers
 * are singletons and the guesser list is static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "support/TestSupport.h"

namespace
{

// The game's guesser: "XK_" + name + ".ndd".
NString GuessGameFilename(const NString& name)
{
	return NString("XK_") + name + ".ndd";
}

NString GuessNothing(const NString&)
{
	return NString();
}

// A cooked file whose root holds one key, Which, naming the file.
void WriteDef(const testsupport::TempDir& dir, const char* name)
{
	NDefFile def;
	def.SetKeyValue("Which", name);
	// ASSERT macros return from the function they stand in, so this helper must return void, and a
	// calling test runs on after a failed save.
	ASSERT_TRUE(def.SaveCooked(dir.File(name).c_str()));
}

std::string Which(const NDefFileNode& node)
{
	if (node.IsDummy)
		return "<dummy>";
	return node.GetKeyValue("Which").getString();
}

class NDefMgrTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NDefMgr::DestroyInstance();
		// The list belongs to the class, not to the instance, so it is cleared separately; a
		// guesser left by another test would change how names resolve.
		NDefMgr::dFilenameGuesser.Functions.clear();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	}
	void TearDown() override
	{
		NDefMgr::DestroyInstance();
		NDefMgr::dFilenameGuesser.Functions.clear();
		NStreamMgr::DestroyInstance();
	}

	testsupport::TempDir Dir;
};

} // namespace

TEST_F(NDefMgrTest, EachFileIsReadOnceAndKept)
{
	WriteDef(Dir, "MgrOnce.ndd");
	NDefMgr* defs = NDefMgr::GetInstance();
	const NDefFileNode& first = defs->GetDefMapRef("MgrOnce.ndd");
	EXPECT_EQ(Which(first), "MgrOnce.ndd");
	// With the file gone from disk, the next lookup can be answered from the cache alone.
	ASSERT_EQ(remove(Dir.File("MgrOnce.ndd").c_str()), 0);
	const NDefFileNode& again = defs->GetDefMapRef("MGRONCE.NDD");
	EXPECT_EQ(&again, &first) << "the same cached tree, also under another letter case";
	EXPECT_EQ(Which(again), "MgrOnce.ndd") << "not read again";
}

TEST_F(NDefMgrTest, MissingFilesStayMissingForTheRun)
{
	NDefMgr* defs = NDefMgr::GetInstance();
	EXPECT_TRUE(defs->GetDefMapRef("MgrLate.ndd").IsDummy);
	WriteDef(Dir, "MgrLate.ndd");
	EXPECT_TRUE(defs->GetDefMapRef("MgrLate.ndd").IsDummy) << "the first answer is kept";
	EXPECT_FALSE(defs->FastFileExists("MgrLate.ndd"));

	// A null or empty name never reaches the stream sources.
	Dir.Write("NULL", "not a definition");
	EXPECT_TRUE(defs->GetDefMapRef(gNullStr).IsDummy);
	EXPECT_TRUE(defs->GetDefMapRef(NHashedString("")).IsDummy);
	EXPECT_FALSE(defs->FileExistsCache.exists(gNullStr));
}

TEST_F(NDefMgrTest, LogicalNamesGoThroughTheMapThenTheGuesser)
{
	WriteDef(Dir, "MgrNoGuess");
	WriteDef(Dir, "XK_MgrVendor.ndd");
	WriteDef(Dir, "MgrShop.ndd");
	WriteDef(Dir, "MgrMarket.ndd");
	NDefMgr* defs = NDefMgr::GetInstance();

	EXPECT_EQ(Which(defs->GetDefByName("MgrNoGuess")), "MgrNoGuess") << "without a guesser the name is the file";

	NDefMgr::dFilenameGuesser.Functions.push(&GuessGameFilename);
	EXPECT_EQ(defs->GetMappedFilename("MgrVendor"), NHashedString("XK_MgrVendor.ndd"));
	const NDefFileNode& guessed = defs->GetDefByName("MgrVendor");
	EXPECT_EQ(Which(guessed), "XK_MgrVendor.ndd");

	// The name was already resolved through the guesser, so this also shows that an earlier guess
	// does not fix the answer.
	defs->MapNameToFilename("MgrVendor", "MgrShop.ndd");
	EXPECT_EQ(Which(defs->GetDefByName("MgrVendor")), "MgrShop.ndd") << "an explicit mapping wins";
	EXPECT_EQ(&defs->GetDefMapRef("XK_MgrVendor.ndd"), &guessed) << "the guessed file stays cached";
	defs->MapNameToFilename("mgrvendor", "MgrMarket.ndd");
	EXPECT_EQ(Which(defs->GetDefByName("MgrVendor")), "MgrMarket.ndd") << "a second mapping replaces the first";

	// A null entry may stand in the list and must be passed over, since calling it would crash.
	NDefMgr::dFilenameGuesser.Functions.push(nullptr);
	NDefMgr::dFilenameGuesser.Functions.push(&GuessNothing);
	EXPECT_TRUE(defs->GetDefByName("MgrUnmapped").IsDummy) << "the last guesser answers the empty text";
}

TEST_F(NDefMgrTest, NameFromFilenameTakesTheGreatestMappedName)
{
	NDefMgr* defs = NDefMgr::GetInstance();
	const NHashedString one("MgrAliasOne");
	const NHashedString two("MgrAliasTwo");
	defs->MapNameToFilename(one, "MgrShared.ndd");
	defs->MapNameToFilename(two, "MgrShared.ndd");
	// Which ID is greater depends on the hashing and not on the order of mapping, so the expected
	// name is worked out here.
	EXPECT_EQ(defs->NameFromFilename("MgrShared.ndd"), one.getID() > two.getID() ? one : two);
	EXPECT_EQ(defs->NameFromFilename("MgrUnmapped.ndd"), gNullStr);
	// Two logical names mapped to one file share one cached tree.
	WriteDef(Dir, "MgrShared.ndd");
	EXPECT_EQ(&defs->GetDefByName(one), &defs->GetDefByName(two));
}
