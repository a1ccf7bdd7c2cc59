// Save-slot summaries read from files the real save store wrote into a temporary per-user folder: the
// members each block fills, the build thresholds, the string table's name, and damaged copies of a save.
// The ProgressionRun case reads the saves a run of the program left (check_progression.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProgressionSupport.h"
#include "core/NCore.h"
#include "entity/NSerialDataPackage.h"
#include "entity/FakeSaveBuildHost.h"
#include "entity/NSerialResource.h"
#include "objects/SaveResolution.h"
#include "objects/SuccessionComponent.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{

// These are the build numbers the fake host reports. They are globals because the host takes plain
// functions, and the starting pair is the lowest the tests expect to be accepted.
uint32_t gEngine = 3470;
uint32_t gProject = 1096;
uint32_t Engine()
{
	return gEngine;
}
uint32_t Project()
{
	return gProject;
}

// Some entries are here to be overridden or passed over. The later "coins" of 121 must beat the
// 120 of "Coins". Of the two Secondary locations the first has no Capacity and is skipped, and the
// second lists Sling, an entry without a Definition, and Bow, of which Bow is expected.
const char* const PlayerXML = R"(
<Health><EZNode Health="5.5" MaxHealth="8" Shield="2"/></Health>
<Data>
	<Datum Name="Keys" Value="3"/><Datum Name="Coins" Value="120"/><Datum Name="Ammo" Value="9"/>
	<Datum Name="Bombs" Value="2"/><Datum Name="KeysCap" Value="9"/><Datum Name="CoinsCap" Value="999"/>
	<Datum Name="AmmoCap" Value="30"/><Datum Name="BombsCap" Value="5"/><Datum Name="coins" Value="121"/>
	<Datum Name="Gems" Value="77"/>
</Data>
<Equipment>
	<Location Name="Secondary"><Equipment Definition="Without Capacity"/></Location>
	<Location Name="Primary" Capacity="1"><Equipment Definition="Blade"/></Location>
	<Location Name="Secondary" Capacity="1"><Equipment Definition="Sling"/><Equipment/><Equipment Definition="Bow"/></Location>
</Equipment>
<Lives><EZNode Lives="2" StartingLives="4"/></Lives>
<NewGamePlus><EZNode PotentialLevel="3" ActualLevel="2"/></NewGamePlus>
)";
const char* const WorldXML =
    R"(<World><EZNode NextLoc.Map="Wilderness" NextLoc.Campaign="XP_Tavrin Prefabs"/></World>)";
const char* const EventsXML =
    R"(<PlayTime><EZNode PlayTime="93.250000"/></PlayTime><Streak><EZNode Streak="-2"/></Streak>)";

// Each top-level element of the text becomes a direct child of TopNode, the level at which blocks
// such as Streak and Succession are looked up in a package.
NSerialDataPackage Package(const char* xml)
{
	NSerialDataPackage package;
	const NDefFileNode blocks = progression::FromXML(xml);
	for (uint32_t i = 0; i < blocks.Children.Count; ++i)
		package.TopNode.AddChild(blocks.Children.Data[i]);
	return package;
}

class Summaries : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NSerialResource::DestroyInstance();
		Builds.Engine = &Engine;
		Builds.Project = &Project;
		// The build numbers are globals that outlive a test, so they are put back here for tests
		// that run after one that changed them.
		gEngine = 3470;
		gProject = 1096;
	}
	void TearDown() override { NSerialResource::DestroyInstance(); }
	NSerialResource& Store() { return *NSerialResource::GetInstance(); }

	entitytest::FakeSaveBuildHost Builds;

	// Writes the profile's "defaultsave" with the persistent set holding the packages given (null: none).
	void Write(const char* profileName, const char* player, const char* world, const char* events)
	{
		// Emptying the store first keeps the packages of an earlier Write out of this save, so a
		// null argument really means that the package is absent.
		Store().ClearMemory();
		const NHashedString set("set_persistent_metadata");
		if (player != nullptr)
			Store().SetSerialData(SaveResolution::PlayerGUID, Package(player), set);
		if (world != nullptr)
			Store().SetSerialData(SaveResolution::WorldGUID, Package(world), set);
		if (events != nullptr)
			Store().SetSerialData(SaveResolution::SessionEventGUID, Package(events), set);
		// The braces matter: with parentheses this line would declare a function named profile
		// instead of a variable.
		const NPlayerProfile profile{NHashedString(profileName)};
		// A failed assertion returns only from this helper. The calling test goes on and then
		// fails on the summary it reads.
		ASSERT_TRUE(Store().Save(profile, Store().GetSavedGame(profile, NHashedString("defaultsave"))));
		// Memory is emptied again so that a summary made afterwards has to come from the file and
		// not from the packages set above.
		Store().ClearMemory();
	}
	SnoopedData Summary(const char* profileName)
	{
		SnoopedData data;
		SaveResolution::ReconcileSaves(data, NPlayerProfile(NHashedString(profileName)));
		return data;
	}

	// Members are constructed before SetUp runs, so the temporary per-user folder is in place
	// before a test first touches the store.
	testsupport::TempDataHome Home;
};

TEST_F(Summaries, EveryBlockFillsItsMembers)
{
	Write("slot1", PlayerXML, WorldXML, EventsXML);
	const SnoopedData data = Summary("slot1");
	EXPECT_TRUE(data.bValid);
	EXPECT_TRUE(data.bFromMetadata);
	EXPECT_FLOAT_EQ(data.health, 5.5f);
	EXPECT_FLOAT_EQ(data.maxHealth, 8.0f);
	EXPECT_FLOAT_EQ(data.shield, 2.0f);
	EXPECT_EQ(data.keys, 3);
	EXPECT_EQ(data.coins, 121) << "a later datum of the same name (any case) wins";
	EXPECT_EQ(data.ammo, 9);
	EXPECT_EQ(data.bombs, 2);
	EXPECT_EQ(data.keysCap, 9);
	EXPECT_EQ(data.coinsCap, 999);
	EXPECT_EQ(data.ammoCap, 30);
	EXPECT_EQ(data.bombsCap, 5);
	EXPECT_STREQ(data.secondary.getString(), "Bow")
	    << "the last definition of the Secondary with a Capacity; one without Capacity is skipped";
	EXPECT_FLOAT_EQ(data.playTime, 93.25f);
	// The block has Lives 2 and StartingLives 4. ReconcileSaves reads it as metadata and reports
	// 4, while the direct call below passes false and gets 2 + 1 = 3 from the same data.
	EXPECT_EQ(data.lives, 4) << "the starting lives, from the metadata";
	EXPECT_EQ(data.actualLevel, 2);
	EXPECT_EQ(data.mapName, NHashedString("Wilderness"));
	EXPECT_STREQ(data.stringsTable.getString(), "XP_Strings");
	EXPECT_EQ(data.streak, -2);

	SnoopedData live;
	SaveResolution::FillOutSlotFromSave(live, NPlayerProfile(NHashedString("slot1")),
	                                    NHashedString("set_persistent_metadata"), false);
	EXPECT_EQ(live.lives, 3) << "outside the metadata: Lives plus one";
	EXPECT_FALSE(live.bFromMetadata);
}

struct BuildCase
{
	const char* Name;
	uint32_t Engine;
	uint32_t Project;
	bool Usable;
};

// Both numbers have to reach their minimum, 3470 for the engine and 1096 for the project. A high
// number on one side does not make up for the other: 3469 with 2000 fails, and so does 4000 with
// 1095.
TEST_F(Summaries, OnlySavesOfNewEnoughBuildsAreSummarised)
{
	const BuildCase cases[] = {
	    {"3470 and 1096", 3470, 1096, true},
	    {"3469 and 1095", 3469, 1095, false},
	    {"3469 and 2000", 3469, 2000, false},
	    {"4000 and 1095", 4000, 1095, false},
	};
	for (const BuildCase& c : cases)
	{
		// The numbers are set before the save is written and stay the same while it is read, so
		// both steps see the row's build.
		gEngine = c.Engine;
		gProject = c.Project;
		Write("slot2", PlayerXML, WorldXML, EventsXML);
		const SnoopedData data = Summary("slot2");
		EXPECT_EQ(data.bValid, c.Usable) << c.Name;
		EXPECT_EQ(data.streak, c.Usable ? -2 : 0) << c.Name << ": an unusable save leaves the record reset";
	}
	// With accepted build numbers restored, the two failures below can only come from what is
	// missing. In the first, the player and world packages are there but the session events are
	// not, and that alone prevents a summary.
	gEngine = 3470;
	gProject = 1096;
	Write("slot2", PlayerXML, WorldXML, nullptr);
	EXPECT_FALSE(Summary("slot2").bValid) << "no persistent package: no summary";
	EXPECT_FALSE(Summary("slot3").bValid) << "no save at all";
}

struct CampaignCase
{
	const char* Name;
	const char* World;
	const char* Table;
};

// The table name is the campaign's text up to its first underscore, or all of it when there is
// none, followed by _Strings. AB_CD_EF is cut at the first underscore and not the last, giving
// AB_Strings.
TEST_F(Summaries, TheStringTableIsNamedAfterTheCampaignsFirstPiece)
{
	const CampaignCase cases[] = {
	    {"prefix and name", R"(<World><EZNode NextLoc.Campaign="XP_Tavrin Prefabs"/></World>)", "XP_Strings"},
	    {"no underscore", R"(<World><EZNode NextLoc.Campaign="Solo"/></World>)", "Solo_Strings"},
	    {"two underscores", R"(<World><EZNode NextLoc.Campaign="AB_CD_EF"/></World>)", "AB_Strings"},
	};
	for (const CampaignCase& c : cases)
	{
		// The player package can be left out, but the session events are needed: without them
		// there is no summary and so no table name to check.
		Write("slot1", nullptr, c.World, EventsXML);
		EXPECT_STREQ(Summary("slot1").stringsTable.getString(), c.Table) << c.Name;
	}
}

TEST_F(Summaries, MissingBlocksLeaveTheirMembersAndNothingOfAnEarlierProfileStays)
{
	Write("slot1", PlayerXML, nullptr, EventsXML);
	// This record is deliberately reused for slot2 below. It still holds slot1's 121 coins and Bow
	// at that point, so finding 0 and an empty name afterwards proves that it was reset and not
	// merely left unfilled.
	SnoopedData data = Summary("slot1");
	EXPECT_TRUE(data.bValid);
	EXPECT_EQ(data.mapName, gNullStr) << "no world block";
	EXPECT_EQ(data.stringsTable, gNullStr) << "no world block";
	EXPECT_EQ(data.coins, 121) << "every other member filled";
	EXPECT_EQ(data.streak, -2);

	Write("slot2", nullptr, nullptr, R"(<Streak><EZNode Streak="5"/></Streak>)");
	SaveResolution::ReconcileSaves(data, NPlayerProfile(NHashedString("slot2")));
	EXPECT_TRUE(data.bValid);
	EXPECT_EQ(data.streak, 5);
	EXPECT_EQ(data.coins, 0) << "the record is reset first";
	EXPECT_FLOAT_EQ(data.health, 0.0f);
	EXPECT_FLOAT_EQ(data.playTime, 0.0f);
	EXPECT_TRUE(data.secondary.IsEmpty());
}

TEST_F(Summaries, DamagedSaveFilesGiveARecordOrNone)
{
	Write("slot1", PlayerXML, WorldXML,
	      R"(<PlayTime><EZNode PlayTime="not a number"/></PlayTime><Streak><EZNode Streak="-x"/></Streak>)");
	EXPECT_EQ(Summary("slot1").streak, 0) << "non-numeric values read as 0";
	// The save is written again with sound values, so the copies below are damaged versions of a
	// file that reads correctly.
	Write("slot1", PlayerXML, WorldXML, EventsXML);
	char path[260];
	const NPlayerProfile profile{NHashedString("slot1")};
	ASSERT_TRUE(
	    Store().FillOutNSDFilename(path, profile, Store().GetSavedGame(profile, NHashedString("defaultsave")), false));
	const std::string original = testsupport::ReadFile(path);
	ASSERT_FALSE(original.empty());
	for (const testsupport::Mutation& damaged : testsupport::Mutations(original, 63))
	{
		// Opening with "wb" cuts the file to nothing first, so a copy shorter than the one before
		// it leaves no old bytes at the end.
		FILE* file = std::fopen(path, "wb");
		ASSERT_NE(file, nullptr) << damaged.What;
		ASSERT_EQ(std::fwrite(damaged.Bytes.data(), 1, damaged.Bytes.size(), file), damaged.Bytes.size());
		// Closing flushes the buffered bytes, which have to be in the file before the summary
		// reads it.
		std::fclose(file);
		const SnoopedData data = Summary("slot1");
		// Some damage still leaves a readable save, so neither outcome is demanded. What must hold
		// is that a record marked invalid carries no streak from a partly read file.
		if (!data.bValid)
		{
			EXPECT_EQ(data.streak, 0) << damaged.What << ": no summary leaves the record reset";
		}
	}
}

// ---- The saves a run of the program left (check_progression.sh) ----

// The GUIDs of a set in ascending order, "|"-separated; "(none)" without the set.
std::string GUIDsOf(NSerialResource& store, const NHashedString& name)
{
	const NSerialDataSet* set = store.DataSets(name);
	if (set == nullptr)
		return "(none)";
	std::string text;
	for (NUtilMapIter<NSerialDataPackage, unsigned int> it(set->Packages); it.IsValid(); it.next())
	{
		// The text takes two characters for 0x, eight digits and the terminator, 11 bytes in all,
		// so it fits.
		char guid[16];
		std::snprintf(guid, sizeof(guid), "0x%08x", it.GetKey());
		text += (text.empty() ? "" : "|") + std::string(guid);
	}
	return text;
}

// With TAVRIN_PROGRESSION_HOME (the per-user folder the program ran with), prints one line the script
// compares: the GUIDs of both sets of slot1's "defaultsave", the saved streak, play time and previous
// "RunEnded" count and outcome, and the summary ReconcileSaves makes of it.
TEST(ProgressionRun, ReportsTheSavedRun)
{
	const char* home = std::getenv("TAVRIN_PROGRESSION_HOME");
	if (home == nullptr)
		GTEST_SKIP() << "run by check_progression.sh on the saves its runs leave";
	// The variable is set before the store is created again below, so the saves are looked for
	// under this folder. The final 1 replaces a value that is already set.
	setenv("XDG_DATA_HOME", home, 1);
	// The program's per-user folder names, under which its saves lie.
	class ProgramFolders : public NCore
	{
	public:
		const char* GetLocalAppDataPathName() override { return "Varnholt Selvane"; }
		const char* GetPublisherName() override { return "Drellwick Games"; }
	};
	// The former core is kept so that it can be put back. NCore::Instance would otherwise go on
	// pointing at a local object after the test has ended.
	NCore* previous = NCore::Instance;
	ProgramFolders folders;
	NCore::Instance = &folders;
	// The store is created anew only once the folder names are in place, so it holds nothing from
	// before the change.
	NSerialResource::DestroyInstance();
	NSerialResource& store = *NSerialResource::GetInstance();
	// The slot's profile: TAVRIN_PROGRESSION_PROFILE, "slot1" when unset.
	const char* slot = std::getenv("TAVRIN_PROGRESSION_PROFILE");
	const NPlayerProfile profile{NHashedString(slot != nullptr ? slot : "slot1")};
	SnoopedData summary;
	SaveResolution::ReconcileSaves(summary, profile);
	// The summary above fills only its own record. This load brings the slot's sets into the
	// store, where the package and GUID reads below find them.
	store.Load(profile, store.GetSavedGame(profile, NHashedString("defaultsave")));
	// This refers to a package inside the store, so everything read from it has to be printed
	// before the store is destroyed at the end.
	const NSerialDataPackage& events =
	    store.GetSerialData(SaveResolution::SessionEventGUID, nullptr, NHashedString("set_persistent_metadata"));
	SuccessionComponent succession(EEnforcement_None);
	succession.ApplyDefinitionData(events.TopNode.GetChildByName(NHashedString("Succession")), NUtilVector<NString>(),
	                               true);
	// The pointer is null when the save lists no RunEnded among its previous events, and the line
	// then reports 0.
	const int32_t* runEnded = succession.PreviousEvents(NHashedString("RunEnded"));
	// The script compares this text, so a change to the wording, the order or the number of
	// decimals here needs the same change there.
	std::printf("Saved run: live %s persistent %s streak %d playtime %.6f runended %d success %s\n",
	            GUIDsOf(store, gNullStr).c_str(), GUIDsOf(store, NHashedString("set_persistent_metadata")).c_str(),
	            events.TopNode.GetChildByName(NHashedString("Streak"))
	                .GetChildByName(NHashedString("EZNode"))
	                .GetKeyValue(NHashedString("Streak"))
	                .GetInt(),
	            static_cast<double>(events.TopNode.GetChildByName(NHashedString("PlayTime"))
	                                    .GetChildByName(NHashedString("EZNode"))
	                                    .GetKeyValue(NHashedString("PlayTime"))
	                                    .GetFloat()),
	            runEnded != nullptr ? *runEnded : 0, succession.bPreviousSuccess ? "true" : "false");
	std::printf("Summary: valid %s streak %d playtime %.6f\n", summary.bValid ? "true" : "false", summary.streak,
	            static_cast<double>(summary.playTime));
	// The store goes while the program's folder names are still installed, and only then does the
	// former core return. Later tests start with a new store under their own names.
	NSerialResource::DestroyInstance();
	NCore::Instance = previous;
}

} // namespace
