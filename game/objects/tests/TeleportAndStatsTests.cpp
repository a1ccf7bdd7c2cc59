// The teleport entry walk, the door wiring of door links and the layout statistics files.
#include "world/TeleportEntryComponent.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "components/NNameComponent.h"
#include "core/NEntity.h"
#include "core/NMessageBox.h"
#include "objects/DoorProxyComponent.h"
#include "objects/TeleportComponent.h"
#include "objects/TeleportHelperComponent.h"
#include "physics/NSpatialComponent.h"
#include "procgen/LayoutStats.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "world/DoorWiring.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{

// Feeds small hand-made links, positions and layout counts to the teleport, door and statistics
// code and compares the exact numbers, names and file text that come out. For the statistics,
// RunLayoutStats calls Replay as its generator, which files one prepared map of Recorded per call;
// ReadFile then fetches the written files, while RecordBox catches the closing message. For the
// doors, Link builds the links that are tried first through WireDoor and later through a helper's
// PostLoad. Door names contain the index of the link, so the order of the pushes matters.
std::string ReadFile(const std::string& path)
{
	std::ifstream file(path, std::ios::binary);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// The first index of cells is the column: c1 lies below c0, and c2 to the right of it. A layout of
// two by one therefore passes its second cell as c2.
PartialLayout Layout(int width, int height, uint32_t c0, uint32_t c1 = 0, uint32_t c2 = 0, uint32_t c3 = 0)
{
	PartialLayout layout;
	layout.width = width;
	layout.height = height;
	layout.cells[0][0] = c0;
	layout.cells[0][1] = c1;
	layout.cells[1][0] = c2;
	layout.cells[1][1] = c3;
	return layout;
}

// One generated map per call of the recording generator: the counts of each layout in that map.
struct Recorded
{
	std::vector<std::vector<std::pair<PartialLayout, int>>> Maps;
	// The map that the next call hands out. It goes on counting past the last map, so it ends as
	// the number of calls.
	size_t Next = 0;
};
// Files exactly one map per call in each of the two lists; once the prepared maps are used up,
// that map is empty.
void Replay(ProcGenStats& stats, void* user)
{
	Recorded* recorded = static_cast<Recorded*>(user);
	// The value type comes first and the key second: layouts are the keys, counts the values.
	NUtilMap<int, PartialLayout> map;
	if (recorded->Next < recorded->Maps.size())
		for (const auto& entry : recorded->Maps[recorded->Next])
			map[entry.first] = entry.second;
	++recorded->Next;
	stats.layoutCounts.push(map);
	// No layout is ever counted as selected, so the files of selected layouts get their heading
	// only.
	stats.boardLayoutCounts.push(NUtilMap<int, PartialLayout>());
}

// A door link from room A (the main layout's side) to room B.
DoorLink Link(NPoint a, NPoint b)
{
	DoorLink link;
	link.fromX = a.x;
	link.fromY = a.y;
	link.toX = b.x;
	link.toY = b.y;
	return link;
}

// Global because the sink's signature has no user pointer through which to pass a string.
std::string gBoxMessage;
void RecordBox(const char* message, const char*, int)
{
	gBoxMessage = message;
}

} // namespace

TEST(TeleportEntry, UpkeepPullsTheValueWithAFadingWeight)
{
	TeleportEntryComponent entry(EEnforcement_None);
	bool busy = false;
	float value = 0.25f;
	entry.Upkeep(0.1f, busy, value);
	EXPECT_FALSE(busy) << "idle: never busy";
	EXPECT_EQ(value, 0.25f) << "idle: value untouched";
	busy = true;
	entry.Upkeep(0.1f, busy, value);
	EXPECT_TRUE(busy) << "a true flag stays true";

	// The x of 1 is the value to pull towards.
	entry.Init(NVec2(1.0f, 0.0f));
	// The walk lasts 0.3 s, and a step weighs the square root of the share of time left before it:
	// 1 at the start, then about 0.816 with 0.2 s left and 0.577 with 0.1 s left. The first step
	// thus takes the value from 0 to 1 and the others hold it there.
	const float expectedWeights[] = {1.0f, std::sqrt(0.2f / 0.3f), std::sqrt(0.1f / 0.3f)};
	value = 0.0f;
	for (int step = 0; step < 3; ++step)
	{
		// Upkeep leaves a true flag as it is, so the flag is lowered before each step to show that
		// the walk itself raises it.
		busy = false;
		const float before = value;
		entry.Upkeep(0.1f, busy, value);
		EXPECT_TRUE(busy) << "step " << step;
		EXPECT_NEAR(value, before + expectedWeights[step] * (1.0f - before), 1e-5f) << "step " << step;
	}
	busy = false;
	entry.Upkeep(0.1f, busy, value);
	EXPECT_FALSE(busy) << "the fourth step: at most 0.075 s left";
}

TEST(DoorWiring, ProxyRoomAndTheLastMatchingLinkWins)
{
	// The rooms a position lies away, added to the current cell: the sum is a room while it is an int32.
	const struct
	{
		// A room is 256 by 208 units and the division rounds down: (300, -10) is one room right
		// and one up, so from (2, 3) the door lies in (3, 2).
		NPoint Current;
		// 549755781120 is 2147483520 rooms, the largest float below 2^31 rooms: from column 127
		// the sum is 2147483647, the last int32, and from 128 it is one too many. The negative
		// rows do the same at the other end.
		NVec3 At;
		bool IsRoom;
		// The smallest int32 is written as -2147483647 - 1 because 2147483648 does not fit an int.
		NPoint Room;
	} rooms[] = {
	    {{2, 3}, {300.0f, -10.0f, 0.0f}, true, {3, 2}},
	    {{127, 0}, {549755781120.0f, 0.0f, 0.0f}, true, {2147483647, 0}},
	    {{128, 0}, {549755781120.0f, 0.0f, 0.0f}, false, {}},
	    {{0, 0}, {-549755813888.0f, 0.0f, 0.0f}, true, {-2147483647 - 1, 0}},
	    {{-1, 0}, {-549755813888.0f, 0.0f, 0.0f}, false, {}},
	    {{0, 0}, {0.0f, -446676598784.0f, 0.0f}, true, {0, -2147483647 - 1}},
	    {{0, -1}, {0.0f, -446676598784.0f, 0.0f}, false, {}},
	};
	for (const auto& c : rooms)
	{
		// A marker value: when the position lies in no room, the output must stay untouched.
		NPoint room(-7, -7);
		EXPECT_EQ(GetDoorProxyRoom(c.Current, c.At, nullptr, "unwired", room), c.IsRoom)
		    << c.Current.x << "," << c.Current.y << " + " << c.At.x << "," << c.At.y;
		EXPECT_EQ(room, c.IsRoom ? c.Room : NPoint(-7, -7)) << c.Current.x << "," << c.Current.y;
	}
	NUtilVector<DoorLink> links;
	// Room (3, 2) is the from side of link 0 and the to side of link 1. The later link wins, so
	// the door is side B of link 1 and leads to (5, 5).
	links.push(Link(NPoint(3, 2), NPoint(4, 2)));
	links.push(Link(NPoint(5, 5), NPoint(3, 2)));
	const DoorWiring wiring = WireDoor(links, NPoint(3, 2));
	EXPECT_EQ(wiring.TargetRoom, NPoint(5, 5));
	EXPECT_STREQ(wiring.OwnName.getString(), "_AUTO_DOOR_1_SideB");
	EXPECT_STREQ(wiring.TargetName.getString(), "_AUTO_DOOR_1_SideA");
	const DoorWiring sideA = WireDoor(links, NPoint(4, 2));
	EXPECT_STREQ(sideA.OwnName.getString(), "_AUTO_DOOR_0_SideB");
	// A room in no link gives an empty name and the room (0, 0), so callers have to tell this case
	// by the name.
	const DoorWiring none = WireDoor(links, NPoint(9, 9));
	EXPECT_EQ(none.TargetRoom, NPoint(0, 0));
	EXPECT_TRUE(none.OwnName.IsEmpty());
}

TEST(LayoutStats, StatisticsOfTheCounts)
{
	SortableCountedLayout entry;
	// The mean is 6 / 3 = 2 and the variance (1 + 1 + 4) / 3 = 2. Three occurrences make 0.03%, a
	// share of 10000 generations.
	for (int count : {1, 1, 4})
		entry.Counts.push(count);
	char line[160];
	std::snprintf(line, sizeof(line), "Occurrences: %d (%.2f%%) (Mean: %f, Var: %f, StdDev: %f)", entry.Occurrences(),
	              entry.Percentage(), entry.Mean(), entry.Var(), entry.StdDev());
	EXPECT_STREQ(line, "Occurrences: 3 (0.03%) (Mean: 2.000000, Var: 2.000000, StdDev: 1.414214)");
	SortableCountedLayout once;
	once.Counts.push(3);
	// The variance divides by the number of counts, not by one less, so a single count gives 0
	// instead of 0 / 0.
	EXPECT_EQ(once.Var(), 0.0);
	// A missing entry compares as equal.
	EXPECT_EQ(SortableCountedLayout::Compare(&entry, nullptr, nullptr), 0);
	EXPECT_EQ(SortableCountedLayout::Compare(&entry, &once, nullptr), -1) << "total 6 before total 3";
	EXPECT_EQ(SortableCountedLayout::Compare(&once, &entry, nullptr), 1);
}

TEST(LayoutStats, RunWritesEightSortedFilesWithTheirDrawings)
{
	testsupport::TempDir folder;
	const std::string base = folder.Path() + "/";
	Recorded recorded;
	const PartialLayout closed = Layout(1, 1, 0);
	const PartialLayout open = Layout(1, 1, 0x01 | 0x02 | 0x04 | 0x08 | 0x40);
	const PartialLayout wide = Layout(2, 1, 0x10, 0, 0x20, 0);
	// The same cells under another size: one layout, the first size met.
	const PartialLayout wideAgain = Layout(1, 2, 0x10, 0, 0x20, 0);
	// Closed is met with counts 1, 1 and 4, open with 1 and 9, wide with 2 and then 1 under its
	// other size. Maps without a layout add no count to it, so open has two occurrences and a mean
	// of 5.
	recorded.Maps.push_back({{closed, 1}, {open, 1}, {wide, 2}});
	recorded.Maps.push_back({{closed, 1}, {wideAgain, 1}});
	recorded.Maps.push_back({{closed, 4}});
	recorded.Maps.push_back({{open, 9}});
	// The previous sink is kept and put back after the run, so later message boxes go where they
	// did before.
	NMessageBox::Sink previous = NMessageBox::SetSink(&RecordBox);
	RunLayoutStats(&Replay, &recorded, NString(base.c_str()));
	NMessageBox::SetSink(previous);
	EXPECT_EQ(gBoxMessage, "Done profiling level generation");
	EXPECT_EQ(recorded.Next, static_cast<size_t>(LayoutStatsGenerations));

	const std::string dashes = "--------------------------------\n";
	// Open has fewer occurrences than closed but the larger total, and the total decides the
	// order.
	EXPECT_EQ(ReadFile(base + "DELETEME_LAYOUT_STATS_1x1.txt"),
	          dashes + "1x1 layouts available:\n" + dashes +
	              "\n\t1. Occurrences: 2 (0.02%) (Mean: 5.000000, Var: 16.000000, StdDev: 4.000000)\n\n"
	              "#    #\n      \n  /\\  \n#    #\n"
	              "\n\t2. Occurrences: 3 (0.03%) (Mean: 2.000000, Var: 2.000000, StdDev: 1.414214)\n\n"
	              "######\n#    #\n#    #\n######\n")
	    << "descending totals: 10 before 6";
	EXPECT_EQ(ReadFile(base + "DELETEME_LAYOUT_STATS_2x1.txt"),
	          dashes + "2x1 layouts available:\n" + dashes +
	              "\n\t1. Occurrences: 2 (0.02%) (Mean: 1.500000, Var: 0.250000, StdDev: 0.500000)\n\n"
	              "#^^^^#######\n#    ##    #\n#    ##    #\n#######^^^^#\n");
	// The cells of wideAgain were counted under the size met first, so the 1x2 file stays without
	// entries.
	EXPECT_EQ(ReadFile(base + "DELETEME_LAYOUT_STATS_1x2.txt"), dashes + "1x2 layouts available:\n" + dashes);
	for (const char* size : {"2x2", "2x1", "1x2", "1x1"})
		EXPECT_EQ(ReadFile(base + "DELETEME_SELECTED_LAYOUT_STATS_" + size + ".txt"),
		          dashes + size + " layouts selected:\n" + dashes)
		    << size;
}

TEST(LayoutStats, AFileThatCannotBeCreatedIsSkipped)
{
	ProcGenStats stats;
	// No file can be opened in a folder that does not exist; the call must still return, with 0.
	EXPECT_EQ(WriteLayoutStats(stats, NString("/nonexistent-folder/")), 0);
}

TEST(TeleportHelper, DoorOfAProxyIsNamedAndTargetsTheOtherSide)
{
	// The game's world: map "TestMap", room (2, 3), and the map's door links.
	FakeWorldHost game;
	TavrinWorld world;
	WorldComponent location(EEnforcement_None);
	location.CurLoc.Map = NHashedString("TestMap", false);
	location.CurLoc.Room = NPoint(2, 3);
	world.DoorLinks.push(Link(NPoint(3, 2), NPoint(4, 2)));
	world.DoorLinks.push(Link(NPoint(5, 5), NPoint(3, 2)));
	game.World = &world;
	game.Component = &location;

	NEntity proxyEntity(EEnforcement_None);
	DoorProxyComponent* proxy = proxyEntity.AddComponent<DoorProxyComponent>();
	NSpatialComponent* spatial = proxyEntity.AddComponent<NSpatialComponent>();
	// One room right and one up from (2, 3) is (3, 2), which the second link has as its to side.
	spatial->Game_Curr.Position = NVec3(300.0f, -10.0f, 0.0f);

	NEntity door(EEnforcement_None);
	TeleportHelperComponent* helper = door.AddComponent<TeleportHelperComponent>();
	// The door learns its place from the entity that built it, passed as a handle. PostLoad also
	// adds the name and teleport components, so they are looked up only afterwards.
	helper->PostLoad(proxy->GetHandle(), false);
	NNameComponent* name = door.GetComponent<NNameComponent>();
	TeleportComponent* teleport = door.GetComponent<TeleportComponent>();
	ASSERT_NE(name, nullptr);
	ASSERT_NE(teleport, nullptr);
	EXPECT_EQ(name->MyName, NHashedString("_AUTO_DOOR_1_SideB"));
	ASSERT_EQ(teleport->Destinations.Count, 1u) << "the unnamed destination only";
	// The destination is filed under the null name.
	const TeleportDestination& destination = teleport->GetDestination(gNullStr);
	EXPECT_EQ(destination.Room, NPoint(5, 5));
	EXPECT_STREQ(destination.Entity.getString(), "_AUTO_DOOR_1_SideA");
	EXPECT_STREQ(destination.Map.getString(), "TestMap");
	EXPECT_TRUE(destination.Wipe) << "the door's destination wipes";

	// A proxy whose position lies in no room: a Dev Error names its file and the value, and its door is
	// left with the components only, like a door built by something that is no proxy.
	proxyEntity.DefFiles.push(NHashedString("XP_EntInst_00000202.ndd", false));
	const struct
	{
		// Neither a NaN nor an infinity can be turned into a room number. 6e11 is finite, but at
		// 256 units a room it is about 2.34 billion rooms, beyond an int32.
		NVec3 At;
		// The value is printed with nine significant digits, so 6e11 shows as the float nearest to
		// it.
		const char* Said;
	} damaged[] = {
	    {NVec3(std::nanf(""), -10.0f, 0.0f), "position X \"nan\""},
	    {NVec3(300.0f, -INFINITY, 0.0f), "position Y \"-inf\""},
	    {NVec3(6e11f, -10.0f, 0.0f), "position X \"5.99999971e+11\""},
	};
	for (const auto& c : damaged)
	{
		spatial->Game_Curr.Position = c.At;
		// A fresh door for each position, so that nothing added in an earlier round can pass for
		// this one's result.
		NEntity unwired(EEnforcement_None);
		std::string said;
		{
			// The capture lasts for this block only, and its text is copied out before it ends.
			testsupport::NLogCapture log;
			unwired.AddComponent<TeleportHelperComponent>()->PostLoad(proxy->GetHandle(), false);
			said = log.Text();
		}
		ASSERT_NE(unwired.GetComponent<TeleportComponent>(), nullptr) << c.Said;
		EXPECT_EQ(unwired.GetComponent<TeleportComponent>()->Destinations.Count, 0u) << c.Said << ": no destination";
		ASSERT_NE(unwired.GetComponent<NNameComponent>(), nullptr) << c.Said;
		EXPECT_EQ(unwired.GetComponent<NNameComponent>()->MyName, gNullStr) << c.Said << ": no name";
		EXPECT_NE(said.find(std::string("Dev Error: \"XP_EntInst_00000202.ndd\": the door's ") + c.Said +
		                    " lies in no room; the door is left unwired."),
		          std::string::npos)
		    << c.Said << ": " << said;
	}

	// Built by something that is not a door proxy: the components only.
	NEntity other(EEnforcement_None);
	TeleportHelperComponent* plain = other.AddComponent<TeleportHelperComponent>();
	// The builder here is the door from above, which has a teleport component but no proxy
	// component.
	plain->PostLoad(door.GetHandle(), false);
	ASSERT_NE(other.GetComponent<TeleportComponent>(), nullptr);
	EXPECT_NE(other.GetComponent<NNameComponent>(), nullptr);
	EXPECT_EQ(other.GetComponent<TeleportComponent>()->Destinations.Count, 0u) << "no destination filed";
}
