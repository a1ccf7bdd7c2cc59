// The tile collision: the lines each cell gives, their expansion for boxes and the overlap test (the
// verdicts on the hits of game actors and the player are the player's tests, TileVerdictTest.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TileRoomSupport.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"
#include "physics/NSurfaceOverrideComponent.h"
#include "world/TavrinPhysMats.h"

namespace
{
using namespace tiletest;

// A line as the tests name it: its ends and surface.
struct Line
{
	// Start and End are ordered: a line's facing follows from its direction, so the same segment
	// written backwards is a different line and fails the comparison.
	NVec3 Start;
	NVec3 End;
	NHashedString Surface;
};

// The text leaves out z, so a line that is wrong only in z prints the same as the wanted one.
std::string Describe(const NExpandedCollision& line)
{
	const NVec3& a = line.Shape.Line.Start;
	const NVec3& b = line.Shape.Line.End;
	return "(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ") to (" + std::to_string(b.x) + ", " +
	       std::to_string(b.y) + ")";
}

// The facing of a line: (dy, -dx) of its unit direction.
NVec3 Facing(const NExpandedCollision& line)
{
	// y grows downward, so a line running right, d = (1, 0), gives (0, -1), which is up, and one
	// running down, d = (0, 1), gives (1, 0), which is right.
	const NVec3 d = Normalize(line.Shape.Line.End - line.Shape.Line.Start);
	return NVec3(d.y, -d.x, 0.0f);
}

// Lines are compared by index, so the order in which a cell gives them is tested too. The ASSERT
// leaves only this function when the counts differ; the calling test carries on.
void ExpectLines(const std::vector<NExpandedCollision>& got, const std::vector<Line>& want, const char* what)
{
	ASSERT_EQ(got.size(), want.size()) << what;
	for (size_t i = 0; i < want.size(); ++i)
	{
		EXPECT_EQ(got[i].Type, NExpandedCollision::Type_Line) << what << ", line " << i;
		EXPECT_EQ(got[i].Shape.Line.Start, want[i].Start) << what << ", line " << i << ": " << Describe(got[i]);
		EXPECT_EQ(got[i].Shape.Line.End, want[i].End) << what << ", line " << i << ": " << Describe(got[i]);
		EXPECT_EQ(got[i].Surface, want[i].Surface) << what << ", line " << i;
	}
}

// Keeps the input's order, so index 0 of the result is the first line of that surface.
std::vector<NExpandedCollision> WithSurface(const std::vector<NExpandedCollision>& lines, const NHashedString& surface)
{
	std::vector<NExpandedCollision> kept;
	for (const NExpandedCollision& line : lines)
	{
		if (line.Surface == surface)
			kept.push_back(line);
	}
	return kept;
}

using TileLinesTest = TileRoomTest;

TEST_F(TileLinesTest, ASolidCellHasItsFourSidesFacingOut)
{
	SetType(2, 3, TT_Solid);
	const std::vector<NExpandedCollision> lines = LinesOf(2, 3);
	// Cells are 8 pixels wide and high: column 2 spans x 16 to 24 and row 3 spans y 24 to 32. The
	// lines come as top, bottom, left, right.
	ExpectLines(lines,
	            {{NVec3(16, 24, 0), NVec3(24, 24, 0), PM_XTT_Solid},
	             {NVec3(24, 32, 0), NVec3(16, 32, 0), PM_XTT_Solid},
	             {NVec3(16, 32, 0), NVec3(16, 24, 0), PM_XTT_Solid},
	             {NVec3(24, 24, 0), NVec3(24, 32, 0), PM_XTT_Solid}},
	            "a lone solid cell");
	// ExpectLines cannot end this test, so the count is asserted here again before lines[0] to
	// lines[3] are read.
	ASSERT_EQ(lines.size(), 4u);
	EXPECT_EQ(Facing(lines[0]), NVec3(0, -1, 0)) << "the top faces up";
	EXPECT_EQ(Facing(lines[1]), NVec3(0, 1, 0)) << "the bottom faces down";
	EXPECT_EQ(Facing(lines[2]), NVec3(-1, 0, 0)) << "the left side faces left";
	EXPECT_EQ(Facing(lines[3]), NVec3(1, 0, 0)) << "the right side faces right";
	for (const NExpandedCollision& line : lines)
		EXPECT_FALSE(line.bHasFriction) << "only ice overrides the friction";

	// The block covers columns and rows 9 to 11, which puts cell (10, 10) in its middle with solid
	// cells all around.
	Paint(9, {"###", "###", "###"}, 9);
	EXPECT_TRUE(LinesOf(10, 10).empty()) << "a solid cell among solid neighbours has no lines";
}

TEST_F(TileLinesTest, LedgesAndLaddersBlockFromAboveOnly)
{
	SetType(5, 5, TT_Ledge);
	ExpectLines(LinesOf(5, 5), {{NVec3(40, 40, 0), NVec3(48, 40, 0), PM_XTT_Ledge}}, "a ledge in the air");

	// The ladder fills column 20, rows 10 to 12. Only the cell without a ladder above it gives a
	// line, at y 10 * 8 = 80.
	Paint(10, {"H", "H", "H"}, 20);
	ExpectLines(LinesOf(20, 10), {{NVec3(160, 80, 0), NVec3(168, 80, 0), PM_XTT_Ladder}},
	            "the top of a free-standing ladder");
	EXPECT_TRUE(LinesOf(20, 11).empty()) << "the ladder's middle";
	EXPECT_TRUE(LinesOf(20, 12).empty()) << "the ladder's foot";
}

TEST_F(TileLinesTest, WaterMeetsAirTwoPixelsUnderItsSurface)
{
	// Row 5 starts at y 40, so the surface lies at 42. The filter limits the count to water lines;
	// lines of another surface would not fail it.
	SetType(7, 5, TT_Water);
	const std::vector<NExpandedCollision> water = WithSurface(LinesOf(7, 5), PM_XTT_Water);
	ASSERT_EQ(water.size(), 4u) << "a lone water cell: four water lines";
	EXPECT_EQ(water[0].Shape.Line.Start, NVec3(56, 42, 0)) << "the surface, 2 pixels down";
	EXPECT_EQ(water[0].Shape.Line.End, NVec3(64, 42, 0));
	EXPECT_EQ(Facing(water[0]), NVec3(0, -1, 0)) << "the water line faces up";

	// The exit line belongs to the air cell, whose own y range is 32 to 40, although it lies at y
	// 42 inside the water cell below. It has the water line's ends swapped, which turns its facing
	// round.
	const std::vector<NExpandedCollision> above = LinesOf(7, 4);
	ExpectLines(above, {{NVec3(64, 42, 0), NVec3(56, 42, 0), PM_XTT_Water_Exit}}, "the empty cell above the water");
	EXPECT_EQ(Facing(above[0]), NVec3(0, 1, 0)) << "the water-exit line faces down";
}

TEST_F(TileLinesTest, IceOverridesTheGroundFriction)
{
	SetType(3, 3, TT_Ice);
	const std::vector<NExpandedCollision> lines = LinesOf(3, 3);
	ASSERT_EQ(lines.size(), 4u);
	for (const NExpandedCollision& line : lines)
	{
		// Friction is carried by each line, with bHasFriction saying that the value counts; the
		// solid cell's lines leave the flag off.
		EXPECT_EQ(line.Surface, PM_XTT_Ice);
		EXPECT_TRUE(line.bHasFriction);
		EXPECT_FLOAT_EQ(line.Friction, 1.5f);
	}
}

TEST_F(TileLinesTest, KillAndDeadlyLinesSitInsideTheirCell)
{
	// The cell spans x 16 to 24 and y 16 to 24. Its lines are moved 2 pixels inward, to y 18 and
	// 22, but keep the full cell width.
	SetType(2, 2, TT_VKill);
	ExpectLines(
	    LinesOf(2, 2),
	    {{NVec3(16, 18, 0), NVec3(24, 18, 0), PM_XTT_VKill}, {NVec3(24, 22, 0), NVec3(16, 22, 0), PM_XTT_VKill}},
	    "a vertical-kill cell: top and bottom only");
	SetType(6, 2, TT_HKill);
	ExpectLines(
	    LinesOf(6, 2),
	    {{NVec3(50, 24, 0), NVec3(50, 16, 0), PM_XTT_HKill}, {NVec3(54, 16, 0), NVec3(54, 24, 0), PM_XTT_HKill}},
	    "a horizontal-kill cell: its sides only");
	// A deadly cell joins both patterns, rows first and then sides. Each line still runs the whole
	// 8 pixels, so the lines cross near the corners instead of meeting at their ends.
	SetType(10, 2, TT_Deadly);
	ExpectLines(LinesOf(10, 2),
	            {{NVec3(80, 18, 0), NVec3(88, 18, 0), PM_XTT_Deadly},
	             {NVec3(88, 22, 0), NVec3(80, 22, 0), PM_XTT_Deadly},
	             {NVec3(82, 24, 0), NVec3(82, 16, 0), PM_XTT_Deadly},
	             {NVec3(86, 16, 0), NVec3(86, 24, 0), PM_XTT_Deadly}},
	            "a deadly cell");
}

TEST_F(TileLinesTest, PlatformEndsCarryHintEdgesAndLadderShaftsAWalkableTop)
{
	// The solid cell spans x 32 to 40 with its top at y 80. The hints come from the empty cells
	// diagonally above it, and each lies on the side of that cell nearest the platform and faces
	// towards it.
	SetType(4, 10, TT_Solid);
	ExpectLines(LinesOf(5, 9), {{NVec3(40, 80, 0), NVec3(40, 72, 0), PM_XTT_HintEdge}},
	            "above and right of a platform's end: a hint up the left side");
	EXPECT_EQ(Facing(LinesOf(5, 9)[0]), NVec3(-1, 0, 0));
	ExpectLines(LinesOf(3, 9), {{NVec3(32, 72, 0), NVec3(32, 80, 0), PM_XTT_HintEdge}},
	            "above and left of it: a hint down the right side");

	// A ladder shaft beside a ledge: a walkable line across the shaft level with the ledge's top.
	Paint(14, {".H", "=H", ".H"}, 15);
	// With ladder above and below, this cell would give no line, like the middle of a
	// free-standing ladder. The ledge in column 15 adds one at the top of row 15, y 15 * 8 = 120.
	ExpectLines(LinesOf(16, 15), {{NVec3(128, 120, 0), NVec3(136, 120, 0), PM_XTT_Ladder}},
	            "the shaft cell beside the ledge");
}

TEST_F(TileLinesTest, CacheKeysHoldTheRowHighAndTheColumnLow)
{
	// The column fills the low 16 bits only, so -1 becomes 0xFFFF and must not spill its sign into
	// the row. Row -1 in the high half gives -65536, and (3, 2) gives 2 * 65536 + 3 = 0x20003.
	EXPECT_EQ(CollisionDynamic::CacheKey(-1, 0), 65535);
	EXPECT_EQ(CollisionDynamic::CacheKey(0, -1), -65536);
	EXPECT_EQ(CollisionDynamic::CacheKey(3, 2), 0x20003);
	EXPECT_EQ(CollisionDynamic::CacheKey(-1, -1), -1);
}

TEST_F(TileLinesTest, ACellsLinesAreMadeOnceAndKeptUntilTheNextInstance)
{
	SetType(2, 3, TT_Solid);
	ASSERT_EQ(LinesOf(2, 3).size(), 4u);
	// Changing a tile does not touch lines already made for its cell. A test therefore has to set
	// its tiles before it first asks for that cell's lines, or reset Dynamic as below.
	SetType(2, 3, TT_None);
	EXPECT_EQ(LinesOf(2, 3).size(), 4u) << "the cached lines stay until the world entity makes a new instance";
	Dynamic.reset();
	EXPECT_TRUE(LinesOf(2, 3).empty()) << "a new instance reads the tiles again";
}

TEST_F(TileLinesTest, BoxMoversGetLinesPushedOutByTheirHalfExtents)
{
	Paint(5, {"~~~", "~~~"}, 6);
	// The half extents are 3 across and 4 down. box is a raw pointer obtained through the mover's
	// collision component, so the mover is kept for the whole test.
	std::unique_ptr<NEntity> mover = physicstest::MoverBox(NVec3(60, 30, 0), NVec3(3, 4, 1));
	NCollisionInterface* box = physicstest::Collision(mover)->GetActivePrimitive();

	// The bare surface runs from x 56 to 64 at y 42. Growing the lines by the half extents lets
	// the box be treated as its centre point: a centre at y 38 has its bottom at 38 + 4 = 42.
	const std::vector<NExpandedCollision> water = WithSurface(LinesOf(7, 5, box), PM_XTT_Water);
	ASSERT_EQ(water.size(), 1u) << "the middle cell of a pool has only its surface";
	EXPECT_EQ(water[0].Shape.Line.Start, NVec3(53, 38, 0)) << "out by 4 upward, grown by 3 at each end";
	EXPECT_EQ(water[0].Shape.Line.End, NVec3(67, 38, 0));
	const std::vector<NExpandedCollision> exit = LinesOf(7, 4, box);
	ASSERT_EQ(exit.size(), 1u);
	EXPECT_EQ(exit[0].Surface, PM_XTT_Water_Exit);
	EXPECT_EQ(exit[0].Shape.Line.Start, NVec3(67, 38, 0))
	    << "a water-exit line moves against its facing: both are met where the box's bottom crosses y 42";
	EXPECT_EQ(exit[0].Shape.Line.End, NVec3(53, 38, 0));

	// The cell spans 160 to 168 both ways. Its right side moves to x 168 + 3 = 171 and grows to y
	// 160 - 4 = 156 and 168 + 4 = 172.
	SetType(20, 20, TT_Solid);
	const std::vector<NExpandedCollision> solid = LinesOf(20, 20, box);
	ASSERT_EQ(solid.size(), 4u);
	EXPECT_EQ(solid[3].Shape.Line.Start, NVec3(171, 156, 0)) << "the right side moved right by 3, grown by 4";
	EXPECT_EQ(solid[3].Shape.Line.End, NVec3(171, 172, 0));
}

TEST_F(TileLinesTest, GatheringCoversTheBoxWidenedByACellAndSkipsReportedWater)
{
	const char* pool = "################################";
	Paint(5, {pool, pool, pool, pool});
	// Turns the painted cells into water across columns 0 to 31 and rows 5 to 8, so the columns
	// gathered below have water on both sides and give no side lines.
	for (int column = 0; column < 32; ++column)
		for (int row = 5; row < 9; ++row)
			SetType(column, row, TT_Water);
	SetType(5, 1, TT_Solid);
	CollisionDynamic& tiles = Tiles();
	NAABB box;
	// The box touches column 5 and rows 4 and 5. Widened by a cell it covers columns 4 to 6 and
	// rows 3 to 6, which includes the surface in row 5 and the air in row 4 but not the solid cell
	// in row 1.
	box.Min = NVec3(41, 35, 0);
	box.Max = NVec3(47, 47, 0);
	NUtilVector<NCollisionResult> earlier;
	NUtilVector<NExpandedCollision> out;
	ASSERT_TRUE(tiles.GatherExpandedGeometry(earlier, out, nullptr, nullptr, box));
	std::vector<NExpandedCollision> lines(out.Data, out.Data + out.Count);
	EXPECT_EQ(WithSurface(lines, PM_XTT_Water).size(), 3u) << "columns 4 to 6 of the pool's surface";
	EXPECT_EQ(WithSurface(lines, PM_XTT_Water_Exit).size(), 3u) << "and the air cells above them";
	EXPECT_EQ(WithSurface(lines, PM_XTT_Solid).size(), 0u) << "row 1 is two cells above the box";
	// The box now starts in row 2 (y 16 to 24), so the added cell reaches row 1.
	box.Min.y = 16.0f;
	out.setSize(0);
	ASSERT_TRUE(tiles.GatherExpandedGeometry(earlier, out, nullptr, nullptr, box));
	lines.assign(out.Data, out.Data + out.Count);
	EXPECT_EQ(WithSurface(lines, PM_XTT_Solid).size(), 4u) << "row 1 within one cell of the box";

	// One water line and one solid line reported earlier by this object: only the water line goes.
	NCollisionResult water;
	// A reported line is recognised by the primitive that reported it as well as by the line
	// itself, so both are filled in here.
	water.HitPrimitive = tiles.GetHandle();
	water.Feature = WithSurface(lines, PM_XTT_Water)[0];
	NCollisionResult solid;
	solid.HitPrimitive = tiles.GetHandle();
	solid.Feature = WithSurface(lines, PM_XTT_Solid)[0];
	// The water result goes in first because the last part of the test changes its primitive
	// through earlier.Data[0].
	earlier.push(water);
	earlier.push(solid);
	out.setSize(0);
	ASSERT_TRUE(tiles.GatherExpandedGeometry(earlier, out, nullptr, nullptr, box));
	std::vector<NExpandedCollision> again(out.Data, out.Data + out.Count);
	EXPECT_EQ(again.size(), lines.size() - 1) << "the reported water line is left out";
	EXPECT_EQ(WithSurface(again, PM_XTT_Water).size(), 2u);
	EXPECT_EQ(WithSurface(again, PM_XTT_Solid).size(), 4u) << "a solid line is gathered again";

	// The same water line reported by another primitive is not this object's to leave out.
	earlier.Data[0].HitPrimitive = NHandle();
	out.setSize(0);
	ASSERT_TRUE(tiles.GatherExpandedGeometry(earlier, out, nullptr, nullptr, box));
	EXPECT_EQ(out.Count, lines.size());
	out.free();
	earlier.free();
}

// Overlaps of boxes with the lines of water.
using TileOverlapTest = TileRoomTest;

TEST_F(TileOverlapTest, OverlapsGiveTheShareOfTheBoxBehindEachLine)
{
	// A wide pool from row 10 down; its surface lines lie at y 82 (water up, water exit down).
	Paint(10, {"~~~~~~~~~~~~", "~~~~~~~~~~~~"}, 2);
	std::unique_ptr<NEntity> probe = physicstest::MoverBox(NVec3(), NVec3(3, 4, 1));
	NSpatialComponent* spatial = probe->GetComponent<NSpatialComponent>();
	NCollisionInterface* box = BoxOf(probe);
	// Box from y 79 to 87 inside column 6: 5 of its 8 pixels below the surface.
	spatial->Game_Curr.Position = NVec3(52, 83, 0);
	NUtilVector<NCollisionResult> results;
	ASSERT_TRUE(Tiles().Intersects(box, NVec3(52, 83, 0), box, results));
	std::vector<NCollisionResult> found(results.Data, results.Data + results.Count);
	ASSERT_EQ(found.size(), 2u) << "the surface's water line and the water-exit line above it";
	// The order of the two results is not relied on. The references point into the copy in found,
	// so they stay valid when results is emptied further down.
	const NCollisionResult& water = found[0].Feature.Surface == PM_XTT_Water ? found[0] : found[1];
	const NCollisionResult& exit = found[0].Feature.Surface == PM_XTT_Water ? found[1] : found[0];
	EXPECT_EQ(water.Feature.Surface, PM_XTT_Water);
	EXPECT_EQ(exit.Feature.Surface, PM_XTT_Water_Exit);
	// The box's bottom is at 87 and the surface at 82: 87 - 82 = 5 of 8 pixels lie below it and 82
	// - 79 = 3 above.
	EXPECT_FLOAT_EQ(water.Fraction, 5.0f / 8.0f) << "the share below the water line";
	EXPECT_FLOAT_EQ(exit.Fraction, 3.0f / 8.0f) << "the complementary share";
	EXPECT_EQ(water.HitPrimitive.Get(), &Tiles());
	// An overlap is not a hit along a path, so it carries an infinite time and a zero position.
	EXPECT_EQ(water.Time, std::numeric_limits<float>::infinity());
	EXPECT_EQ(water.Position, NVec3());

	// A reported water line is not met again by the same query's earlier results.
	NUtilVector<NCollisionResult> again;
	// The result list is input as well as output: what it already holds is left out of the search,
	// and new overlaps are appended.
	again.push(water);
	ASSERT_TRUE(Tiles().Intersects(box, NVec3(52, 83, 0), box, again));
	EXPECT_EQ(again.Count, 2u) << "only the water-exit line is added to the earlier water result";

	NCollisionSphere sphere(EEnforcement_None);
	sphere.Radius = 4.0f;
	results.setSize(0);
	EXPECT_FALSE(Tiles().Intersects(&sphere, NVec3(52, 83, 0), &sphere, results)) << "only boxes overlap lines";
	EXPECT_FALSE(Tiles().Intersects(nullptr, NVec3(52, 83, 0), nullptr, results));
	EXPECT_EQ(results.Count, 0u);
	EXPECT_FALSE(Tiles().Intersects(box, NVec3(200, 20, 0), box, results)) << "dry air";
	results.free();
	again.free();
}

TEST_F(TileOverlapTest, AFlatBoxOnALineGetsNoShareBehindIt)
{
	Paint(10, {"~~~~~~~~~~~~", "~~~~~~~~~~~~"}, 2);
	std::unique_ptr<NEntity> flat = physicstest::MoverBox(NVec3(), NVec3(3, 0, 1));
	NCollisionInterface* box = BoxOf(flat);
	NUtilVector<NCollisionResult> results;
	// The box has no height and lies exactly on the surface. Touching still counts as an overlap
	// with both lines, but the share would be 0 divided by 0 and has to come out as 0.
	ASSERT_TRUE(Tiles().Intersects(box, NVec3(52, 82, 0), box, results));
	ASSERT_EQ(results.Count, 2u);
	for (uint32_t i = 0; i < results.Count; ++i)
	{
		EXPECT_FALSE(std::isnan(results.Data[i].Fraction)) << "no 0/0 for a box without height";
		EXPECT_EQ(results.Data[i].Fraction, 0.0f);
	}
	results.free();
}

TEST_F(TileOverlapTest, OverlapsPassTheSurfaceThroughTheMoversOverride)
{
	Paint(10, {"~~~~~~~~~~~~", "~~~~~~~~~~~~"}, 2);
	std::unique_ptr<NEntity> probe = physicstest::MoverBox(NVec3(), NVec3(3, 4, 1));
	// The override maps only the water surface, so the exit line, found under another name, keeps
	// its own.
	probe->AddComponent<NSurfaceOverrideComponent>()->SurfaceOverrides[PM_XTT_Water] = NHashedString("Slime");
	NCollisionInterface* box = BoxOf(probe);
	NUtilVector<NCollisionResult> results;
	ASSERT_TRUE(Tiles().Intersects(box, NVec3(52, 83, 0), box, results));
	ASSERT_EQ(results.Count, 2u);
	int slime = 0;
	for (uint32_t i = 0; i < results.Count; ++i)
		slime += results.Data[i].Feature.Surface == NHashedString("Slime") ? 1 : 0;
	EXPECT_EQ(slime, 1) << "the water line's surface rewritten, the water exit's kept";
	results.free();
}
} // namespace
