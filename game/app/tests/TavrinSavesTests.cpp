// Which default saves count, what an abandoned run leaves behind and the order entities are saved in.
#include "app/TavrinGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "components/NGUIDComponent.h"
#include "core/NEntity.h"
#include "entity/FakeSaveBuildHost.h"
#include "entity/NSerialResource.h"
#include "frontend/ThreeSlot.h"
#include "objects/StreakComponent.h"
#include "objects/SuccessionComponent.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"
#include "world/WorldComponent.h"

namespace
{

// The changelists the fake build host reports, read through the two functions below, whose
// addresses SetUp hands over. They are globals that SetUp does not reset, so a value stays from
// one test to the next: a test that saves must set both first.
uint32_t gEngine = 0;
uint32_t gProject = 0;
uint32_t Engine()
{
	return gEngine;
}
uint32_t Project()
{
	return gProject;
}

// An entity that answers to the class the save order puts last.
class StandInWorldEntity : public NEntity
{
public:
	StandInWorldEntity() : NEntity(EEnforcement_None) {}
	bool IsA(const NHashedString& name) const override
	{
		return name == NHashedString("WorldEntity") || NEntity::IsA(name);
	}
};

// One child node gives the package some content. The tests tell packages apart by GUID alone and
// never compare what is inside.
NSerialDataPackage Package()
{
	NSerialDataPackage package;
	NDefFileNode node;
	node.Name = NHashedString("Probe", false);
	package.TopNode.AddChild(node);
	return package;
}

class Saves : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The store is a singleton that outlives a test, so whatever an earlier test left in
		// memory goes before the game is made.
		NSerialResource::DestroyInstance();
		Builds.Engine = &Engine;
		Builds.Project = &Project;
		Game = new TavrinGame();
	}
	void TearDown() override
	{
		// World belongs to the fixture, so the game must let go of it before it is deleted.
		Game->worldEntity = nullptr;
		delete Game;
		NSerialResource::DestroyInstance();
	}
	NSerialResource& Store() { return *NSerialResource::GetInstance(); }
	// Writes "defaultsave" of "etc" as a build of these changelists would.
	void WriteDefaultSave(uint32_t engine, uint32_t project, bool persistent)
	{
		gEngine = engine;
		gProject = project;
		// The cases of one test share this store. Without the clearing, a save written without the
		// persistent package would still hold the one merged for the case before it.
		Store().ClearMemory();
		// The package goes into the named set, not the live one (gNullStr). Only the GUID differs
		// between a save that can count and one that cannot.
		Store().MergeSerialData(persistent ? TavrinSaves::PersistentPackageGUID : 0xC0000001u, Package(),
		                        NHashedString("set_persistent_metadata"));
		const NPlayerProfile profile(NHashedString("etc"));
		// A failed ASSERT returns from this helper only; the calling test runs on with the failure
		// recorded.
		ASSERT_TRUE(Store().Save(profile, Store().GetSavedGame(profile, NHashedString("defaultsave"))));
	}

	// A run in the City map, or with an empty map none.
	void EnterMap(const char* map)
	{
		// The component is added once and reused, so a later call in the same test changes just
		// the map.
		WorldComponent* wc = World.GetComponent<WorldComponent>();
		if (wc == nullptr)
			wc = World.AddComponent<WorldComponent>();
		wc->CurLoc.Map = NHashedString(map, false);
		Game->worldEntity = &World;
	}

	// Declared first, so it is destroyed last: the folder outlasts the other members, and TearDown
	// has deleted the game by then.
	testsupport::TempDataHome Home;
	entitytest::FakeSaveBuildHost Builds;
	NEntity World{EEnforcement_None};
	TavrinGame* Game = nullptr;
};

} // namespace

TEST_F(Saves, DefaultSaveCountsFromChangelists3470And1096WithThePersistentPackage)
{
	const NPlayerProfile profile(NHashedString("etc"));
	// GetBothSaves also writes to the name it is given. A marker value shows whether a refusal
	// left it alone, which an empty name could not.
	NHashedString name("untouched");
	EXPECT_FALSE(Game->saves.GetBothSaves(profile, name)) << "no save at all";
	struct Case
	{
		uint32_t Engine;
		uint32_t Project;
		bool Persistent;
		bool Usable;
	};
	// The first row sits exactly on both minimums. The next two fall one short on one number while
	// the other is well above, so neither makes up for the other. The last passes both numbers and
	// fails for want of the package.
	const Case cases[] = {
	    {3470, 1096, true, true},
	    {3469, 2000, true, false},
	    {4000, 1095, true, false},
	    {5000, 5000, false, false},
	};
	for (const Case& c : cases)
	{
		WriteDefaultSave(c.Engine, c.Project, c.Persistent);
		// Set again for each case, since a usable save replaces it with the set's name.
		name = NHashedString("untouched");
		EXPECT_EQ(Game->saves.GetBothSaves(profile, name), c.Usable) << c.Engine << "/" << c.Project;
		EXPECT_EQ(name, NHashedString(c.Usable ? "set_persistent_metadata" : "untouched"))
		    << c.Engine << "/" << c.Project;
	}
}

// A save file of format 1.2 holds no changelists (they read as 0) and only the live set, even when its
// one set carries the persistent package: never usable.
TEST_F(Saves, ADefaultSaveOlderThanFormat13IsNotUsable)
{
	using namespace testsupport;
	// A save that would count is written first and then overwritten in place, so the refusal at
	// the end comes from the older format and not from a wrong path or low changelists.
	WriteDefaultSave(5000, 5000, true);
	const NPlayerProfile profile(NHashedString("etc"));
	char path[260];
	ASSERT_TRUE(
	    Store().FillOutNSDFilename(path, profile, Store().GetSavedGame(profile, NHashedString("defaultsave")), false));
	// Twenty bytes: the four-letter tag, the version as two 16-bit numbers, then three 32-bit
	// numbers ending in the persistent package's GUID. No changelists follow the version.
	const std::string file =
	    std::string(".nsd") + I16(1) + I16(2) + U32(0xC0000010u) + U32(1) + U32(TavrinSaves::PersistentPackageGUID);
	{
		// The block closes the stream, which puts the bytes on disk before LoadFromDisk opens the
		// same path.
		std::ofstream out(path, std::ios::binary | std::ios::trunc);
		out.write(file.data(), static_cast<std::streamsize>(file.size()));
	}
	NVersionComparison comparison;
	// Neither number starts at 0, so the zeros expected below must have been written by the load.
	comparison.FileEngineChangelist = 77;
	comparison.FileProjectChangelist = 77;
	Store().LoadFromDisk(path, &comparison);
	EXPECT_EQ(comparison.FileEngineChangelist, 0u) << "no changelists before 1.3";
	EXPECT_EQ(comparison.FileProjectChangelist, 0u);
	// The helper merged the package into the named set only, so finding it in the live set proves
	// it came from this file.
	EXPECT_TRUE(Store().HasSerialData(TavrinSaves::PersistentPackageGUID, gNullStr)) << "the file was read";

	NHashedString name("untouched");
	EXPECT_FALSE(Game->saves.GetBothSaves(profile, name));
	EXPECT_EQ(name, NHashedString("untouched"));
}

TEST_F(Saves, AnAbandonedRunKeepsOnlyThePersistentPackage)
{
	gEngine = 4000;
	gProject = 2000;
	// The live set gets the persistent package and another; the named set gets only a foreign one.
	// Termination must therefore both drop packages and carry the persistent one across.
	Store().MergeSerialData(TavrinSaves::PersistentPackageGUID, Package(), gNullStr);
	Store().MergeSerialData(0xC0000001u, Package(), gNullStr);
	Store().MergeSerialData(0xC0000002u, Package(), NHashedString("set_persistent_metadata"));
	EnterMap("City");
	ThreeSlot screen;
	Game->saves.threeSlotScreen = &screen;
	Game->TerminateGameInProgress();
	EXPECT_TRUE(Store().HasSerialData(0xC0000001u, gNullStr)) << "the three-slot screen ignores termination";
	// With the pointer cleared, the same call now ends the run.
	Game->saves.threeSlotScreen = nullptr;

	Game->TerminateGameInProgress();
	for (const NHashedString& set : {gNullStr, NHashedString("set_persistent_metadata")})
	{
		const NSerialDataSet copy = Store().GetDataSet(set);
		EXPECT_EQ(copy.Packages.Count, 1) << set.getString();
		EXPECT_TRUE(copy.Packages.exists(TavrinSaves::PersistentPackageGUID)) << set.getString();
	}
	// 4000 and 2000 are above the minimums, so a true result means the file was written with the
	// persistent package in it.
	NHashedString name;
	EXPECT_TRUE(Game->saves.GetBothSaves(NPlayerProfile(NHashedString("etc")), name)) << "\"defaultsave\" is written";

	// GetDataSet returns a copy here. A second package is added to it, and validation must cut the
	// two back to one.
	NSerialDataSet set = Store().GetDataSet(gNullStr);
	set.Packages[0xC0000009u] = Package();
	Game->saves.ValidatePersistentMetadata(set);
	EXPECT_EQ(set.Packages.Count, 1);
}

// Quitting from the splash, the intro or the title (no world component, or no current map) ends no
// run: nothing in memory changes and the save on disk keeps every byte.
TEST_F(Saves, QuittingWithNoRunInProgressWritesNothing)
{
	WriteDefaultSave(4000, 2000, true);
	const NPlayerProfile profile(NHashedString("etc"));
	char path[260];
	ASSERT_TRUE(
	    Store().FillOutNSDFilename(path, profile, Store().GetSavedGame(profile, NHashedString("defaultsave")), false));
	const std::string before = testsupport::ReadFile(path);
	// If the file could not be read, two empty strings would compare equal below and prove
	// nothing.
	ASSERT_FALSE(before.empty());
	// Memory now differs from the disk, so a save made by mistake would change the file.
	Store().MergeSerialData(0xC0000001u, Package(), gNullStr);

	// The null pass must come first: it leaves the game without a world entity, and EnterMap is
	// not undone afterwards. The second pass has a world component whose map is empty.
	for (const char* map : {static_cast<const char*>(nullptr), ""})
	{
		if (map != nullptr)
			EnterMap(map);
		EXPECT_FALSE(Game->saves.IsRunInProgress());
		Game->TerminateGameInProgress();
		EXPECT_TRUE(Store().HasSerialData(0xC0000001u, gNullStr)) << "the live data is left alone";
		EXPECT_EQ(testsupport::ReadFile(path), before) << "the default save keeps every byte";
	}
	EnterMap("City");
	EXPECT_TRUE(Game->saves.IsRunInProgress());
}

// The comparator takes pointers to entity pointers, as a qsort callback does, and 1 moves the
// first argument back. Two world entities tie, and a null on either level gives 0 even against the
// world entity.
TEST_F(Saves, TheWorldEntityIsSavedLast)
{
	NEntity plain(EEnforcement_None);
	StandInWorldEntity world;
	NEntity* a = &plain;
	NEntity* w = &world;
	NEntity* none = nullptr;
	EXPECT_EQ(TavrinSaves::GameCompareEntitiesForSaveOrder(&w, &a), 1);
	EXPECT_EQ(TavrinSaves::GameCompareEntitiesForSaveOrder(&a, &w), -1);
	EXPECT_EQ(TavrinSaves::GameCompareEntitiesForSaveOrder(&a, &a), 0);
	EXPECT_EQ(TavrinSaves::GameCompareEntitiesForSaveOrder(&w, &w), 0);
	EXPECT_EQ(TavrinSaves::GameCompareEntitiesForSaveOrder(&w, &none), 0);
	EXPECT_EQ(TavrinSaves::GameCompareEntitiesForSaveOrder(nullptr, &a), 0);
}

TEST_F(Saves, ResetWarningIsEmptyUnderTheThreeSlotScreen)
{
	ThreeSlot screen;
	Game->saves.threeSlotScreen = &screen;
	EXPECT_TRUE(Game->GetAdditionalDataForReset().IsEmpty());
	// The screen dies with this function, before TearDown deletes the game, so the game must not
	// keep its address.
	Game->saves.threeSlotScreen = nullptr;
}

// The end of an abandoned run counts as a loss: the session event entity's streak and its session
// events close the run as lost before the entity is saved into the persistent package.
TEST_F(Saves, AnAbandonedRunIsWrittenAsLost)
{
	gEngine = 4000;
	gProject = 2000;
	NEntity events(EEnforcement_None);
	// This GUID is the key the entity's data is saved under, which is why the last check finds the
	// streak in the persistent package.
	events.AddComponent<NGUIDComponent>()->SetGUID(TavrinSaves::PersistentPackageGUID);
	StreakComponent* streak = events.AddComponent<StreakComponent>();
	// Two wins in a row. The loss starts a count of its own at -1; it does not lower 2 to 1.
	streak->Streak = 2;
	SuccessionComponent* succession = events.AddComponent<SuccessionComponent>();
	succession->AddEvent(NHashedString("RunEnded"), 1);
	Game->PersistentEntities[NHashedString("Session Event Entity")] = &events;
	EnterMap("City");
	Game->TerminateGameInProgress();
	// The entity is a local of this test, so it leaves the game's map before the game is deleted.
	Game->PersistentEntities.remove(NHashedString("Session Event Entity"));
	EXPECT_EQ(streak->Streak, -1) << "a winning streak ends with the loss";
	// Closing the run moves the current events to the previous ones: RunEnded is found there,
	// marked as no success, and the current list is empty.
	ASSERT_NE(succession->PreviousEvents(NHashedString("RunEnded")), nullptr);
	EXPECT_FALSE(succession->bPreviousSuccess);
	EXPECT_EQ(succession->CurrentEvents.Count, 0u);
	const NSerialDataPackage& saved =
	    Store().GetSerialData(TavrinSaves::PersistentPackageGUID, nullptr, NHashedString("set_persistent_metadata"));
	// Values are read back as text. A save made before the streak was closed would hold \"2\"
	// here.
	EXPECT_STREQ(saved.TopNode.GetChildByName(NHashedString("Streak"))
	                 .GetChildByName(NHashedString("EZNode"))
	                 .GetKeyValue(NHashedString("Streak"))
	                 .getString(),
	             "-1")
	    << "the loss is in the persistent package";
}
