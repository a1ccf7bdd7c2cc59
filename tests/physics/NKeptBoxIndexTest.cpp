/*
 * Compares the slots NKeptBoxIndex reports near an area with those found by testing each box in
 * turn. The index is used in a fixed order throughout: Reset to a slot count, Add or Move boxes,
 * Settle, then Near. Two tests pair hand-picked odd boxes with hand-picked areas, one mainly along
 * x and one along y; the other two run seeded random moves. Both sides of a comparison must agree
 * in slot order as well as content, so a duplicate or an unsorted answer fails too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "physics/NKeptBoxIndex.h"

namespace
{

NAABB Box(float minX, float minY, float maxX, float maxY)
{
	// The corners are stored as given, never swapped, so tests can build inverted, infinite or NaN
	// boxes. Every box is flat at z = 0, so z never separates two of them.
	NAABB box;
	box.Min = NVec3(minX, minY, 0.0f);
	box.Max = NVec3(maxX, maxY, 0.0f);
	return box;
}

// Every slot with a box not apart from area, ascending: what a look at every box answers.
std::vector<uint32_t> EveryBoxNear(const std::vector<NAABB>& boxes, const std::vector<bool>& present, const NAABB& area)
{
	std::vector<uint32_t> out;
	for (uint32_t i = 0; i < boxes.size(); ++i)
	{
		// The expected answer rests on the index's own Apart, so these tests check which boxes the
		// index finds, not whether Apart itself is right about touching edges or NaN.
		if (present[i] && !NKeptBoxIndex::Apart(boxes[i], area))
			out.push_back(i);
	}
	return out;
}

// Every box in its slot, sorted.
void SettleEvery(NKeptBoxIndex& index, const std::vector<NAABB>& boxes)
{
	index.Reset(static_cast<uint32_t>(boxes.size()));
	for (uint32_t i = 0; i < boxes.size(); ++i)
		index.Add(i, boxes[i]);
	index.Settle();
}

std::vector<uint32_t> IndexNear(const NKeptBoxIndex& index, const NAABB& area, bool& answered)
{
	NUtilVector<uint32_t> near;
	answered = index.Near(area, near);
	// The slots are copied out before free() releases the buffer, and in the order Near gave them,
	// because the callers compare order as well.
	std::vector<uint32_t> out(near.Data, near.Data + near.Count);
	near.free();
	return out;
}

const float Inf = std::numeric_limits<float>::infinity();
const float NaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(NKeptBoxIndexTest, OddBoxesAreFoundAsALookAtEveryBoxFindsThem)
{
	struct Case
	{
		const char* Name;
		NAABB Box;
	};
	const Case cases[] = {
	    {"an ordinary box", Box(10, 10, 14, 14)},
	    {"a box only touching the area's right edge", Box(20, 10, 24, 14)},
	    {"a box only touching the area's left edge", Box(-4, 10, 0, 14)},
	    {"a point", Box(5, 5, 5, 5)},
	    {"an inverted box", Box(12, 12, 8, 8)},
	    {"a box wider than the sorted ones", Box(-5000, 0, 5000, 20)},
	    {"a box reaching to infinity", Box(-Inf, 0, 3, 20)},
	    {"a box at infinity", Box(Inf, 0, Inf, 20)},
	    {"a box with no number for x", Box(NaN, 0, NaN, 20)},
	    {"a box with no number for y", Box(2, NaN, 6, NaN)},
	    {"a box far along x at a large coordinate", Box(1.0e7f, 0, 1.0e7f + 4, 4)},
	    {"a box just past the area at a large coordinate", Box(-1.0e7f, 0, -1.0e7f + 1000, 4)},
	};
	// These pair up with the cases above. At 1.0e7 neighbouring floats are 1 apart, so -1.0e7f +
	// 1000 is exact and the second area starts precisely on the right edge of the last box.
	const NAABB areas[] = {Box(0, 0, 20, 20),         Box(-1.0e7f + 1000, 0, -1.0e7f + 1001, 4),
	                       Box(1.0e7f, 2, 1.0e7f, 2), Box(-Inf, -Inf, Inf, Inf),
	                       Box(6, NaN, 8, NaN),       Box(30, 30, 10, 10)};
	for (const Case& c : cases)
	{
		// The odd box among ordinary ones, so the sorted ones are searched too.
		std::vector<NAABB> boxes;
		for (int i = 0; i < 12; ++i)
			boxes.push_back(Box(-30.0f + 7.0f * i, 3.0f, -26.0f + 7.0f * i, 9.0f));
		// The odd box takes slot 5 and the ordinary boxes after it shift up by one, so it is
		// neither first nor last among the 13 slots.
		boxes.insert(boxes.begin() + 5, c.Box);
		const std::vector<bool> present(boxes.size(), true);
		NKeptBoxIndex index;
		SettleEvery(index, boxes);
		for (const NAABB& area : areas)
		{
			bool answered = false;
			const std::vector<uint32_t> near = IndexNear(index, area, answered);
			ASSERT_TRUE(answered) << c.Name << ": an area with numbers for x is answered";
			// EXPECT rather than ASSERT lets the remaining areas and cases still report after a
			// mismatch.
			EXPECT_EQ(near, EveryBoxNear(boxes, present, area))
			    << c.Name << " against the area from x " << area.Min.x << " to " << area.Max.x;
		}
		bool answered = true;
		(void)IndexNear(index, Box(NaN, 0, 4, 4), answered);
		// Only x matters for this refusal: the area above with NaN for both y values must still be
		// answered.
		EXPECT_FALSE(answered) << c.Name << ": an area with no number for x leaves every box to be looked at";
	}
}

TEST(NKeptBoxIndexTest, MovedBoxesAreFoundWhereTheyAreNow)
{
	// Seeded rounds of moves, small and large, into and out of the wide boxes, against a look at every box.
	std::mt19937 random(1234);
	std::uniform_real_distribution<float> place(-600.0f, 600.0f);
	std::uniform_real_distribution<float> size(0.0f, 40.0f);
	std::uniform_real_distribution<float> nudge(-3.0f, 3.0f);
	const uint32_t count = 64;
	std::vector<NAABB> boxes(count);
	std::vector<bool> present(count);
	NKeptBoxIndex index;
	// Refills the index from the current boxes but leaves it unsettled, so a caller must Settle
	// before the next query.
	const auto rebuild = [&]()
	{
		index.Reset(count);
		for (uint32_t i = 0; i < count; ++i)
		{
			if (present[i])
				index.Add(i, boxes[i]);
		}
	};
	for (uint32_t i = 0; i < count; ++i)
	{
		const float x = place(random);
		const float y = place(random);
		boxes[i] = Box(x, y, x + size(random), y + size(random));
		// Slots 3, 10, 17 and so on up to 59 stay empty, which checks that slots without a box are
		// never reported.
		present[i] = i % 7 != 3;
	}
	rebuild();
	index.Settle();
	int rebuilds = 0;
	for (int round = 0; round < 200; ++round)
	{
		for (uint32_t i = 0; i < count; ++i)
		{
			if (!present[i] || random() % 4 != 0)
				continue;
			NAABB moved = boxes[i];
			switch (random() % 8)
			{
			case 0:
				// Across the room.
				moved.Min.x = place(random);
				moved.Max.x = moved.Min.x + size(random);
				break;
			// A box from x 100 to 120 becomes 100 to 3100; if this case comes up again, its width
			// of 3000 exceeds 1000 and it shrinks to 100 to 110.
			case 1:
				// Wider than the sorted boxes, or back.
				moved.Max.x = moved.Min.x + (moved.Max.x - moved.Min.x > 1000.0f ? 10.0f : 3000.0f);
				break;
			default:
			{
				const float dx = nudge(random);
				moved.Min.x += dx;
				moved.Max.x += dx;
				// Bottom and top are nudged separately, so a thin box can turn inside out: height
				// 2 with nudges of +3 and -3 gives -4.
				moved.Min.y += nudge(random);
				moved.Max.y += nudge(random);
			}
			}
			// Stored before Move is tried, because a refused move rebuilds the index from this
			// array and must pick up the new place.
			boxes[i] = moved;
			if (!index.Move(i, moved))
			{
				++rebuilds;
				rebuild();
			}
		}
		// One Settle covers all the moves of the round, including those made after a rebuild
		// partway through.
		index.Settle();
		for (int q = 0; q < 8; ++q)
		{
			const float x = place(random);
			const float y = place(random);
			const NAABB area = Box(x, y, x + 4.0f * size(random), y + size(random));
			bool answered = false;
			const std::vector<uint32_t> near = IndexNear(index, area, answered);
			ASSERT_TRUE(answered);
			ASSERT_EQ(near, EveryBoxNear(boxes, present, area)) << "round " << round << ", query " << q;
		}
	}
	// Without this check the test could pass without ever having taken the path where Move
	// refuses.
	EXPECT_GT(rebuilds, 0) << "some moves crossed into or out of the wide boxes";
	bool answered = false;
	NAABB area = Box(0, 0, 1, 1);
	EXPECT_EQ(IndexNear(index, area, answered).size(), EveryBoxNear(boxes, present, area).size());
	NKeptBoxIndex empty;
	EXPECT_FALSE(empty.Move(0, area)) << "a slot beyond the index has no box to move";
	// Slot 1 is now within range but was never added, so this refusal has a different cause from
	// the one above.
	empty.Reset(2);
	EXPECT_FALSE(empty.Move(1, area)) << "a slot that was given no box";
}

TEST(NKeptBoxIndexTest, BoxesOfEveryRowAreFoundAsALookAtEveryBoxFindsThem)
{
	// Bands are 16 high while no sorted box is taller: edges lie at multiples of 16.
	struct Case
	{
		const char* Name;
		NAABB Box;
	};
	// The second box starts in the band from 16 to 32 and ends in the one from 32 to 48, so an
	// area touching only its upper part starts in a different band from the box. The two tall
	// boxes are 1023 and 1200 high.
	const Case cases[] = {
	    {"a box whose bottom lies on a band's edge", Box(0, 32, 4, 36)},
	    {"a box reaching from below a band's edge into the next band", Box(0, 31.99f, 4, 47.99f)},
	    {"a box as tall as a sorted box may be", Box(0, -500, 4, 523)},
	    {"a box taller than the sorted ones", Box(0, -600, 4, 600)},
	    {"a box turned inside out in y", Box(0, 20, 4, 10)},
	    {"a box with its bottom at infinity", Box(0, Inf, 4, 10)},
	    {"a box with no number for its top", Box(0, 5, 4, NaN)},
	    {"a box far down at a large coordinate", Box(0, -1.0e7f, 4, -1.0e7f + 4)},
	    {"a box below the lowest band", Box(0, -1.0e30f, 4, -1.0e30f)},
	    {"a box above the highest band", Box(0, 3.0e38f, 4, 3.0e38f)},
	};
	// Several areas aim at one case: y 47 to 52 meets the box ending at 47.99, and the point at
	// -1.0e7f + 2 lies inside the box far down. Each area is still tried against every case.
	const struct
	{
		const char* Name;
		NAABB Area;
	} areas[] = {
	    {"a row of boxes", Box(-10, 40, 30, 44)},
	    {"a point on a band's edge", Box(2, 16, 2, 16)},
	    {"the top of a band", Box(-2, 47.99f, 6, 47.99f)},
	    {"the band above a box reaching up into it", Box(-2, 47, 6, 52)},
	    {"many bands", Box(-10, -300, 10, 300)},
	    {"an area upside down", Box(0, 40, 4, 20)},
	    {"an area reaching down to minus infinity", Box(0, -Inf, 4, 0)},
	    {"an area reaching up to infinity", Box(0, 1.0e38f, 4, Inf)},
	    {"an area with no number for y", Box(0, NaN, 4, NaN)},
	    {"an area with no number for its top", Box(0, 0, 4, NaN)},
	    {"an area at the large coordinate", Box(1, -1.0e7f + 2, 2, -1.0e7f + 2)},
	    {"an area below the lowest band", Box(-1, -2.0e30f, 1, -1.0e30f)},
	    {"an area above the highest band", Box(-1, 3.0e38f, 1, 3.0e38f)},
	};
	for (const Case& c : cases)
	{
		// The odd box among rows of ordinary ones 10 apart, a band and a half of rows sharing each x.
		std::vector<NAABB> boxes;
		// Gives 41 rows of three boxes, each 6 high, spanning y from -200 to 206.
		for (int row = -20; row <= 20; ++row)
		{
			for (int column = 0; column < 3; ++column)
				boxes.push_back(Box(-12.0f + 8.0f * column, 10.0f * row, -6.0f + 8.0f * column, 10.0f * row + 6.0f));
		}
		boxes.insert(boxes.begin() + 40, c.Box);
		const std::vector<bool> present(boxes.size(), true);
		NKeptBoxIndex index;
		SettleEvery(index, boxes);
		for (const auto& a : areas)
		{
			bool answered = false;
			const std::vector<uint32_t> near = IndexNear(index, a.Area, answered);
			ASSERT_TRUE(answered) << c.Name << " against " << a.Name;
			EXPECT_EQ(near, EveryBoxNear(boxes, present, a.Area)) << c.Name << " against " << a.Name;
		}
	}
}

// Unlike the earlier random test, this one has no rebuild path: the index must take every move in
// place, even as heights change greatly.
TEST(NKeptBoxIndexTest, BoxesMovedUpDownAndGrownAreFoundWhereTheyAreNow)
{
	// Seeded rounds of moves on both axes, with boxes growing taller than the bands and back, against a
	// look at every box.
	std::mt19937 random(4321);
	std::uniform_real_distribution<float> place(-400.0f, 400.0f);
	std::uniform_real_distribution<float> size(0.0f, 24.0f);
	std::uniform_real_distribution<float> nudge(-6.0f, 6.0f);
	const uint32_t count = 96;
	std::vector<NAABB> boxes(count);
	const std::vector<bool> present(count, true);
	NKeptBoxIndex index;
	index.Reset(count);
	for (uint32_t i = 0; i < count; ++i)
	{
		// Columns of boxes sharing their x, so rows are told apart by y alone.
		const float x = 40.0f * static_cast<float>(i % 8);
		const float y = place(random);
		boxes[i] = Box(x, y, x + size(random), y + size(random));
		index.Add(i, boxes[i]);
	}
	index.Settle();
	for (int round = 0; round < 200; ++round)
	{
		for (uint32_t i = 0; i < count; ++i)
		{
			if (random() % 4 != 0)
				continue;
			NAABB moved = boxes[i];
			switch (random() % 6)
			{
			case 0:
				// Up or down the room.
				moved.Min.y = place(random);
				moved.Max.y = moved.Min.y + size(random);
				break;
			// A box 10 high that draws size 12 grows to 24 + 120 = 144; the next time this case
			// picks it, it drops to 4.
			case 1:
				// Taller than the bands were, or back.
				moved.Max.y = moved.Min.y + (moved.Max.y - moved.Min.y > 24.0f ? 4.0f : 24.0f + 10.0f * size(random));
				break;
			default:
			{
				const float dy = nudge(random);
				moved.Min.y += dy;
				moved.Max.y += dy;
				moved.Min.x += nudge(random);
				// The width is drawn afresh below 24 and no other case touches x, so no box grows
				// wide enough for Move to refuse.
				moved.Max.x = moved.Min.x + size(random);
			}
			}
			boxes[i] = moved;
			ASSERT_TRUE(index.Move(i, moved)) << "no box here is wide enough to be kept apart";
		}
		index.Settle();
		for (int q = 0; q < 8; ++q)
		{
			// Scaling keeps the left edge of the query between -160 and 160, while y still covers
			// the full range the boxes are placed in.
			const float x = place(random) * 0.4f;
			const float y = place(random);
			const NAABB area = Box(x, y, x + size(random), y + 2.0f * size(random));
			bool answered = false;
			const std::vector<uint32_t> near = IndexNear(index, area, answered);
			ASSERT_TRUE(answered);
			// The same index carries on through all rounds, so the test stops at the first
			// mismatch instead of repeating it in later ones.
			ASSERT_EQ(near, EveryBoxNear(boxes, present, area)) << "round " << round << ", query " << q;
		}
	}
}
