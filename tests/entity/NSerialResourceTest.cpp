// The save store in memory: data sets, packages by GUID, assigned GUIDs, profiles and saved games.
#include "entity/NSerialResource.h"

#include <gtest/gtest.h>

#include <string>

#include "data/NFileIO.h"
#include "support/TestSupport.h"

namespace
{

const NHashedString SetA("SetA", false);
const NHashedString SetB("SetB", false);

// Builds a package with one top-level child for each name, all carrying the same Value, so a test
// can tell which call wrote a block. For example, {"Health", "Data"} with "old" gives two children
// that both hold "old".
NSerialDataPackage PackageWith(std::initializer_list<const char*> blocks, const char* value = "1")
{
	NSerialDataPackage package;
	for (const char* block : blocks)
	{
		NDefFileNode node;
		node.Name = NHashedString(block, false);
		node.SetKeyValue(NHashedString("Value", false), value);
		package.TopNode.AddChild(node);
	}
	return package;
}

std::string BlockValue(const NSerialDataPackage& package, const char* block)
{
	const NDefFileNode& node = package.TopNode.GetChildByName(NHashedString(block, false));
	return node.IsDummy ? "<none>" : node.GetKeyValue(NHashedString("Value", false)).getString();
}

// The store is a singleton, so it is destroyed on both sides of a test to keep sets, counters and
// profiles from carrying over. Home is a member and thus built before SetUp and destroyed after
// TearDown, which keeps the temporary data folder in place for the store's whole life.
class SerialResourceTest : public ::testing::Test
{
protected:
	void SetUp() override { NSerialResource::DestroyInstance(); }
	void TearDown() override { NSerialResource::DestroyInstance(); }

	NSerialResource& Store() { return *NSerialResource::GetInstance(); }

	testsupport::TempDataHome Home;
};

TEST_F(SerialResourceTest, FreshStoreHoldsOnlyTheEmptyLiveSet)
{
	NSerialResource& store = Store();
	ASSERT_EQ(store.DataSets.Count, 1u) << "a fresh store holds one set";
	const NSerialDataSet* live = store.DataSets(gNullStr);
	ASSERT_NE(live, nullptr) << "the one set is the live set \"NULL\"";
	EXPECT_EQ(live->Packages.Count, 0u);
	// Reading the field leaves the counter alone, while GetNextAssignedGUID returns the current
	// number and then moves the counter on, here to 0xC0000001.
	EXPECT_EQ(live->NextAssignedGUID, 0xC0000000u);
	EXPECT_EQ(store.GetNextAssignedGUID(gNullStr), 0xC0000000u) << "first assigned GUID";
	EXPECT_EQ(store.GetDataSetRef(gNullStr).NextAssignedGUID, 0xC0000001u) << "counter one step further";
}

TEST_F(SerialResourceTest, AssignedGUIDsSkipStoredOnesWrapAndComeBack)
{
	NSerialResource& store = Store();
	store.SetSerialData(0xC0000000u, PackageWith({"A"}), gNullStr);
	store.SetSerialData(0xC0000001u, PackageWith({"A"}), gNullStr);
	EXPECT_EQ(store.GetNextAssignedGUID(gNullStr), 0xC0000002u) << "stored GUIDs are skipped";
	EXPECT_EQ(store.GetDataSetRef(gNullStr).NextAssignedGUID, 0xC0000003u);

	// The set must exist before its counter is changed: for a missing set GetDataSetRef returns a
	// shared scratch set, and the value written there would be lost.
	store.AdvanceAssignedGUID(SetA); // creates the set
	store.GetDataSetRef(SetA).NextAssignedGUID = 0xFFFFFFFEu;
	EXPECT_EQ(store.GetNextAssignedGUID(SetA), 0xFFFFFFFEu) << "the last assigned GUID is handed out";
	EXPECT_EQ(store.GetDataSetRef(SetA).NextAssignedGUID, 0xC0000000u) << "and the counter wraps, skipping none";

	// After the wrap this is 0xC0000000, as nothing is stored in SetA. The recall also has to drop
	// the package, since a number with stored data would be skipped at the next request.
	const unsigned int handed = store.GetNextAssignedGUID(SetA);
	store.SetSerialData(handed, PackageWith({"A"}), SetA);
	store.RecallAssignedGUID(handed, SetA);
	EXPECT_FALSE(store.HasSerialData(handed, SetA)) << "recall drops the package";
	EXPECT_EQ(store.GetNextAssignedGUID(SetA), handed) << "a recalled GUID is handed out again";
}

TEST_F(SerialResourceTest, WhichOperationsCreateAMissingSet)
{
	NSerialResource& store = Store();
	EXPECT_EQ(store.GetDataSet(SetA).NextAssignedGUID, 0xC0000000u) << "a missing set reads as a new one";
	EXPECT_FALSE(store.DataSets.exists(SetA)) << "GetDataSet creates nothing";
	store.ClearLiveDataSet(SetA);
	store.ClearAllSerialData(NUtilVector<unsigned int>(), SetA);
	EXPECT_FALSE(store.DataSets.exists(SetA)) << "clearing a missing set creates nothing";

	// Starts as true so that the false checked below must have been written by the call.
	bool bFound = true;
	NSerialDataPackage& missing = store.GetSerialData(5, &bFound, SetA);
	EXPECT_FALSE(bFound);
	EXPECT_EQ(missing.TopNode.Children.Count, 0u) << "a missing package is an empty one";
	// On a miss the returned reference leads to a shared empty package and not to an entry of the
	// set. Data written through it is not stored under GUID 5 and is gone at the next miss.
	missing.Strings.push(NString("written by a caller"));
	EXPECT_EQ(store.GetSerialData(6, nullptr, SetA).Strings.Count, 0u) << "emptied again at the next miss";
	EXPECT_FALSE(store.HasSerialData(5, SetA)) << "nothing stored";
	EXPECT_TRUE(store.DataSets.exists(SetA)) << "GetSerialData creates the set";

	// Even this plain query adds the set, so a test that expects a set to be absent must look in
	// DataSets instead.
	EXPECT_FALSE(store.HasSerialData(5, SetB));
	ASSERT_TRUE(store.DataSets.exists(SetB)) << "HasSerialData creates the set";
	EXPECT_EQ(store.DataSets(SetB)->NextAssignedGUID, 0xC0000000u);
}

TEST_F(SerialResourceTest, ScratchSetIsEmptiedAtEachCall)
{
	NSerialResource& store = Store();
	NSerialDataSet& scratch = store.GetDataSetRef(SetA);
	// This value sets the scratch set apart from a new real set, whose counter starts at
	// 0xC0000000.
	EXPECT_EQ(scratch.NextAssignedGUID, 0xFFFFFFFFu);
	scratch.Packages.insert(PackageWith({"A"}), 7);
	scratch.NextAssignedGUID = 3;
	// Both references name the same object, so this second call also wipes what was written
	// through the first one: the package under 7 and the counter value 3.
	NSerialDataSet& again = store.GetDataSetRef(SetA);
	EXPECT_EQ(&again, &scratch) << "one shared scratch set";
	EXPECT_EQ(again.Packages.Count, 0u) << "emptied again";
	EXPECT_EQ(again.NextAssignedGUID, 0xFFFFFFFFu);
	EXPECT_FALSE(store.DataSets.exists(SetA));
}

TEST_F(SerialResourceTest, SetGetAndMergePackages)
{
	NSerialResource& store = Store();
	store.SetSerialData(9, PackageWith({"Health", "Data"}, "old"), gNullStr);
	bool bFound = false;
	EXPECT_EQ(BlockValue(store.GetSerialData(9, &bFound, gNullStr), "Health"), "old");
	EXPECT_TRUE(bFound);

	// Merging works block by block: Health is in both packages and takes "new", Data is only in
	// the stored one and keeps "old", and Timer is added, which makes three children.
	store.MergeSerialData(9, PackageWith({"Health", "Timer"}, "new"), gNullStr);
	const NSerialDataPackage& merged = store.GetSerialData(9, nullptr, gNullStr);
	EXPECT_EQ(BlockValue(merged, "Health"), "new") << "a block of the same name is replaced";
	EXPECT_EQ(BlockValue(merged, "Data"), "old") << "a block the merged package lacks stays";
	EXPECT_EQ(BlockValue(merged, "Timer"), "new") << "a new block is appended";
	EXPECT_EQ(merged.TopNode.Children.Count, 3u);

	store.MergeSerialData(4, PackageWith({"Data"}, "x"), gNullStr);
	EXPECT_EQ(BlockValue(store.GetSerialData(4, nullptr, gNullStr), "Data"), "x") << "merge into no package";

	// The extra string shows that more than the blocks is taken over when the target set does not
	// exist yet.
	NSerialDataPackage withStrings = PackageWith({"Data"}, "y");
	withStrings.Strings.push(NString("s"));
	store.MergeSerialData(1, withStrings, SetA);
	EXPECT_EQ(store.GetSerialData(1, nullptr, SetA).Strings.Count, 1u) << "into a missing set the whole package goes";

	store.ClearSerialData(9, gNullStr);
	EXPECT_FALSE(store.HasSerialData(9, gNullStr));
}

TEST_F(SerialResourceTest, ClearAllKeepsOnlyListedGUIDs)
{
	NSerialResource& store = Store();
	for (unsigned int guid : {1u, 2u, 3u, 4u})
		store.SetSerialData(guid, PackageWith({"A"}), SetA);
	// The GUIDs to keep are listed out of order, so the result must not depend on a sorted list.
	// Of 1 to 4, the packages 1 and 3 remain.
	NUtilVector<unsigned int> keep;
	keep.push(3);
	keep.push(1);
	store.ClearAllSerialData(keep, SetA);
	EXPECT_TRUE(store.HasSerialData(1, SetA));
	EXPECT_FALSE(store.HasSerialData(2, SetA));
	EXPECT_TRUE(store.HasSerialData(3, SetA));
	EXPECT_FALSE(store.HasSerialData(4, SetA));
	store.ClearAllSerialData(NUtilVector<unsigned int>(), SetA);
	EXPECT_EQ(store.DataSets(SetA)->Packages.Count, 0u) << "an empty keep list removes every package";
}

TEST_F(SerialResourceTest, CopyClearAndClearMemory)
{
	NSerialResource& store = Store();
	store.SetSerialData(2, PackageWith({"A"}, "live"), gNullStr);
	// A counter that no new set would have, so the check on SetA can tell a copied counter from a
	// freshly started one.
	store.GetDataSetRef(gNullStr).NextAssignedGUID = 0xC0000010u;
	store.CopyLiveDataSet(gNullStr, SetA);
	EXPECT_EQ(BlockValue(store.GetSerialData(2, nullptr, SetA), "A"), "live");
	EXPECT_EQ(store.DataSets(SetA)->NextAssignedGUID, 0xC0000010u) << "the counter is copied too";

	// The three ways of clearing differ in reach. This one empties the packages but keeps the sets
	// and their counters, ClearLiveDataSet removes the one named set with its counter, and
	// ClearMemory drops everything and leaves a new live set.
	store.HACK_TAVRIN_ClearMemoryForNewGamePlus();
	EXPECT_EQ(store.DataSets.Count, 2u) << "sets stay";
	EXPECT_EQ(store.DataSets(SetA)->Packages.Count, 0u) << "packages go";
	EXPECT_EQ(store.DataSets(SetA)->NextAssignedGUID, 0xC0000010u) << "counters stay";

	store.ClearLiveDataSet(SetA);
	EXPECT_FALSE(store.DataSets.exists(SetA));

	store.SetSerialData(2, PackageWith({"A"}), SetB);
	store.ClearMemory();
	ASSERT_EQ(store.DataSets.Count, 1u);
	EXPECT_EQ(store.DataSets(gNullStr)->NextAssignedGUID, 0xC0000000u) << "a fresh live set";
}

TEST_F(SerialResourceTest, ProfilesAreListedSortedAndGetTheirFolders)
{
	NSerialResource& store = Store();
	NUtilVector<NPlayerProfile> profiles;
	store.GetProfiles(profiles);
	const char* expected[] = {"etc", "slot1", "slot2", "slot3"};
	ASSERT_EQ(profiles.Count, 4u);
	for (uint32_t i = 0; i < 4; ++i)
	{
		EXPECT_STREQ(profiles.Data[i].Name.getString(), expected[i]) << "profile " << i;
		const NString folder = store.GetPathForProfile(profiles.Data[i]);
		EXPECT_TRUE(testsupport::Exists(folder.getString())) << folder.getString();
		EXPECT_NE(std::string(folder.getString()).find(std::string("/Saves/") + expected[i] + "/"), std::string::npos)
		    << folder.getString();
		EXPECT_EQ(folder.getString()[0], '/') << "absolute";
		// Searching backwards from position 0 can only match at the very start, so this is a
		// prefix test.
		EXPECT_EQ(std::string(folder.getString()).rfind(Home.Path(), 0), 0u) << "under the per-user data folder";
	}
	// The null name gets the folder "temp" instead of one called after itself.
	EXPECT_NE(std::string(store.GetPathForProfile(NPlayerProfile(gNullStr)).getString()).find("/Saves/temp/"),
	          std::string::npos);
}

TEST_F(SerialResourceTest, AProfileAskedAboutFirstKeepsTheOthersOut)
{
	NSerialResource& store = Store();
	// Asking about slot1 puts it in the profile list. GetProfiles then finds the list already
	// filled and does not add the four standard profiles, so the order of the first calls matters.
	EXPECT_FALSE(store.HasSavedGame(NPlayerProfile(NHashedString("slot1", false)), NHashedString("A", false)));
	NUtilVector<NPlayerProfile> profiles;
	store.GetProfiles(profiles);
	ASSERT_EQ(profiles.Count, 1u) << "the profile list is filled once";
	EXPECT_STREQ(profiles.Data[0].Name.getString(), "slot1");
}

TEST_F(SerialResourceTest, SavedGamesAreFoldersHoldingASaveFile)
{
	NSerialResource& store = Store();
	NUtilVector<NPlayerProfile> profiles;
	// Called first for its effect on the store: it fills the profile list before slot2 is asked
	// about. The returned list is not used further.
	store.GetProfiles(profiles);
	const NPlayerProfile slot2(NHashedString("slot2", false));
	const NHashedString empty("EmptyFolder", false);
	const NHashedString real("RealSave", false);

	// The saved game keeps its name as given, while its folder on disk is written in lower case.
	const NSavedGame fresh = store.GetSavedGame(slot2, empty);
	EXPECT_EQ(fresh.Name, empty);
	const NString folder = store.GetPathForSave(slot2, fresh, false);
	EXPECT_TRUE(testsupport::Exists(folder.getString())) << "GetSavedGame creates the folder";
	EXPECT_NE(std::string(folder.getString()).find("/slot2/emptyfolder/"), std::string::npos) << "lower case";
	NUtilVector<NSavedGame> listed;
	listed.push(NSavedGame(real)); // replaced, not appended to
	store.GetSavedGames(slot2, listed);
	EXPECT_EQ(listed.Count, 0u) << "a folder without a save file is no saved game";

	// Save puts the file into the folder, and only then does the folder count as a saved game. The
	// list takes its names from the folders, hence "realsave", yet HasSavedGame still finds it
	// when asked for "RealSave".
	ASSERT_TRUE(store.Save(slot2, store.GetSavedGame(slot2, real)));
	store.GetSavedGames(slot2, listed);
	ASSERT_EQ(listed.Count, 1u);
	EXPECT_EQ(listed.Data[0].Name, NHashedString("realsave", false)) << "listed by folder name";
	EXPECT_TRUE(store.HasSavedGame(slot2, real));

	store.DeleteProfile(slot2);
	EXPECT_FALSE(store.HasSavedGame(slot2, real)) << "the file is gone";
	EXPECT_TRUE(testsupport::Exists(store.GetPathForSave(slot2, NSavedGame(real), false).getString()))
	    << "the folder stays";
}

} // namespace
