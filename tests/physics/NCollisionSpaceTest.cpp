/*
 * Drives the one shared collision space with sweeps, overlap queries and scopes that keep bounding
 * boxes between queries. A sweep fills a list with its contacts in order of time and ends it with
 * an entry for where the motion stopped; it returns true when nothing was met, while an overlap
 * query returns true when something was. Primitives enter the space's list when they are built and
 * leave it when destroyed, even from a callback in the middle of a sweep. The later tests run the
 * same queries with and without kept boxes and require identical answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "data/NStreamMgr.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"
#include "support/Bytes.h"
#include "support/TestSupport.h"

using physicstest::FakeFacingHost;
using physicstest::FixedController;
using physicstest::LinePrimitive;
using physicstest::PhysicsTest;

namespace
{

// All bits set, so no filter type is shut out.
const uint32_t AllTypes = 0xffffffffu;

// A box placed by its own controller.
struct PlacedBox
{
	explicit PlacedBox(const NVec3& position, const NVec3& extents) : Box(EEnforcement_None)
	{
		Place.Position = position;
		Box.HalfExtents = extents;
		Box.SetController(&Place);
	}
	// Declared before Box so that it is destroyed after it, since the box holds a pointer to it. A
	// copied PlacedBox would leave its box pointing at the other one's Place.
	FixedController Place;
	NCollisionBox Box;
};

// Follows the same order as PlacedBox: the controller is declared first and outlives the sphere
// that points to it.
struct PlacedSphere
{
	explicit PlacedSphere(const NVec3& position, float radius) : Sphere(EEnforcement_None)
	{
		Place.Position = position;
		Sphere.Radius = radius;
		Sphere.SetController(&Place);
	}
	FixedController Place;
	NCollisionSphere Sphere;
};

void ExpectVec(const NVec3& actual, const NVec3& expected, const std::string& what, float tolerance = 1e-4f)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
	EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
	EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " z";
}

// Returns true when the motion met nothing; a contact that merely pings already makes it false.
// Tests that reuse a list empty it first, so that counts and indices belong to the last sweep.
bool Sweep(NUtilVector<NCollisionResult>& results, NCollisionInterface* mover, const NVec3& from, const NVec3& to,
           uint32_t flags = 0)
{
	return NCollisionSpace::GetInstance()->Sweep(results, mover, from, to, flags, AllTypes);
}

} // namespace

TEST_F(PhysicsTest, ProjectionNormalizeAndTheThickSurface)
{
	// Projecting on a zero vector gives the input back, where the usual formula would divide by
	// zero. On (0, 0, 2) the dot product is 6 and the squared length 4, so the result is 2 * 6 / 4
	// = 3 along z.
	ExpectVec(Projection(NVec3(1, 2, 3), NVec3()), NVec3(1, 2, 3), "projection on zero");
	ExpectVec(Projection(NVec3(1, 2, 3), NVec3(0, 0, 2)), NVec3(0, 0, 3), "projection on z");
	ExpectVec(Normalize(NVec3()), NVec3(), "zero stays zero");
	float time = 0.5f;
	// The bare surface is crossed halfway, at 0.5. Stopping 0.015 earlier on a path of length 10
	// takes off 0.0015, which gives 0.4985.
	EXPECT_TRUE(ThickSurfaceTest(NVec3(0, 5, 0), NVec3(0, -5, 0), NVec3(), NVec3(0, 1, 0), 0.015f, time));
	EXPECT_NEAR(time, 0.4985f, 1e-6f);
}

TEST_F(PhysicsTest, APointAgainstALineStopsTheSkinWidthBeforeItFromOneSideOnly)
{
	// Runs along +x and has its normal towards -y, the right-hand side of that direction. The
	// order of the end points therefore decides which side stops a mover.
	const NExpandedCollision line = NExpandedCollision::MakeLine(NVec3(-1, 0, 0), NVec3(1, 0, 0));
	NCollisionResult hit;
	// False means a hit here, the same sense as the sweep of the whole space.
	ASSERT_FALSE(line.Sweep(hit, NVec3(0, -5, 0), NVec3(0, 5, 0), 0)) << "coming from the side the normal faces";
	ExpectVec(hit.Normal, NVec3(0, -1, 0), "normal");
	EXPECT_NEAR(hit.Position.y, -0.015f, 1e-5f);
	EXPECT_NEAR(hit.Time, 0.4985f, 1e-6f);
	NCollisionResult back;
	EXPECT_TRUE(line.Sweep(back, NVec3(0, 5, 0), NVec3(0, -5, 0), 0)) << "from behind it passes";

	struct Case
	{
		const char* What;
		NVec3 From;
		NVec3 To;
		bool Hits;
		float Time;
	};
	// A start 0.01 in front is already inside the 0.015 skin, so the time is held at 0 instead of
	// going negative. The ends belong to the line: x = 1 hits, x = 1.5 misses.
	const Case cases[] = {
	    {"parallel motion", NVec3(-3, -1, 0), NVec3(3, -1, 0), false, 0.0f},
	    {"starting 0.01 in front", NVec3(0, -0.01f, 0), NVec3(0, 1, 0), true, 0.0f},
	    {"crossing 0.5 beyond the end", NVec3(1.5f, -5, 0), NVec3(1.5f, 5, 0), false, 0.0f},
	    {"crossing exactly at the end", NVec3(1, -5, 0), NVec3(1, 5, 0), true, 0.4985f},
	};
	for (const Case& c : cases)
	{
		NCollisionResult result;
		EXPECT_EQ(!line.Sweep(result, c.From, c.To, 0), c.Hits) << c.What;
		if (c.Hits)
		{
			EXPECT_NEAR(result.Time, c.Time, 1e-5f) << c.What;
		}
	}
}

TEST_F(PhysicsTest, AnEmptySpaceLetsTheWholeMotionThrough)
{
	NCollisionBox mover(EEnforcement_None);
	NUtilVector<NCollisionResult> results;
	// The mover is itself in the space's list, yet it is not reported as a contact of its own
	// sweep.
	EXPECT_TRUE(Sweep(results, &mover, NVec3(), NVec3(10, 0, 0)));
	ASSERT_EQ(results.Count, 1u);
	ExpectVec(results.Data[0].Position, NVec3(10, 0, 0), "end");
	EXPECT_EQ(results.Data[0].HitPrimitive.Key, 0u);
	// The closing entry of an unobstructed sweep has key 0 and an infinite time, which tells it
	// apart from a contact.
	EXPECT_TRUE(std::isinf(results.Data[0].Time));
}

TEST_F(PhysicsTest, ShapesStopAtTheirSummedSizesPlusTheSkin)
{
	// Box movers against a box.
	PlacedBox wall(NVec3(), NVec3(2, 2, 2));
	physicstest::MakeBlocking(wall.Box);
	PlacedBox box(NVec3(-10, 0, 0), NVec3(1, 1, 1));
	// Stop ends the motion at the contact instead of sliding along the wall, so the last entry
	// holds the position of first touch.
	box.Box.SetCollisionResponseType(CollisionResponse_Stop);
	NUtilVector<NCollisionResult> results;
	EXPECT_FALSE(Sweep(results, &box.Box, NVec3(-10, 0, 0), NVec3(10, 0, 0)));
	ASSERT_EQ(results.Count, 2u);
	EXPECT_EQ(results.Data[0].HitPrimitive.Get(), &wall.Box);
	ExpectVec(results.Data[0].RawNormal, NVec3(-1, 0, 0), "box contact normal");
	// Half extents 2 and 1 plus the skin of 0.015 keep the centres 3.015 apart.
	EXPECT_NEAR(results.Data[1].Position.x, -3.015f, 1e-4f);

	// A sphere passes through the box: boxes offer nothing to spheres.
	PlacedSphere ball(NVec3(-10, 0, 0), 1.0f);
	results.setSize(0);
	EXPECT_TRUE(Sweep(results, &ball.Sphere, NVec3(-10, 0, 0), NVec3(10, 0, 0)));

	// Spheres against a sphere.
	PlacedSphere target(NVec3(20, 0, 0), 1.0f);
	physicstest::MakeBlocking(target.Sphere);
	ball.Sphere.SetCollisionResponseType(CollisionResponse_Stop);
	results.setSize(0);
	EXPECT_FALSE(Sweep(results, &ball.Sphere, NVec3(10, 0, 0), NVec3(30, 0, 0)));
	// The radii add up in the same way: 1 + 1 + 0.015 = 2.015 before the target at 20, so the ball
	// stops at 17.985.
	EXPECT_NEAR(results.Data[results.Count - 1].Position.x, 20.0f - 2.015f, 1e-4f);
}

TEST_F(PhysicsTest, ASphereStopsAboveAMeshFace)
{
	testsupport::TempDir dir;
	using testsupport::F32;
	using testsupport::U16;
	using testsupport::U32;
	// One stream, three vertices, three 2-byte indices, then usage 0 with 12 bytes per vertex.
	// Minor 0 means that no extra byte stands between the counts and the index size.
	std::string file = ".m3d" + testsupport::U8(2) + testsupport::U8(0) + U16(0) + U32(1) + U32(3) + U32(3) + U32(2) +
	                   U16(0) + U16(1) + U16(2) + U32(0) + U32(12);
	// The corners run counter-clockwise seen from +z, so the face normal points up towards the
	// ball; the reverse order would turn it away.
	for (float v : {-5.0f, -5.0f, 0.0f, 5.0f, -5.0f, 0.0f, 0.0f, 5.0f, 0.0f})
		file += F32(v);
	dir.Write("face.m3d", file);
	NStreamMgr::GetInstance()->AddSourceFolder(dir.Path().c_str());
	FixedController meshPlace;
	NCollisionTriMesh mesh(EEnforcement_None);
	mesh.SetController(&meshPlace);
	mesh.LoadM3D("face.m3d", 1.0f);
	physicstest::MakeBlocking(mesh);
	// The mesh holds its own vertices once loaded, so the sweeps below work without the stream
	// manager.
	NStreamMgr::DestroyInstance();

	PlacedSphere ball(NVec3(0, 0, 10), 1.0f);
	ball.Sphere.SetCollisionResponseType(CollisionResponse_Stop);
	NUtilVector<NCollisionResult> results;
	EXPECT_FALSE(Sweep(results, &ball.Sphere, NVec3(0, 0, 10), NVec3(0, 0, -10)));
	// The centre stays one radius plus the skin above the face: 1 + 0.015.
	ExpectVec(results.Data[results.Count - 1].Position, NVec3(0, 0, 1.015f), "stop above the face");
	ExpectVec(results.Data[0].Normal, NVec3(0, 0, 1), "face normal");

	// A point mover meets the bare triangle.
	FixedController pointPlace;
	NCollisionPoint point(EEnforcement_None);
	point.SetController(&pointPlace);
	point.SetCollisionResponseType(CollisionResponse_Stop);
	results.setSize(0);
	// At y = 0 the triangle reaches from x = -2.5 to 2.5, so a path at x = 1 goes through its
	// inside. With no radius to add, the point stops at the skin width alone.
	EXPECT_FALSE(Sweep(results, &point, NVec3(1, 0, 10), NVec3(1, 0, -10)));
	EXPECT_NEAR(results.Data[results.Count - 1].Position.z, 0.015f, 1e-4f);
}

TEST_F(PhysicsTest, TheFifthBlockingContactEndsTheSweep)
{
	// A concave arc of walls, clockwise so their normals face its centre; with both slide blends at
	// 1 the mover keeps its whole length along each wall and meets the next.
	NPhysicsGlobals::SlideAlphaHorizontal = 1.0f;
	NPhysicsGlobals::SlideAlphaVertical = 1.0f;
	std::vector<std::unique_ptr<LinePrimitive>> walls;
	const float step = 15.0f * 3.14159265f / 180.0f;
	for (int k = 0; k < 12; ++k)
	{
		// Wall k spans 15 degrees downwards from 7.5 - 15k, so wall 0 covers 7.5 to -7.5 degrees
		// and wall 1 covers -7.5 to -22.5.
		const float a0 = 7.5f * 3.14159265f / 180.0f - step * static_cast<float>(k);
		const float a1 = a0 - step;
		walls.emplace_back(new LinePrimitive(NVec3(10 * std::cos(a0), 10 * std::sin(a0), 0),
		                                     NVec3(10 * std::cos(a1), 10 * std::sin(a1), 0)));
		physicstest::MakeBlocking(*walls.back());
	}
	FixedController place;
	NCollisionPoint mover(EEnforcement_None);
	mover.SetController(&place);
	mover.SetDefaultCollisionResponseType(CollisionResponse_Redirect);
	NUtilVector<NCollisionResult> results;
	// The direction (100, -30) points at about -16.7 degrees, so wall 1 is met first and wall 0 is
	// missed. The slide then goes on clockwise to walls 2, 3, 4 and 5, which is why contact i is
	// compared with wall i + 1.
	EXPECT_FALSE(Sweep(results, &mover, NVec3(), NVec3(100, -30, 0)));
	ASSERT_EQ(results.Count, 6u) << "five contacts and the final entry";
	for (uint32_t i = 0; i < 5; ++i)
		EXPECT_EQ(results.Data[i].HitPrimitive.Get(), walls[i + 1].get()) << "contact " << i;
	ExpectVec(results.Data[5].Position, results.Data[4].Position, "the motion ends at the fifth contact");
}

TEST_F(PhysicsTest, PingsAreRecordedWithoutStoppingAndEqualTimesKeepListOrder)
{
	// Both boxes have the same place and size, so their contact times are equal and nothing but
	// their order in the list can separate them.
	PlacedBox first(NVec3(5, 0, 0), NVec3(1, 1, 1));
	PlacedBox second(NVec3(5, 0, 0), NVec3(1, 1, 1));
	physicstest::MakePingOnly(first.Box);
	physicstest::MakePingOnly(second.Box);
	PlacedBox mover(NVec3(), NVec3(1, 1, 1));
	NUtilVector<NCollisionResult> results;
	// Returns false although nothing blocks and the mover reaches its end: being pinged counts as
	// having met something.
	EXPECT_FALSE(Sweep(results, &mover.Box, NVec3(), NVec3(10, 0, 0)));
	ASSERT_EQ(results.Count, 3u);
	EXPECT_EQ(results.Data[0].HitPrimitive.Get(), &first.Box) << "equal times: the earlier in the list first";
	EXPECT_EQ(results.Data[1].HitPrimitive.Get(), &second.Box);
	ExpectVec(results.Data[2].Position, NVec3(10, 0, 0), "unobstructed end");

	// Filtered and switched-off primitives take no part.
	second.Box.SetCollisionFilterType(2);
	first.Box.SetCollision(false);
	results.setSize(0);
	// Calls the space directly because the helper passes all types. Mask 1 shuts out the second
	// box with filter type 2, and the first has its collision switched off.
	EXPECT_TRUE(NCollisionSpace::GetInstance()->Sweep(results, &mover.Box, NVec3(), NVec3(10, 0, 0), 0, 1));
}

TEST_F(PhysicsTest, ARiderIsNeverHitByItsPlatformsSweep)
{
	std::unique_ptr<NEntity> platform = physicstest::BlockerBox(NVec3(), NVec3(2, 1, 1));
	std::unique_ptr<NEntity> rider = physicstest::BlockerBox(NVec3(0, 5, 0), NVec3(1, 1, 1));
	platform->AddComponent<NBasingComponent>();
	NBasingComponent* riderBasing = rider->AddComponent<NBasingComponent>();
	NCollisionInterface* body = physicstest::Collision(platform)->GetActivePrimitive();
	ASSERT_NE(body, nullptr);
	NUtilVector<NCollisionResult> results;
	// Shows first that the rider is in the way, so that the clear sweep below can be put down to
	// riding.
	EXPECT_FALSE(Sweep(results, body, NVec3(), NVec3(0, 10, 0))) << "not riding: the platform hits it";
	riderBasing->TryBaseOn(platform->GetHandle());
	// Without this check a refused basing would make the next sweep fail for a reason that is hard
	// to see.
	ASSERT_EQ(riderBasing->Base, platform.get());
	results.setSize(0);
	EXPECT_TRUE(Sweep(results, body, NVec3(), NVec3(0, 10, 0))) << "riding: skipped";
}

TEST_F(PhysicsTest, IntersectsListsEveryOverlappingBox)
{
	PlacedBox left(NVec3(-0.5f, 0, 0), NVec3(1, 1, 1));
	PlacedBox right(NVec3(0.5f, 0, 0), NVec3(1, 1, 1));
	PlacedBox far(NVec3(50, 0, 0), NVec3(1, 1, 1));
	NCollisionBox mover(EEnforcement_None);
	mover.HalfExtents = NVec3(1, 1, 1);
	NUtilVector<NCollisionResult> results;
	// True means that something overlaps, the opposite sense of a sweep's result.
	EXPECT_TRUE(NCollisionSpace::GetInstance()->Intersects(results, &mover, NVec3(), 0, AllTypes));
	ASSERT_EQ(results.Count, 2u);
	EXPECT_EQ(results.Data[0].HitPrimitive.Get(), &left.Box);
	EXPECT_EQ(results.Data[1].HitPrimitive.Get(), &right.Box);
	ExpectVec(results.Data[0].Position, NVec3(), "position");

	NCollisionPoint point(EEnforcement_None);
	results.setSize(0);
	// The right box spans x from -0.5 to 1.5 and y from -1 to 1, so this is exactly its corner;
	// the left box ends at x = 0.5, which leaves one result.
	EXPECT_TRUE(NCollisionSpace::GetInstance()->Intersects(results, &point, NVec3(1.5f, 1, 0), 0, AllTypes))
	    << "a point exactly on an edge overlaps";
	EXPECT_EQ(results.Count, 1u);
}

TEST_F(PhysicsTest, APrimitiveAskingForRetestsCannotHoldTheSweepForever)
{
	LinePrimitive water(NVec3(-1, 0, 0), NVec3(1, 0, 0));
	physicstest::MakePingOnly(water);
	// The line asks to be tested again after each contact, so without a limit the sweep would find
	// it in pass after pass.
	water.bRetest = true;
	FixedController place;
	NCollisionPoint mover(EEnforcement_None);
	mover.SetController(&place);
	// Read once both primitives exist, because the limit depends on how many are listed when the
	// sweep runs.
	const uint32_t limit = NCollisionSpace::GetInstance()->Primitives.Count + NCollisionSpace::ExtraSweepPasses;
	NUtilVector<NCollisionResult> results;
	EXPECT_FALSE(Sweep(results, &mover, NVec3(0, -5, 0), NVec3(0, 5, 0)));
	EXPECT_EQ(results.Count, limit + 1) << "one contact per pass up to the limit, then the final entry";
	ExpectVec(results.Data[results.Count - 1].Position, NVec3(0, 5, 0), "the motion is not shortened");
}

namespace
{
// Kept in a global because a delegate entry is a plain function that receives nothing but the two
// primitives.
NCollisionInterface* gDoomed = nullptr;

bool PingAndDestroy(NCollisionInterface*, NCollisionInterface*)
{
	delete gDoomed;
	// Cleared so that being asked again in a later pass deletes a null pointer, which does
	// nothing, instead of the same object twice.
	gDoomed = nullptr;
	return true;
}

NCollisionInterface* gNestedMover = nullptr;
int gNestedSweeps = 0;

// Runs a second sweep while the outer one is still walking the list, and hands back the same yes
// whether it did so or not.
bool PingAndSweepAgain(NCollisionInterface*, NCollisionInterface*)
{
	if (gNestedMover == nullptr)
		return true;
	NCollisionInterface* nested = gNestedMover;
	// Taken out while the inner sweep runs: if that sweep asks this callback again, it answers at
	// once instead of recursing without end. It is put back afterwards so that later passes nest
	// again.
	gNestedMover = nullptr;
	NUtilVector<NCollisionResult> inner;
	(void)Sweep(inner, nested, NVec3(0, -40, 0), NVec3(0, 40, 0));
	// More than one entry means a contact besides the closing entry, so just the inner sweeps that
	// really found something are counted.
	gNestedSweeps += inner.Count > 1 ? 1 : 0;
	gNestedMover = nested;
	return true;
}
} // namespace

TEST_F(PhysicsTest, APrimitiveDestroyedDuringASweepSkipsNoOther)
{
	// List order: the doomed box, the box that destroys it, then the nearest box on the path: an
	// erase would move the nearest one onto the index just walked.
	FixedController doomedPlace;
	doomedPlace.Position = NVec3(20, 0, 0);
	// Owned by nobody in this test: the callback deletes it during the sweep. Its controller is a
	// local declared earlier and outlives it.
	NCollisionBox* doomed = new NCollisionBox(EEnforcement_None);
	doomed->HalfExtents = NVec3(1, 1, 1);
	doomed->SetController(&doomedPlace);
	gDoomed = doomed;
	PlacedBox killer(NVec3(8, 0, 0), NVec3(1, 1, 1));
	// Answers no to blocking and yes to responding, so the mover passes through while the
	// destroying callback still gets called.
	killer.Box.dIBlockOther.Functions.push(&physicstest::AnswerFalse);
	killer.Box.dIRespondTo.Functions.push(&PingAndDestroy);
	PlacedBox nearest(NVec3(4, 0, 0), NVec3(1, 1, 1));
	physicstest::MakePingOnly(nearest.Box);
	PlacedBox mover(NVec3(), NVec3(1, 1, 1));
	NUtilVector<NCollisionResult> results;
	(void)Sweep(results, &mover.Box, NVec3(), NVec3(30, 0, 0));
	EXPECT_EQ(gDoomed, nullptr);
	// Nearest, killer and the closing entry. The doomed box at x = 20 also lay on the path, but is
	// gone before it can be reported.
	ASSERT_EQ(results.Count, 3u);
	EXPECT_EQ(results.Data[0].HitPrimitive.Get(), &nearest.Box) << "the earliest contact of the first pass";
	EXPECT_EQ(results.Data[1].HitPrimitive.Get(), &killer.Box);
	// Primitives.Count still includes a slot emptied during a walk, so the two numbers agree again
	// just after the empty slots are removed.
	EXPECT_EQ(NCollisionSpace::GetInstance()->Primitives.Count, NCollisionSpace::GetInstance()->GetPrimitiveCount())
	    << "the list is compacted once the walk ends";
}

TEST_F(PhysicsTest, ASweepStartedFromACallbackLeavesTheOuterSweepIntact)
{
	PlacedBox caller(NVec3(5, 0, 0), NVec3(1, 1, 1));
	caller.Box.dIBlockOther.Functions.push(&physicstest::AnswerFalse);
	caller.Box.dIRespondTo.Functions.push(&PingAndSweepAgain);
	PlacedBox wall(NVec3(12, 0, 0), NVec3(1, 1, 1));
	physicstest::MakeBlocking(wall.Box);
	// Lies on the nested mover's path along y, but 30 units off the outer one, so it can show up
	// in the inner results alone.
	PlacedBox elsewhere(NVec3(0, 30, 0), NVec3(3, 3, 1));
	physicstest::MakePingOnly(elsewhere.Box);
	PlacedBox nested(NVec3(0, -40, 0), NVec3(1, 1, 1));
	gNestedMover = &nested.Box;
	gNestedSweeps = 0;
	PlacedBox mover(NVec3(), NVec3(1, 1, 1));
	mover.Box.SetCollisionResponseType(CollisionResponse_Stop);
	NUtilVector<NCollisionResult> results;
	EXPECT_FALSE(Sweep(results, &mover.Box, NVec3(), NVec3(20, 0, 0)));
	// The nested box is a local, so the global pointer is cleared before the box goes out of
	// scope.
	gNestedMover = nullptr;
	EXPECT_GT(gNestedSweeps, 0);
	// Caller, wall and the closing entry: nothing of the inner sweep's contacts has slipped into
	// the outer list.
	ASSERT_EQ(results.Count, 3u);
	EXPECT_EQ(results.Data[0].HitPrimitive.Get(), &caller.Box);
	EXPECT_EQ(results.Data[1].HitPrimitive.Get(), &wall.Box);
	// Stops before the wall by both half extents and the skin: 12 - 2.015 = 9.985.
	EXPECT_NEAR(results.Data[2].Position.x, 12.0f - 2.015f, 1e-4f);
}

namespace
{
int gBlockQuestions = 0;
// Counts each call, so a test can tell a primitive that was asked from one that was skipped
// beforehand.
bool CountedBlock(NCollisionInterface*, NCollisionInterface*)
{
	++gBlockQuestions;
	return true;
}
} // namespace

TEST_F(PhysicsTest, PrimitivesOutsideTheSweptBoxAreSkippedBeforeAnyQuestion)
{
	// Two blocking entity boxes with a collision component each; the sweep skips those that do not
	// block (flag 4), which asks each one it reaches whether it blocks.
	std::unique_ptr<NEntity> nearBox = physicstest::BlockerBox(NVec3(5, 0, 0), NVec3(1, 1, 1));
	std::unique_ptr<NEntity> farBox = physicstest::BlockerBox(NVec3(5, 40, 0), NVec3(1, 1, 1));
	std::unique_ptr<NEntity> mover = physicstest::MoverBox(NVec3(), NVec3(1, 1, 1));
	auto* farPrimitive = static_cast<NCollisionInstance*>(physicstest::Collision(farBox)->GetActivePrimitive());
	// The blocker comes with entries of its own; they are removed so that the counting function is
	// the one that answers.
	farPrimitive->dIBlockOther.Functions.free();
	farPrimitive->dIBlockOther.Functions.push(&CountedBlock);
	// Reset after the set-up, so that just the questions of the sweep below are counted.
	gBlockQuestions = 0;
	NUtilVector<NCollisionResult> results;
	EXPECT_FALSE(NCollisionSpace::GetInstance()->Sweep(results, physicstest::Collision(mover)->GetActivePrimitive(),
	                                                   NVec3(), NVec3(10, 0, 0), 4, AllTypes));
	ASSERT_GE(results.Count, 2u);
	EXPECT_EQ(results.Data[0].HitPrimitive.Get(), physicstest::Collision(nearBox)->GetActivePrimitive())
	    << "the box in the way still stops the mover";
	// The faces meet with the mover at 5 - 1 - 1 = 3, and the skin keeps it slightly short of
	// that.
	ExpectVec(results.Data[results.Count - 1].Position, NVec3(3 - NCollisionSpace::GetInstance()->SkinWidth, 0, 0),
	          "stopped before it", 1e-3f);
	EXPECT_EQ(gBlockQuestions, 0) << "a box 40 units off the path is not asked anything";
	results.free();
}

namespace
{
// Plain copy of a result for comparing two runs. The pointer serves as an identity and is not
// followed, so it may outlast its primitive.
struct Contact
{
	const void* Primitive;
	NVec3 Position;
	float Time;
	bool operator==(const Contact& o) const
	{
		// Compared without tolerance, since kept boxes must give the very same answer. Infinite
		// times of closing entries are equal to each other, so they compare as expected.
		return Primitive == o.Primitive && Position == o.Position && Time == o.Time;
	}
};

std::vector<Contact> Contacts(const NUtilVector<NCollisionResult>& results)
{
	std::vector<Contact> out;
	for (uint32_t i = 0; i < results.Count; ++i)
		out.push_back({results.Data[i].HitPrimitive.Get(), results.Data[i].Position, results.Data[i].Time});
	return out;
}

// The queries a weapon runs in one step: an overlap at each end and the sweep between them.
std::vector<std::vector<Contact>> WeaponQueries(NCollisionInterface* mover, const NVec3& from, const NVec3& to)
{
	// The order of the three answers is fixed: overlap at the start, overlap at the end, sweep.
	// Two calls can therefore be compared as a whole, and Touches can search them all.
	NCollisionSpace* space = NCollisionSpace::GetInstance();
	std::vector<std::vector<Contact>> out;
	NUtilVector<NCollisionResult> results;
	(void)space->Intersects(results, mover, from, 0, AllTypes);
	out.push_back(Contacts(results));
	// Emptied between the queries so that each copied answer holds its own entries alone.
	results.setSize(0);
	(void)space->Intersects(results, mover, to, 0, AllTypes);
	out.push_back(Contacts(results));
	results.setSize(0);
	(void)space->Sweep(results, mover, from, to, 0, AllTypes);
	out.push_back(Contacts(results));
	results.free();
	return out;
}

// Reduces an overlap query to the primitives found, in the order reported, so a test can compare
// it with a list of addresses.
std::vector<const void*> Overlapping(NCollisionInterface* mover, const NVec3& at)
{
	NUtilVector<NCollisionResult> results;
	(void)NCollisionSpace::GetInstance()->Intersects(results, mover, at, 0, AllTypes);
	std::vector<const void*> out;
	for (const Contact& contact : Contacts(results))
		out.push_back(contact.Primitive);
	results.free();
	return out;
}
} // namespace

TEST_F(PhysicsTest, KeptBoxesAnswerEveryQueryAsFreshOnes)
{
	// Ping-only boxes along the path, one blocking, one far off; the mover is a box of its own.
	PlacedBox first(NVec3(4, 0, 0), NVec3(1, 1, 1));
	PlacedBox second(NVec3(9, 0.5f, 0), NVec3(1, 2, 1));
	PlacedBox wall(NVec3(16, 0, 0), NVec3(1, 3, 1));
	PlacedBox far(NVec3(60, 40, 0), NVec3(2, 2, 1));
	physicstest::MakePingOnly(first.Box);
	physicstest::MakePingOnly(second.Box);
	physicstest::MakeBlocking(wall.Box);
	physicstest::MakePingOnly(far.Box);
	PlacedBox mover(NVec3(), NVec3(1, 1, 1));
	mover.Box.SetCollisionResponseType(CollisionResponse_Stop);

	const struct
	{
		NVec3 From;
		NVec3 To;
	} moves[] = {{NVec3(), NVec3(30, 0, 0)},
	             {NVec3(4, 0, 0), NVec3(9, 0, 0)},
	             {NVec3(9, -5, 0), NVec3(9, 5, 0)},
	             {NVec3(30, 30, 0), NVec3(31, 30, 0)}};
	// The moves run through both pinging boxes up to the wall, from one pinging box to the other,
	// across the second box alone, and through empty space where nothing is met.
	for (const auto& move : moves)
	{
		// Has to be taken before the scope opens; inside it the reference answers would come from
		// kept boxes too.
		const std::vector<std::vector<Contact>> fresh = WeaponQueries(&mover.Box, move.From, move.To);
		NCollisionSpace::KeptBoxScope kept(*NCollisionSpace::GetInstance());
		EXPECT_TRUE(WeaponQueries(&mover.Box, move.From, move.To) == fresh)
		    << "from x " << move.From.x << " y " << move.From.y << " to x " << move.To.x;
		// Repeats the queries on boxes that the run before has already used, which would show a
		// query that disturbs them.
		EXPECT_TRUE(WeaponQueries(&mover.Box, move.From, move.To) == fresh) << "a second run on the same boxes";
	}
}

namespace
{
// The caller owns the returned box and must delete it, and the controller passed in has to outlive
// it.
NCollisionBox* NewBox(FixedController& place, const NVec3& at)
{
	place.Position = at;
	auto* box = new NCollisionBox(EEnforcement_None);
	box->HalfExtents = NVec3(1, 1, 1);
	box->SetController(&place);
	return box;
}
} // namespace

TEST_F(PhysicsTest, KeptBoxesFollowPrimitivesMadeAndDestroyedWhileKept)
{
	NCollisionSpace* space = NCollisionSpace::GetInstance();
	// Has no controller: the queries place it at the point they are given.
	NCollisionBox probe(EEnforcement_None);
	probe.HalfExtents = NVec3(1, 1, 1);
	PlacedBox first(NVec3(0, 0, 0), NVec3(1, 1, 1));
	FixedController doomedPlace;
	NCollisionBox* doomed = NewBox(doomedPlace, NVec3(10, 0, 0));
	PlacedBox third(NVec3(20, 0, 0), NVec3(1, 1, 1));
	PlacedBox fourth(NVec3(30, 0, 0), NVec3(1, 1, 1));
	FixedController killerPlace;
	// Listed before the victim, with another box after it, so the victim's removal in mid-walk has
	// entries on both sides to leave in order.
	NCollisionBox* killer = NewBox(killerPlace, NVec3(0, 20, 0));
	killer->dIBlockOther.Functions.push(&physicstest::AnswerFalse);
	killer->dIRespondTo.Functions.push(&PingAndDestroy);
	FixedController victimPlace;
	NCollisionBox* victim = NewBox(victimPlace, NVec3(0, 30, 0));
	PlacedBox afterVictim(NVec3(0, 40, 0), NVec3(1, 1, 1));

	NCollisionSpace::KeptBoxScope kept(*space);
	EXPECT_EQ(Overlapping(&probe, NVec3(10, 0, 0)), std::vector<const void*>{doomed}) << "the boxes are taken here";

	// Destroyed between queries: the boxes after it move up with their primitives.
	delete doomed;
	// A kept box left behind by the deleted primitive would still answer at this place.
	EXPECT_TRUE(Overlapping(&probe, NVec3(10, 0, 0)).empty());
	// If the kept boxes did not move up with the list, this primitive would be judged by a
	// neighbour's box and missed at x = 20.
	EXPECT_EQ(Overlapping(&probe, NVec3(20, 0, 0)), std::vector<const void*>{&third.Box});
	EXPECT_EQ(Overlapping(&probe, NVec3(30, 0, 0)), std::vector<const void*>{&fourth.Box});

	// Made after the boxes were taken: asked in full.
	PlacedBox late(NVec3(50, 0, 0), NVec3(1, 1, 1));
	EXPECT_EQ(Overlapping(&probe, NVec3(50, 0, 0)), std::vector<const void*>{&late.Box});

	// Destroyed by a sweep's callback: its slot empties during the walk, and the list and the boxes
	// are compacted together once the walk ends. A scope nested in the first keeps the same boxes.
	gDoomed = victim;
	{
		// Closing this inner scope must not drop the boxes of the outer one, which the checks
		// after the block go on using.
		NCollisionSpace::KeptBoxScope nested(*space);
		NUtilVector<NCollisionResult> results;
		(void)space->Sweep(results, &probe, NVec3(0, 15, 0), NVec3(0, 25, 0), 0, AllTypes);
		ASSERT_EQ(results.Count, 2u);
		EXPECT_EQ(results.Data[0].HitPrimitive.Get(), killer);
		results.free();
	}
	EXPECT_EQ(gDoomed, nullptr);
	EXPECT_EQ(space->Primitives.Count, space->GetPrimitiveCount());
	EXPECT_TRUE(Overlapping(&probe, NVec3(0, 30, 0)).empty());
	EXPECT_EQ(Overlapping(&probe, NVec3(0, 40, 0)), std::vector<const void*>{&afterVictim.Box});
	EXPECT_EQ(Overlapping(&probe, NVec3(50, 0, 0)), std::vector<const void*>{&late.Box});
	// Deleted outside a sweep, so its entry is removed with no walk in progress; the boxes after
	// it must shift once more.
	delete killer;
	EXPECT_EQ(Overlapping(&probe, NVec3(0, 40, 0)), std::vector<const void*>{&afterVictim.Box});
}

namespace
{
// Switch read by the facing function, which as a plain function pointer cannot carry any state of
// its own.
bool gFacesOpposite = false;
NVec3 FacingOfTheScene(NEntity*)
{
	return gFacesOpposite ? NVec3(-1.0f, 1.0f, 1.0f) : NVec3(1.0f, 1.0f, 1.0f);
}

// A probe's path from (0, 0) to (40, 0) past a target entity off it, another entity, a box of a fixed
// controller and a row of boxes far off, all kept from one scope to the next.
struct KeptScene
{
	// The probe's half height is 2, so its path covers y from -2 to 2. The target covers 28 to 32
	// and the fixed box -32 to -28, both clear of it until a row moves them.
	KeptScene() : Probe(NVec3(), NVec3(2, 2, 1))
	{
		// The row runs from x = -400 to -400 + 35 * 23 = 405, at y = 200.
		for (int i = 0; i < 24; ++i)
			Filler.push_back(physicstest::MoverBox(NVec3(-400.0f + 35.0f * i, 200.0f, 0), NVec3(3, 3, 1)));
		Target = physicstest::MoverBox(NVec3(20, 30, 0), NVec3(2, 2, 1));
		Other = physicstest::MoverBox(NVec3(120, 0, 0), NVec3(2, 2, 1));
		Fixed.Place.Position = NVec3(20, -30, 0);
		Fixed.Box.HalfExtents = NVec3(2, 2, 1);
		Fixed.Box.SetController(&Fixed.Place);
	}
	NCollisionBox* TargetBox()
	{
		// The cast is unchecked and relies on the entity's active primitive being a box. It is
		// looked up on each call, so it stays right after a row replaces the target entity.
		return static_cast<NCollisionBox*>(physicstest::Collision(Target)->GetActivePrimitive());
	}
	std::vector<std::vector<Contact>> Queries() { return WeaponQueries(&Probe.Box, NVec3(), NVec3(40, 0, 0)); }

	PlacedBox Probe;
	std::vector<std::unique_ptr<NEntity>> Filler;
	std::unique_ptr<NEntity> Target;
	std::unique_ptr<NEntity> Other;
	struct
	{
		// Declared before Box for the same reason as in PlacedBox: the box points to it.
		FixedController Place;
		NCollisionBox Box{EEnforcement_None};
	} Fixed;
};

// Looks through all three answers, so an overlap at either end counts as much as a contact of the
// sweep.
bool Touches(const std::vector<std::vector<Contact>>& queries, const void* primitive)
{
	for (const std::vector<Contact>& contacts : queries)
	{
		for (const Contact& contact : contacts)
		{
			if (contact.Primitive == primitive)
				return true;
		}
	}
	return false;
}
} // namespace

TEST_F(PhysicsTest, KeptBoxesFollowEveryChangeBetweenScopes)
{
	// Lives through all rows; what it reports is switched through gFacesOpposite.
	FakeFacingHost facing(&FacingOfTheScene);
	// The two steps are plain function pointers, so the row lambdas may not capture anything and
	// work through the scene and the globals.
	struct Case
	{
		const char* Name;
		// Runs before the first scope.
		void (*Setup)(KeptScene&);
		// Runs between the scopes; returns the primitive the change concerns.
		const void* (*Change)(KeptScene&);
		// Whether the answer after the change should mention the primitive that Change returned.
		bool bTouched;
	};
	const auto none = [](KeptScene&) {};
	const Case cases[] = {
	    {"its spatial moves onto the path", none,
	     [](KeptScene& s) -> const void*
	     {
		     // At y = 1 the target covers -1 to 3 and reaches into the probe's band.
		     physicstest::Spatial(s.Target)->Game_Curr.Position = NVec3(20, 1, 0);
		     return s.TargetBox();
	     },
	     true},
	    {"its spatial moves off the path",
	     [](KeptScene& s) { physicstest::Spatial(s.Target)->Game_Curr.Position.y = 0; },
	     [](KeptScene& s) -> const void*
	     {
		     // At y = 9 it covers 7 to 11, clear of the probe, although its box from the first
		     // scope lay on the path.
		     physicstest::Spatial(s.Target)->Game_Curr.Position.y = 9;
		     return s.TargetBox();
	     },
	     false},
	    {"its extents grow to the path", none,
	     [](KeptScene& s) -> const void*
	     {
		     // With its centre at y = 30, a half extent of 30 brings the lower edge down to 0,
		     // inside the band.
		     s.TargetBox()->HalfExtents.y = 30;
		     return s.TargetBox();
	     },
	     true},
	    {"its offset takes it to the path", none,
	     [](KeptScene& s) -> const void*
	     {
		     // The offset puts the box at 30 - 29 = 1 while the spatial itself stays where it was.
		     s.TargetBox()->SetLocalOffset(NVec3(0, -29, 0));
		     return s.TargetBox();
	     },
	     true},
	    {"an offset gains an x", [](KeptScene& s) { physicstest::Spatial(s.Target)->Game_Curr.Position.y = 0; },
	     [](KeptScene& s) -> const void*
	     {
		     // Moves the box to x = 20 + 60 = 80, well past the probe's end at 42. From now on the
		     // owner's facing counts as well, since there is an x to mirror.
		     s.TargetBox()->SetLocalOffset(NVec3(60, 0, 0));
		     return s.TargetBox();
	     },
	     false},
	    {"its owner's facing flips its offset onto the path",
	     [](KeptScene& s)
	     {
		     gFacesOpposite = false;
		     physicstest::Spatial(s.Target)->Game_Curr.Position = NVec3(0, 0, 0);
		     // The box starts at x = -20, behind the probe. When the facing flips, the offset
		     // turns into +20, on the path, with nothing on the box or its spatial having changed.
		     s.TargetBox()->SetLocalOffset(NVec3(-20, 0, 0));
	     },
	     [](KeptScene& s) -> const void*
	     {
		     gFacesOpposite = true;
		     return s.TargetBox();
	     },
	     true},
	    {"its controller becomes another entity's spatial", none,
	     [](KeptScene& s) -> const void*
	     {
		     // Moves the new controller as well, so the target's box lands at (30, 0) through a
		     // spatial that belongs to another entity.
		     physicstest::Spatial(s.Other)->Game_Curr.Position.x = 30;
		     s.TargetBox()->SetController(physicstest::Spatial(s.Other));
		     return s.TargetBox();
	     },
	     true},
	    {"its controller becomes a fixed one", none,
	     [](KeptScene& s) -> const void*
	     {
		     s.Fixed.Place.Position = NVec3(10, 2, 0);
		     s.TargetBox()->SetController(&s.Fixed.Place);
		     return s.TargetBox();
	     },
	     true},
	    {"a fixed controller moves", none,
	     [](KeptScene& s) -> const void*
	     {
		     // Under the probe's end: a box without delegates is only ever found by the overlaps.
		     s.Fixed.Place.Position = NVec3(40, -3, 0);
		     return &s.Fixed.Box;
	     },
	     true},
	    {"it jumps beyond the boxes sorted by their edge",
	     [](KeptScene& s) { physicstest::Spatial(s.Target)->Game_Curr.Position.y = 0; },
	     [](KeptScene& s) -> const void*
	     {
		     physicstest::Spatial(s.Target)->Game_Curr.Position.x = 1.0e6f;
		     return s.TargetBox();
	     },
	     false},
	    {"it grows wider than the boxes sorted by their edge", none,
	     [](KeptScene& s) -> const void*
	     {
		     // The box covers x from 3000 - 4000 = -1000 to 7000, so it spans the whole path
		     // although its centre lies far from it.
		     physicstest::Spatial(s.Target)->Game_Curr.Position = NVec3(3000, 0, 0);
		     s.TargetBox()->HalfExtents.x = 4000;
		     return s.TargetBox();
	     },
	     true},
	    {"its position is no number", [](KeptScene& s) { physicstest::Spatial(s.Target)->Game_Curr.Position.y = 0; },
	     [](KeptScene& s) -> const void*
	     {
		     // A NaN is neither below nor above any number, so such a box has no place in an order
		     // by edge. It must not be found, nor may it spoil the answers for the others.
		     physicstest::Spatial(s.Target)->Game_Curr.Position.x = std::nanf("");
		     return s.TargetBox();
	     },
	     false},
	    {"it is destroyed and another made on the path", none,
	     [](KeptScene& s) -> const void*
	     {
		     // Destroyed before the new one is made, so the list loses one entry and gains another
		     // between the scopes.
		     s.Target.reset();
		     s.Target = physicstest::MoverBox(NVec3(25, 0, 0), NVec3(2, 2, 1));
		     return s.TargetBox();
	     },
	     true},
	    {"the skin width grows", [](KeptScene& s) { physicstest::Spatial(s.Target)->Game_Curr.Position.y = 4.01f; },
	     [](KeptScene& s) -> const void*
	     {
		     // With the target at y = 4.01 the gap to the probe is 4.01 - 2 - 2 = 0.01, inside the
		     // skin both before and after, and still no contact is expected. Boxes kept with the
		     // old skin must not change that.
		     NCollisionSpace::GetInstance()->SkinWidth = 0.5f;
		     return s.TargetBox();
	     },
	     false},
	};
	NCollisionSpace* space = NCollisionSpace::GetInstance();
	// The skin width belongs to the shared space, so a row that changes it would affect all rows
	// after it unless it is put back.
	const float skin = space->SkinWidth;
	for (const Case& c : cases)
	{
		KeptScene scene;
		c.Setup(scene);
		{
			// Takes the boxes in the state before the change; the answers themselves do not matter
			// here.
			NCollisionSpace::KeptBoxScope kept(*space);
			(void)scene.Queries();
		}
		const void* concerned = c.Change(scene);
		// Runs with no scope open, which makes it the reference for the kept answers below.
		const std::vector<std::vector<Contact>> fresh = scene.Queries();
		// Confirms that the change had its intended effect; otherwise the comparisons below could
		// agree without testing anything.
		EXPECT_EQ(Touches(fresh, concerned), c.bTouched) << c.Name << ": the answer without kept boxes";
		{
			NCollisionSpace::KeptBoxScope kept(*space);
			EXPECT_TRUE(scene.Queries() == fresh) << c.Name << ": the answer with the boxes kept from before";
			EXPECT_TRUE(scene.Queries() == fresh) << c.Name << ": a second run in the same scope";
		}
		space->SkinWidth = skin;
		gFacesOpposite = false;
	}
}
