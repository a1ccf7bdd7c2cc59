// The quarter-cell coordinates of level generation.
#include "procgen/TavrinProcGen.h"

#include <gtest/gtest.h>

namespace
{

// Packing gives 2 * room + half on each axis, and unpacking must round towards minus infinity:
// cell -5 is room -3 with half 1, where plain division would give room -2 and half -1.
TEST(TavrinProcGenQCoords, PackAndUnpackAreExactInverses)
{
	struct Case
	{
		NPoint room, half, cell;
	};
	const Case cases[] = {
	    {NPoint(0, 0), NPoint(0, 0), NPoint(0, 0)},     {NPoint(0, 0), NPoint(1, 1), NPoint(1, 1)},
	    {NPoint(3, -2), NPoint(1, 0), NPoint(7, -4)},   {NPoint(-1, -1), NPoint(1, 1), NPoint(-1, -1)},
	    {NPoint(-1, -3), NPoint(0, 1), NPoint(-2, -5)},
	};
	for (const Case& c : cases)
	{
		NPoint packed;
		PackQCoords(c.room, c.half, packed);
		EXPECT_EQ(packed, c.cell) << c.room.x << ", " << c.room.y;
		NPoint room, half;
		UnpackQCoords(c.cell, room, half);
		EXPECT_EQ(room, c.room) << c.cell.x << ", " << c.cell.y;
		EXPECT_EQ(half, c.half) << c.cell.x << ", " << c.cell.y;
	}
	// Both signs go through either axis; the half is checked apart, since a wrong split could
	// still pack back to the same cell.
	for (int x = -9; x <= 9; ++x)
	{
		NPoint room, half, again;
		UnpackQCoords(NPoint(x, -x), room, half);
		PackQCoords(room, half, again);
		EXPECT_EQ(again, NPoint(x, -x));
		EXPECT_TRUE(half.x == 0 || half.x == 1);
	}
}

} // namespace
