// The generation records: floor division, the implicit edge coin, layout sampling, wall ops, the
// quantum-op order, the weighted picker, the board look-up and the scroll regions boards become.
#include "procgen/TavrinProcGen.h"

#include <set>

#include <gtest/gtest.h>

#include "LayoutTestSupport.h"
#include "core/NMersenne.h"
#include "core/NSort.h"
#include "procgen/QuantumOp.h"
#include "procgen/WeightedPicker.h"

namespace
{

// Corners are in rooms and half-open: x1 and y1 are the first column and row outside, so Board(1,
// 2, 4, 3) covers rooms 1 to 3 of row 2. The connection list starts empty; Connect fills it.
GenBoard Board(int32_t x0, int32_t y0, int32_t x1, int32_t y1, RoomIntent intent)
{
	GenBoard board;
	board.x0 = x0;
	board.y0 = y0;
	board.x1 = x1;
	board.y1 = y1;
	board.intent = intent;
	return board;
}

// x and y name the room in level coordinates, not relative to the board's corner. Only this
// board's list gets the entry, so a neighbour needs its own call.
void Connect(GenBoard& board, int32_t x, int32_t y, EDirection direction)
{
	BoardConnection connection;
	connection.x = x;
	connection.y = y;
	connection.direction = direction;
	board.connections.push(connection);
}

TEST(GenRecords, DivIsFloorDivisionByTwo)
{
	// The odd negatives tell floor from C++'s truncation: -3 / 2 truncates to -1 where the floor
	// is -2, and -1 gives -1, not 0. The two extremes may use plain division, as INT32_MIN is even
	// and INT32_MAX positive.
	const struct
	{
		int32_t value, expected;
	} cases[] = {
	    {-1, -1}, {1, 0}, {-4, -2}, {-3, -2}, {0, 0}, {7, 3}, {INT32_MIN, INT32_MIN / 2}, {INT32_MAX, INT32_MAX / 2}};
	for (const auto& c : cases)
		EXPECT_EQ(TavrinProcGen::Div(c.value, 2), c.expected) << c.value;
}

TEST(GenRecords, EdgeCoinAgreesFromBothSidesAndFlipsWithTheSeedsLowBit)
{
	for (uint32_t seed : {4u, 5u})
	{
		// The stream is const, so the calls below can come in any order without one moving it for
		// the next.
		const NMersenne rng(seed);
		// Right edge of room (0, 0) seen from the left board's quarter (1, h), left edge of room (1, 0)
		// from the right board's quarter (2, h); the same for a vertical edge between rooms (3, -1) and (3, 0).
		for (int32_t h = 0; h < 2; ++h)
		{
			EXPECT_EQ(TavrinProcGen::ImpSmp(NPoint(1, h), Direction_Right, rng),
			          TavrinProcGen::ImpSmp(NPoint(2, h), Direction_Left, rng))
			    << "seed " << seed << " half " << h;
			// Quarter columns 6 and 7 are the halves of room column 3. Quarter row -1 is the lower
			// half of room row -1, because floor division sends -1 to -1; row 0 is the upper half
			// of room row 0.
			EXPECT_EQ(TavrinProcGen::ImpSmp(NPoint(6 + h, -1), Direction_Down, rng),
			          TavrinProcGen::ImpSmp(NPoint(6 + h, 0), Direction_Up, rng))
			    << "seed " << seed << " half " << h;
		}
	}
	// 4 and 5 differ in the lowest bit alone, so each coin below must come out opposite, on
	// negative quarters and on sides inside a room too.
	const NMersenne even(4);
	const NMersenne odd(5);
	for (int32_t qx = -3; qx <= 3; ++qx)
		for (int32_t qy = -3; qy <= 3; ++qy)
			for (EDirection dir : {Direction_Right, Direction_Up, Direction_Left, Direction_Down})
				EXPECT_NE(TavrinProcGen::ImpSmp(NPoint(qx, qy), dir, even),
				          TavrinProcGen::ImpSmp(NPoint(qx, qy), dir, odd))
				    << qx << ", " << qy << " side " << dir;
	// The two halves of one edge never agree, so exactly one of them opens.
	EXPECT_NE(TavrinProcGen::ImpSmp(NPoint(1, 0), Direction_Right, even),
	          TavrinProcGen::ImpSmp(NPoint(1, 1), Direction_Right, even));
}

TEST(GenRecords, SampleLayoutAddsConnectionOpeningsToTheStoredBits)
{
	// A boss board connected to the right at room (3, 2): its side opening is always in the lower half.
	for (uint32_t seed = 0; seed < 8; ++seed)
	{
		// Seeds 0 to 7 hold both parities, and the coin flips with the low bit. An opening left to
		// the coin would therefore land in the upper half for some of them and fail the checks
		// below.
		const NMersenne rng(seed);
		NUtilVector<GenBoard> boards;
		boards.push(Board(1, 2, 4, 3, RoomIntent_Boss));
		Connect(boards.Data[0], 3, 2, Direction_Right);
		// This reference is last read before the second push, so it does not rely on the elements
		// staying in place as the list grows.
		const GenBoard& boss = boards.Data[0];
		// Quarter (7, 4) halves to room (3, 2): 7 is odd, so its right column, and 4 is even, so
		// its upper half. (7, 5) is the lower half of the same edge.
		EXPECT_EQ(TavrinProcGen::SampleLayout(NPoint(7, 4), boss, rng, boards) & LayoutBit_Right, 0u) << seed;
		EXPECT_NE(TavrinProcGen::SampleLayout(NPoint(7, 5), boss, rng, boards) & LayoutBit_Right, 0u) << seed;
		EXPECT_EQ(TavrinProcGen::SampleLayout(NPoint(6, 5), boss, rng, boards), 0u) << "not on that edge";

		// An ordinary board whose right neighbour is the boss board takes the boss's lower half too.
		boards.push(Board(-1, 2, 1, 3, RoomIntent_Ordinary));
		Connect(boards.Data[1], 0, 2, Direction_Right);
		// The whole value is compared, not just one bit: this board has no stored bits in its
		// cells, so the connection is the only source of an opening.
		EXPECT_EQ(TavrinProcGen::SampleLayout(NPoint(1, 4), boards.Data[1], rng, boards), 0u) << seed;
		EXPECT_EQ(TavrinProcGen::SampleLayout(NPoint(1, 5), boards.Data[1], rng, boards), uint32_t(LayoutBit_Right))
		    << seed;
	}

	// Ordinary boards: the coin picks the half; vertical openings are climbable links; stored bits stay.
	const NMersenne rng(1);
	NUtilVector<GenBoard> boards;
	boards.push(Board(0, 0, 1, 1, RoomIntent_Ordinary));
	GenBoard& board = boards.Data[0];
	Connect(board, 0, 0, Direction_Left);
	Connect(board, 0, 0, Direction_Up);
	Connect(board, 0, 0, Direction_Down);
	// The right and down sides of quarter (0, 0) face other quarters of the same room, where no
	// connection can open anything. Finding these bits in topLeft shows that they came from the
	// stored cell.
	board.cells[0][0] = LayoutBit_Right | LayoutBit_Down;
	const uint32_t topLeft = TavrinProcGen::SampleLayout(NPoint(0, 0), board, rng, boards);
	const uint32_t bottomLeft = TavrinProcGen::SampleLayout(NPoint(0, 1), board, rng, boards);
	const uint32_t topRight = TavrinProcGen::SampleLayout(NPoint(1, 0), board, rng, boards);
	const uint32_t bottomRight = TavrinProcGen::SampleLayout(NPoint(1, 1), board, rng, boards);
	EXPECT_EQ(topLeft & (LayoutBit_Right | LayoutBit_Down), uint32_t(LayoutBit_Right | LayoutBit_Down));
	// Each comparison counts as 0 or 1, so a sum of 1 means exactly one half opens, whichever the
	// coin picks.
	EXPECT_EQ(((topLeft & LayoutBit_Left) != 0) + ((bottomLeft & LayoutBit_Left) != 0), 1) << "one left opening";
	EXPECT_EQ(((topLeft & LayoutBit_ClimbUp) != 0) + ((topRight & LayoutBit_ClimbUp) != 0), 1) << "one up";
	EXPECT_EQ(((bottomLeft & LayoutBit_ClimbDown) != 0) + ((bottomRight & LayoutBit_ClimbDown) != 0), 1) << "one down";
	// This quarter is off the left edge, and the board has no connection to the right. ClimbDown
	// is left out of the mask because the coin may well put it here.
	EXPECT_EQ(bottomRight & (LayoutBit_Left | LayoutBit_Right), 0u);
}

TEST(GenRecords, GetBoardAtGivesTheFirstHolderOrTheDummy)
{
	NUtilVector<GenBoard> boards;
	boards.push(Board(0, 0, 2, 1, RoomIntent_StartOrEnd));
	boards.push(Board(1, 0, 3, 2, RoomIntent_Boss));
	// Addresses are compared, so the look-up must hand back the list's own element and not a copy.
	// Room (1, 0) lies in both boards.
	EXPECT_EQ(&TavrinProcGen::GetBoardAt(NPoint(1, 0), boards), &boards.Data[0]) << "the earlier of two";
	EXPECT_EQ(&TavrinProcGen::GetBoardAt(NPoint(2, 1), boards), &boards.Data[1]);
	// (3, 0) and (2, 2) sit on the second board's x1 and y1. (0, 1) is on the first board's y1 and
	// left of the second board.
	for (const NPoint room : {NPoint(3, 0), NPoint(-1, 0), NPoint(0, 1), NPoint(2, 2)})
	{
		const GenBoard& none = TavrinProcGen::GetBoardAt(room, boards);
		EXPECT_EQ(none.intent, RoomIntent_None) << room.x << ", " << room.y;
		EXPECT_EQ(none.x1 - none.x0, 0);
		EXPECT_EQ(none.connections.Count, 0u);
		EXPECT_FALSE(IsFixedDoorIntent(none.intent));
	}
	// The temporary list lives until the end of the full expression, so the intent is read before
	// it goes.
	EXPECT_EQ(TavrinProcGen::GetBoardAt(NPoint(0, 0), NUtilVector<GenBoard>()).intent, RoomIntent_None);
}

TEST(GenRecords, WallOpsAreKeptOnceWhicheverEndComesFirst)
{
	NUtilVector<WallOp> walls;
	walls.pushUniqueElement(WallOp{3, 4, 1, 2});
	walls.pushUniqueElement(WallOp{1, 2, 3, 4});
	walls.pushUniqueElement(WallOp{3, 4, 1, 2});
	ASSERT_EQ(walls.Count, 1u);
	EXPECT_EQ(walls.Data[0].ax, 3) << "the list is unchanged";
	walls.pushUniqueElement(WallOp{1, 2, 3, 5});
	// The same four numbers, but joining (3, 2) to (1, 4): ends must match as whole points, not
	// coordinate by coordinate.
	walls.pushUniqueElement(WallOp{3, 2, 1, 4});
	EXPECT_EQ(walls.Count, 3u) << "other walls are added";
}

TEST(GenRecords, QuantumOpsSortHighestPriorityFirstWithTiesByTheStream)
{
	for (uint32_t seed = 0; seed < 20; ++seed)
	{
		NMersenne rng(seed);
		QuantumOp ops[2];
		ops[0].priority = 3;
		ops[1].priority = 5;
		// The stream goes in as the comparison's context, which is where a tie gets its draw.
		QuickSort(ops, 2, QuantumOp::CompareQuantumOps, &rng);
		EXPECT_EQ(ops[0].priority, 5) << seed;
		QuantumOp mixed[6];
		// The two 3s tie, so only the falling order 8, 5, 3, 3, 1, 0 is checked, not which 3 comes
		// first.
		const int32_t priorities[6] = {0, 8, 3, 3, 5, 1};
		for (int i = 0; i < 6; ++i)
			mixed[i].priority = priorities[i];
		QuickSort(mixed, 6, QuantumOp::CompareQuantumOps, &rng);
		for (int i = 1; i < 6; ++i)
			EXPECT_GE(mixed[i - 1].priority, mixed[i].priority) << seed << " at " << i;
	}
	std::set<int32_t> firsts;
	for (uint32_t seed = 0; seed < 40; ++seed)
	{
		NMersenne rng(seed);
		QuantumOp ties[2];
		// Both priorities keep the same default, so board is what tells the two apart after the
		// sort.
		ties[0].board = 0;
		ties[1].board = 1;
		NMersenne before(rng);
		QuickSort(ties, 2, QuantumOp::CompareQuantumOps, &rng);
		firsts.insert(ties[0].board);
		EXPECT_FALSE(layouttest::SameStreamPosition(before, rng)) << "a tie draws from the stream";
	}
	EXPECT_EQ(firsts.size(), 2u) << "equal priorities come out in either order";
}

// The state word whose tempered output is y (the inverse of the stream's tempering).
uint32_t Untemper(uint32_t y)
{
	// The tempering steps are undone last first. Shifting by 18 twice clears all 32 bits, so this
	// step is its own inverse; the next one is too, since its mask has no bit below 17 and a
	// second shift by 15 pushes everything out.
	y ^= y >> 18;
	y ^= (y << 15) & 0xefc60000u;
	// The low 7 bits of y are already right, and each pass settles 7 more: 14, 21, 28, then all 32
	// on the fourth. A further pass changes nothing.
	uint32_t r = y;
	for (int i = 0; i < 5; ++i)
		r = y ^ ((r << 7) & 0x9d2c5680u);
	y = r;
	// The same from the top: 11 bits are right at the start, 22 after one pass and all 32 after
	// two.
	r = y;
	for (int i = 0; i < 3; ++i)
		r = y ^ (r >> 11);
	return r;
}

TEST(GenRecords, WeightedPickerDrawsByWeightAndNeverAZeroWeight)
{
	// The running sums are 10000, 10010 and 10010, so the third entry's span is empty.
	WeightedPicker<int> picker;
	picker.Add(1, 10000.0f);
	picker.Add(2, 10.0f);
	picker.Add(3, 0.0f);
	NMersenne rng(7);
	int counts[4] = {};
	for (int i = 0; i < 20000; ++i)
	{
		NMersenne before(rng);
		const int* value = picker.GetElement(&rng);
		ASSERT_NE(value, nullptr);
		++counts[*value];
		// The copy taken before the pick is moved on by one output and must then match the stream
		// the picker used.
		before.Extract();
		ASSERT_TRUE(layouttest::SameStreamPosition(before, rng)) << "one draw per pick";
	}
	EXPECT_EQ(counts[3], 0) << "weight 0";
	EXPECT_GT(counts[2], 0);
	// The weights stand 1000 to 1, about 20 picks of value 2 in 20000, so asking for 100 to 1
	// leaves wide room for chance.
	EXPECT_GT(counts[1], counts[2] * 100);
	EXPECT_FLOAT_EQ(picker.entries.Data[2].cumulative, 10010.0f);

	// The largest outputs round the [0, 1) draw up to exactly 1, a threshold no running sum exceeds: the
	// draw still yields an entry, the last one that can be drawn.
	NMersenne top(7);
	// The next output is read from State[5], planted so that it tempers to all ones.
	top.Index = 5;
	top.State[5] = Untemper(0xFFFFFFFFu);
	// The draw is made on a copy, leaving top in place for the picker. The float nearest to
	// 4294967295 / 4294967296 is 1.
	ASSERT_EQ(NMersenne(top).GetRand_1Exc(), 1.0f);
	const int* last = picker.GetElement(&top);
	ASSERT_NE(last, nullptr);
	// The threshold is 1 * 10010, which no sum passes. Value 3 is last in the list but has weight
	// 0, so the fallback must step back to value 2.
	EXPECT_EQ(*last, 2);

	WeightedPicker<int> empty;
	EXPECT_EQ(empty.GetElement(&rng), nullptr);
	empty.Add(4, 0.0f);
	EXPECT_EQ(empty.GetElement(&rng), nullptr) << "no positive weight";
	EXPECT_EQ(empty.GetElement(nullptr), nullptr) << "the standard library's draw";
}

TEST(ScrollRegions, BoardsBecomeRegionsWithOneDrawAndTheirMusic)
{
	ProcGenDetails plan;
	plan.music[PlanMusic_Shop] = "ShopTune";
	plan.music[PlanMusic_Challenge] = "ChallengeTune";
	static const NHashedString bgMusic("BGMusic");
	static const NHashedString name("Name");
	const struct
	{
		RoomIntent intent;
		const char* music; // null: no child
	} cases[] = {
	    {RoomIntent_Challenge, "ChallengeTune"},
	    {RoomIntent_Inn, "ShopTune"},
	    {RoomIntent_Shop, "ShopTune"},
	    {RoomIntent_Outpost, "ShopTune"},
	    {RoomIntent_OutpostSeeker, "ShopTune"},
	    {RoomIntent_Treasure, "ShopTune"},
	    {RoomIntent_Ordinary, nullptr},
	    {RoomIntent_Miniboss, nullptr},
	    {RoomIntent_Boss, nullptr},
	    {RoomIntent_StartOrEnd, nullptr},
	    {RoomIntent_SideWaiting, nullptr},
	};
	for (const auto& c : cases)
	{
		GenBoard board = Board(-2, 3, 1, 5, c.intent);
		board.phase = 2;
		NMersenne rng(99);
		// A twin stream with the same seed: its first output must be the region's seed, and both
		// must then stand at the same position.
		NMersenne expected(99);
		const ScrollRegion region = board.ToScrollRegion(&rng, plan);
		EXPECT_EQ(region.seed, expected.Extract()) << c.intent;
		EXPECT_TRUE(layouttest::SameStreamPosition(expected, rng)) << "exactly one output, intent " << c.intent;
		EXPECT_EQ(region.x0, -2);
		EXPECT_EQ(region.y0, 3);
		EXPECT_EQ(region.x1, 1);
		EXPECT_EQ(region.y1, 5);
		EXPECT_EQ(region.kind, c.intent);
		EXPECT_EQ(region.phase, 2);
		EXPECT_EQ(region.hasClearColor, 0);
		EXPECT_EQ(region.clearColor, NColor8(0, 0, 0, 255));
		EXPECT_EQ(region.regionFlag, 0);
		EXPECT_FLOAT_EQ(region.reviveTime, 12.0f);
		EXPECT_TRUE(region.metadataText.IsEmpty());
		if (c.music == nullptr)
		{
			EXPECT_EQ(region.metadata.Children.Count, 0u) << c.intent;
			continue;
		}
		// An ASSERT, because the next line reads the first child and must not run on an empty
		// list.
		ASSERT_EQ(region.metadata.Children.Count, 1u) << c.intent;
		EXPECT_EQ(region.metadata.Children.Data[0].Name, bgMusic);
		EXPECT_TRUE(region.metadata.GetChildByName(bgMusic).GetKeyValue(name) == c.music) << c.intent;
	}
}

TEST(ScrollRegions, IndexLookupEdgesOverlapsAndCopies)
{
	NUtilVector<ScrollRegion> regions;
	int index = -1;
	EXPECT_FALSE(TavrinProcGen::GetScrollRegionIndex(regions, NPoint(0, 0), index));
	EXPECT_EQ(index, -1) << "no regions: the preset stays";
	// a covers columns 0 to 3 and b columns 2 to 5, both in rows 0 and 1. Columns 2 and 3 are in
	// both, and there the lower index wins.
	ScrollRegion a;
	a.x0 = 0;
	a.y0 = 0;
	a.x1 = 4;
	a.y1 = 2;
	ScrollRegion b = a;
	b.x0 = 2;
	b.x1 = 6;
	regions.push(a);
	regions.push(b);
	const struct
	{
		NPoint position;
		bool found;
		int index;
	} cases[] = {
	    {NPoint(0, 0), true, 0},   {NPoint(3, 1), true, 0},   {NPoint(4, 1), true, 1} /* x1 of a */,
	    {NPoint(6, 0), false, -1}, {NPoint(2, 2), false, -1}, {NPoint(-1, 0), false, -1},
	};
	for (const auto& c : cases)
	{
		// Reset for every case, so that a miss shows the preset -1 and not the index of an earlier
		// hit.
		int found = -1;
		EXPECT_EQ(TavrinProcGen::GetScrollRegionIndex(regions, c.position, found), c.found)
		    << c.position.x << ", " << c.position.y;
		EXPECT_EQ(found, c.index) << c.position.x << ", " << c.position.y;
	}

	// A copied region changes on its own.
	a.metadataText = "<Crumble/>";
	a.metadata.GetChildForOutput(NHashedString("Crumble"));
	a.paletteSlots[59] = 3;
	ScrollRegion copy = a;
	copy.metadata.GetChildForOutput(NHashedString("BGMusic"));
	// Crumble came over with the copy, so this changes a nested child. If the two regions shared
	// their children, Revive would turn up in a as well.
	copy.metadata.GetChildForOutput(NHashedString("Crumble")).SetKeyValue(NHashedString("Revive"), 2.0f);
	copy.paletteSlots[59] = 4;
	copy.paletteSlots[61] = 1;
	copy.metadataText = "<BGMusic/>";
	EXPECT_EQ(a.metadata.Children.Count, 1u);
	EXPECT_TRUE(a.metadata.GetChildByName(NHashedString("Crumble")).GetKeyValue(NHashedString("Revive")).IsEmpty());
	EXPECT_EQ(a.paletteSlots[59], 3);
	// Slot 61 was written only in the copy. Asking with exists, not by index, avoids any chance of
	// the question itself adding the slot.
	EXPECT_FALSE(a.paletteSlots.exists(61));
	EXPECT_TRUE(a.metadataText == "<Crumble/>");
}

} // namespace
