// The room records on the game object: a save's "DynEntRec" block read into the world entity's
// records, room (0, 0) of map "City" compiled as a load compiles it, then left for room (1, 0) and
// entered again. Room (0, 0) places the keeper (instance 1, GUID 00000101); the records name moths and
// rats, whose saved packages the store holds.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GameTablesFixture.h"
#include "components/NGUIDComponent.h"
#include "components/NNameComponent.h"
#include "core/NEntity.h"
#include "data/NConfigFile.h"
#include "entity/NSerialDataPackage.h"
#include "entity/NSerialResource.h"
#include "support/TestSupport.h"
#include "world/DynEntRecComponent.h"
#include "world/WorldComponent.h"
#include "world/tests/RoomRecordsBlocks.h"

namespace
{

constexpr uint32_t KeeperGUID = 0x00000101u;

using roomrecords::CountOf;
using roomrecords::Record;

// The world entity's saved package whose "DynEntRec" block holds the records of rooms (0, 0) and
// (1, 0) of "City" in campaign "XP".
NSerialDataPackage SaveWith(const std::vector<NDefFileNode>& records, const std::vector<NDefFileNode>& nextRoom = {})
{
	NSerialDataPackage package;
	package.TopNode.AddChild(roomrecords::Block("XP", "City", {{0, 0, records}, {1, 0, nextRoom}}));
	return package;
}

class RoomRecords : public GameTablesFixture
{
protected:
	void SetUp() override
	{
		GameTablesFixture::SetUp();
		Defs.Add("Moth.ndd", "<GUID GUID=\"assign\"/><Name Name=\"Moth\"/>");
		Defs.Add("Rat.ndd", "<GUID GUID=\"assign\"/><Name Name=\"Rat\"/>");
		Defs.Add("XP_EntInst_00000001.ndd", "<GUID GUID=\"assign\"/><Name Name=\"Keeper\"/>");
		Game.campaignPrefix = NString("XP_");
		Game.world.Rooms[0][0].Entities.push(EntityInstance{1, static_cast<int32_t>(KeeperGUID), 0, 0});
		Game.world.Rooms[1][0];
		World = new NEntity(EEnforcement_None);
		WorldComponent* wc = World->AddComponent<WorldComponent>();
		wc->CurLoc.Campaign = NHashedString("XP", false);
		wc->CurLoc.Map = NHashedString("City", false);
		wc->CurLoc.Room = NPoint(0, 0);
		World->AddComponent<DynEntRecComponent>();
		Game.worldEntity = World;
		NSerialResource* store = NSerialResource::GetInstance();
		// The creatures' saved state, the keeper's, and packages under the GUIDs that "assign" read
		// as a number would give (strtoul's 0xa, atox's 0xa00000). The entities the game keeps outside
		// every room (the player, the world, the session entities) always have one, and so may the
		// edges of the recorder's range.
		for (uint32_t guid : {0xc0000000u, 0xc0000001u, KeeperGUID, 0xau, 0xa00000u, 0x8000ffffu, 0x80010000u})
			store->SetSerialData(guid, NSerialDataPackage(), gNullStr);
		for (uint32_t guid = 0x80000001u; guid <= 0x80000008u; ++guid)
			store->SetSerialData(guid, NSerialDataPackage(), gNullStr);
	}
	void TearDown() override
	{
		Game.ClearDynamicEntities(false);
		Game.worldEntity = nullptr;
		delete World;
		NSerialResource::DestroyInstance();
		GameTablesFixture::TearDown();
	}

	// Reads the package as a load reads the world entity's, then compiles room (0, 0) as the load's
	// commit does; the log lines meanwhile.
	std::string LoadAndCompile(const NSerialDataPackage& package)
	{
		NConfigFile::GetInstance()->Access(gNullStr, NHashedString("DoLogging"))->Value.Bool = true;
		testing::internal::CaptureStdout();
		World->GetComponent<DynEntRecComponent>()->LoadFromSerialData(package);
		Game.rooms.CompileRoom(NPoint(0, 0), false);
		const std::string out = testing::internal::GetCapturedStdout();
		NConfigFile::GetInstance()->Access(gNullStr, NHashedString("DoLogging"))->Value.Bool = false;
		return out;
	}

	// Leaves the room for room, as a room change does: the room's entities go (the recorder keeps
	// the creatures for the room left) and room is compiled.
	void ChangeRoom(NPoint room)
	{
		Game.ClearDynamicEntities(false);
		Game.GetWorldComponent()->CurLoc.Room = room;
		Game.rooms.CompileRoom(room, false);
	}

	// The GUID and name of every built entity, in build order.
	std::vector<std::pair<uint32_t, std::string>> Built() const
	{
		std::vector<std::pair<uint32_t, std::string>> built;
		for (uint32_t i = 0; i < Game.DynamicEntities.Count; ++i)
		{
			NEntity* entity = Game.DynamicEntities.Data[i];
			const NNameComponent* name = entity->GetComponent<NNameComponent>();
			const char* text = name != nullptr ? name->MyName.getString() : nullptr;
			built.emplace_back(NGUIDComponent::GetGUID(entity->GetComponent<NGUIDComponent>()),
			                   text != nullptr ? text : "");
		}
		return built;
	}

	testsupport::TempDataHome Home;
	NEntity* World = nullptr;
};

// Each damaged block: after the load's compile, and again after a room change out and back, one
// entity stands under each GUID, the placed keeper under its own, none under the GUID of an entity
// the game keeps outside every room, and each dropped record has its line naming the save and the
// GUID.
TEST_F(RoomRecords, ADamagedSaveBuildsOneEntityAGUID)
{
	struct Case
	{
		const char* what;
		std::vector<NDefFileNode> records;
		std::vector<std::pair<uint32_t, std::string>> built;
		size_t errors;
		std::string reported;
	};
	std::vector<NDefFileNode> copies(64, Record("c0000000", "Moth.ndd"));
	copies.push_back(Record("c0000001", "Rat.ndd"));
	const std::string room = "Dev Error: the save's room records of room (0, 0) of map \"City\" of campaign \"XP\" ";
	const std::string kept = "Dev Error: the saved room records of room (0, 0) of map \"City\" name GUID ";
	const std::vector<Case> cases = {
	    {"two records of one GUID",
	     {Record("c0000000", "Moth.ndd"), Record("c0000000", "Moth.ndd")},
	     {{KeeperGUID, "Keeper"}, {0xc0000000u, "Moth"}},
	     1,
	     room + "name GUID c0000000 more than once"},
	    {"64 copies",
	     copies,
	     {{KeeperGUID, "Keeper"}, {0xc0000000u, "Moth"}, {0xc0000001u, "Rat"}},
	     63,
	     room + "name GUID c0000000 more than once"},
	    {"a placed instance's GUID",
	     {Record("00000101", "Moth.ndd"), Record("c0000001", "Rat.ndd")},
	     {{KeeperGUID, "Keeper"}, {0xc0000001u, "Rat"}},
	     1,
	     "GUID 00000101, which the room already places"},
	    {"the text assign twice",
	     {Record("assign", "Moth.ndd"), Record("assign", "Moth.ndd")},
	     {{KeeperGUID, "Keeper"}},
	     2,
	     room + "name the GUID \"assign\""},
	    {"the player's GUID",
	     {Record("80000001", "Moth.ndd"), Record("c0000001", "Rat.ndd")},
	     {{KeeperGUID, "Keeper"}, {0xc0000001u, "Rat"}},
	     1,
	     kept + "80000001, which the game keeps outside every room; that record is not built"},
	    {"the world's and the session entities' GUIDs",
	     {Record("80000002", "Moth.ndd"), Record("80000003", "Moth.ndd"), Record("80000004", "Moth.ndd"),
	      Record("80000005", "Moth.ndd"), Record("80000006", "Moth.ndd"), Record("80000007", "Moth.ndd"),
	      Record("80000008", "Moth.ndd")},
	     {{KeeperGUID, "Keeper"}},
	     7,
	     kept + "80000008, which the game keeps outside every room"},
	    {"the edges of the recorder's range",
	     {Record("8000ffff", "Moth.ndd"), Record("80010000", "Rat.ndd")},
	     {{KeeperGUID, "Keeper"}, {0x80010000u, "Rat"}},
	     1,
	     kept + "8000ffff, which the game keeps outside every room"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::string log = LoadAndCompile(SaveWith(c.records));
		EXPECT_EQ(Built(), c.built);
		EXPECT_EQ(CountOf(log, "Dev Error: "), c.errors) << log;
		EXPECT_NE(log.find(c.reported), std::string::npos) << log;

		ChangeRoom(NPoint(1, 0));
		ChangeRoom(NPoint(0, 0));
		EXPECT_EQ(Built(), c.built) << "out and back";
		Game.ClearDynamicEntities(false);
		World->GetComponent<DynEntRecComponent>()->ClearAllRecords();
	}
}

// A region of rooms (0, 0) and (1, 0) is one view: the same GUID saved in both rooms is built once,
// from the first room's record, and the second record's line names its room and the GUID.
TEST_F(RoomRecords, AGUIDSavedInTwoRoomsOfOneViewIsBuiltOnce)
{
	ScrollRegion region;
	region.x0 = 0;
	region.y0 = 0;
	region.x1 = 2;
	region.y1 = 1;
	Game.world.GeneratedRegions.push(region);
	const std::string log = LoadAndCompile(SaveWith({Record("c0000000", "Moth.ndd")}, {Record("c0000000", "Rat.ndd")}));
	const std::vector<std::pair<uint32_t, std::string>> built = {{KeeperGUID, "Keeper"}, {0xc0000000u, "Moth"}};
	EXPECT_EQ(Built(), built);
	EXPECT_EQ(CountOf(log, "Dev Error: "), 1u) << log;
	EXPECT_NE(log.find("Dev Error: the saved room records of room (1, 0) of map \"City\" name GUID c0000000, which "
	                   "another record of the view already builds"),
	          std::string::npos)
	    << log;
	ASSERT_NE(Game.rooms.guidQCells(0xc0000000u), nullptr);
	EXPECT_EQ(*Game.rooms.guidQCells(0xc0000000u), NPoint(0, 0)) << "the built record's room keeps the cell";
}

} // namespace
