// The game's entity hooks and room compilation without a renderer: GUID eligibility, quarter cells and
// room offsets, instance definition names, and the view, extents and region a compiled room takes.
#include "app/TavrinGame.h"

#include <gtest/gtest.h>

#include <string>

#include "procgen/TavrinProcGen.h"

namespace
{

TEST(TavrinEntityHooks, EligibleGUIDs)
{
	struct Case
	{
		uint32_t guid;
		bool eligible;
	};
	const Case cases[] = {{0x80010000u, true}, {0x8000FFFFu, false}, {0xFFFFFFFFu, true}, {0xBFFFFFFFu, true},
	                      {0xC0000000u, true}, {0x80000001u, false}, {0u, false},         {0x7FFFFFFFu, false}};
	for (const Case& c : cases)
		EXPECT_EQ(TavrinRooms::IsEligibleForDynEntRec(c.guid), c.eligible) << std::hex << c.guid;
}

TEST(TavrinEntityHooks, QuarterCellsCountFromTheViewsCorner)
{
	TavrinGame game;
	game.world.CurrentRegionExtent[0] = 0.0f;
	game.world.CurrentRegionExtent[1] = 208.0f;
	game.world.CurrentRegionExtent[2] = 0.0f;
	game.world.CurrentRegionExtent[3] = 256.0f;
	EXPECT_EQ(game.rooms.PositionToQCell(NVec3(127.9f, 0.0f, 0.0f)), NPoint(0, 0));
	EXPECT_EQ(game.rooms.PositionToQCell(NVec3(128.0f, 103.9f, 0.0f)), NPoint(1, 0));
	EXPECT_EQ(game.rooms.PositionToQCell(NVec3(-1.0f, 104.0f, 0.0f)), NPoint(-1, 1));
	game.world.CurrentRegionExtent[2] = -256.0f;
	EXPECT_EQ(game.rooms.PositionToQCell(NVec3(0.0f, 0.0f, 0.0f)), NPoint(2, 0));
}

TEST(TavrinEntityHooks, RoomOffsetOfAQuarterCell)
{
	TavrinGame game;
	// No cell: no offset.
	EXPECT_EQ(game.rooms.RoomOffsetOf(0x80010000u).x, 0.0f);
	// The lower-right quarter of the room to the right: (256 + 128, 96); the origin is 96 down, not 104.
	NPoint cell;
	PackQCoords(NPoint(1, 0), NPoint(1, 1), cell);
	game.rooms.guidQCells[0x80010000u] = cell;
	const NVec3 offset = game.rooms.RoomOffsetOf(0x80010000u);
	EXPECT_EQ(offset.x, 384.0f);
	EXPECT_EQ(offset.y, 96.0f);
	PackQCoords(NPoint(-1, -2), NPoint(0, 0), cell);
	game.rooms.guidQCells[7u] = cell;
	EXPECT_EQ(game.rooms.RoomOffsetOf(7u).y, -416.0f);
}

TEST(TavrinRoomCompile, InstanceDefinitionNames)
{
	EXPECT_STREQ(TavrinRooms::InstanceDefinitionName(NString("XP_"), 31).getString(), "XP_EntInst_0000001f.ndd");
	EXPECT_STREQ(TavrinRooms::InstanceDefinitionName(NString("XP_"), -1).getString(), "XP_EntInst_ffffffff.ndd");
	// A prefix near the buffer's size is cut, never written past it.
	const std::string longPrefix(300, 'p');
	const NString name = TavrinRooms::InstanceDefinitionName(NString(longPrefix.c_str()), 1);
	EXPECT_EQ(name.GetLength(), 255);
}

ScrollRegion Region(int left, int top, int right, int bottom, const char* music = nullptr, const char* water = nullptr)
{
	ScrollRegion r;
	r.x0 = left;
	r.y0 = top;
	r.x1 = right;
	r.y1 = bottom;
	if (music != nullptr)
	{
		NDefFileNode bg;
		bg.Name = NHashedString("BGMusic", false);
		bg.SetKeyValue(NHashedString("Name", false), music);
		r.metadata.AddChild(bg);
	}
	if (water != nullptr)
	{
		NDefFileNode w;
		w.Name = NHashedString("Underwater", false);
		if (*water != '\0')
			w.SetKeyValue(NHashedString("Toxic", false), water);
		r.metadata.AddChild(w);
	}
	return r;
}

TEST(TavrinRoomCompile, ViewRegionAndExtents)
{
	TavrinGame game;
	// A room in no region: a one-room view with the map's defaults.
	EXPECT_TRUE(game.rooms.CompileRoom(NPoint(4, 4), true));
	EXPECT_EQ(game.world.CurrentRect.left, 4);
	EXPECT_EQ(game.world.CurrentRect.right, 5);
	EXPECT_EQ(game.world.CurrentRegion, nullptr);
	EXPECT_EQ(game.world.CurrentRegionExtent[0], 0.0f);
	EXPECT_EQ(game.world.CurrentRegionExtent[1], 208.0f);
	EXPECT_EQ(game.world.CurrentRegionExtent[2], 0.0f);
	EXPECT_EQ(game.world.CurrentRegionExtent[3], 256.0f);

	// Overlapping regions: the last containing one gives the view.
	game.world.GeneratedRegions.push(Region(0, 0, 1, 1, "One", "yes"));
	game.world.GeneratedRegions.push(Region(-1, 0, 1, 1, "Two"));
	game.world.GeneratedRegions.push(Region(5, 5, 6, 6, "Elsewhere", ""));
	EXPECT_TRUE(game.rooms.CompileRoom(NPoint(0, 0), false));
	EXPECT_EQ(game.world.CurrentRegion, &game.world.GeneratedRegions.Data[1]);
	EXPECT_EQ(game.world.CurrentRect.left, -1);
	EXPECT_EQ(game.world.CurrentRegionExtent[2], -256.0f);
	EXPECT_EQ(game.world.CurrentRegionExtent[3], 256.0f);
	EXPECT_EQ(game.world.PreviousRegionExtent[2], 0.0f);
	// A full pass marks the view region's opportunities spawned, once.
	EXPECT_EQ(game.world.GeneratedRegions.Data[1].regionFlag, 1);
	EXPECT_EQ(game.world.GeneratedRegions.Data[0].regionFlag, 0);
}

TEST(TavrinRoomCompile, GatheringFillsThePendingListsAndCells)
{
	TavrinGame game;
	TavrinRoom& room = game.world.Rooms[1][0];
	room.Entities.push(EntityInstance{31, static_cast<int32_t>(0x80010005u), 2, 1});
	game.world.GeneratedRegions.push(Region(0, 0, 2, 1));
	game.campaignPrefix = NString("XP_");
	// An early pass keeps the instance whose definition does not exist (it has no early-build block);
	// compiling again appends without losing it.
	game.rooms.CompileRoom(NPoint(0, 0), true);
	game.rooms.CompileRoom(NPoint(0, 0), true);
	EXPECT_EQ(game.rooms.pendingInstances.Count, 2u);
	ASSERT_NE(game.rooms.guidQCells(0x80010005u), nullptr);
	EXPECT_EQ(*game.rooms.guidQCells(0x80010005u), NPoint(2, 1));
	// The full pass builds (here: drops, no file) every pending instance.
	game.rooms.CreatePendingEntities(false);
	EXPECT_EQ(game.rooms.pendingInstances.Count, 0u);
	EXPECT_EQ(game.DynamicEntities.Count, 0u);
}

} // namespace
