// The follow camera: the dead zone and the room's scroll rectangle, the look pan on a held posture,
// extended mode and the identified entity, the transition's view of the room being left, and its
// definition and saved blocks.
#include <gtest/gtest.h>

#include <memory>

#include "PhysicsTestSupport.h"
#include "components/NCameraComponent.h"
#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NSpatialComponent.h"
#include "player/Cam2DComponent.h"
#include "render/NCamera.h"
#include "world/TavrinWorld.h"
#include "player/tests/FakePlayerHost.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{
// One step at 60 a second; the look pan of 168 a second comes to 2.8 per step.
constexpr float Frame = 1.0f / 60.0f;

// Sets the drawn positions the camera follows: the frame before and this frame.
void Show(NEntity& entity, const NVec3& before, const NVec3& now)
{
	NSpatialComponent* spatial = entity.GetComponent<NSpatialComponent>();
	// The game position moves along with the drawn ones, so the entity stands in one place
	// whichever of them is read.
	spatial->Game_Curr.Position = now;
	spatial->Render_Prev.Position = before;
	spatial->Render_Curr.Position = now;
}

// The player: a spatial, a camera and a follow camera, in a game whose scroll rectangle the test sets
// (a two-cell wide region by default); the game's world camera is the alternate one.
class FollowCameraTest : public physicstest::PhysicsTest
{
protected:
	void SetUp() override
	{
		PhysicsTest::SetUp();
		Game.World = &World;
		Game.WorldCamera = &Alternate;
		Game.SpriteCamera = &View;
		// The expected positions below fit a view of 256 by 208, so this rectangle lets the camera
		// centre run from 128 to 384 in x but pins it to 104 in y. Tests of vertical movement set
		// a taller rectangle first.
		SetRect(World.CurrentRegionExtent, 0, 208, 0, 512);
		SetRect(World.PreviousRegionExtent, 0, 208, 0, 256);
		Player.AddComponent<NSpatialComponent>();
		Player.AddComponent<NCameraComponent>()->SetCamera(&View);
		Camera = Player.AddComponent<Cam2DComponent>();
		View.setPos(NVec3(200, 104, -17));
		Show(Player, NVec3(200, 104, 0), NVec3(200, 104, 0));
	}
	// The slots run top, bottom, left, right, not x before y; tests that write an extent directly
	// must keep that order.
	static void SetRect(float* extent, float top, float bottom, float left, float right)
	{
		extent[0] = top;
		extent[1] = bottom;
		extent[2] = left;
		extent[3] = right;
	}
	NVec3 Pos() const { return View.Pos; }

	// Order matters here: Host binds a reference to Game, so Game comes first. Player comes last
	// and is therefore destroyed first, while the world and the cameras its components use still
	// exist.
	FakeWorldHost Game;
	FakePlayerHost Host{Game};
	TavrinWorld World;
	NCamera View;
	NCamera Alternate;
	NEntity Player{EEnforcement_None};
	Cam2DComponent* Camera = nullptr;
};

// The centre must stay half a view (128, 104) inside each edge. When the rectangle is smaller than
// the view the lower bound exceeds the upper one, and the upper one wins.
TEST_F(FollowCameraTest, TheViewStaysInsideTheScrollRectangleAndATooSmallOneGivesItsUpperBound)
{
	struct Case
	{
		const char* Name;
		float Top, Bottom, Left, Right;
		NVec3 Focus;
		float X, Y;
	};
	// For a right edge of 200 the bounds in x are 128 and 200 - 128 = 72, giving 72; for a bottom
	// of 150 those in y are 104 and 46, giving 46. With the top at -208 the y range is -104 to
	// 104, so a focus at -150 stops at -104.
	const Case cases[] = {
	    {"inside a wide region", 0, 208, 0, 512, NVec3(300, 60, 0), 300, 104},
	    {"at the left edge", 0, 208, 0, 512, NVec3(20, 104, 0), 128, 104},
	    {"narrower than a view", 0, 208, 0, 200, NVec3(20, 104, 0), 200 - 128, 104},
	    {"shorter than a view", 0, 150, 0, 256, NVec3(128, 20, 0), 128, 150 - 104},
	    {"a region above the room", -208, 208, 0, 256, NVec3(128, -150, 0), 128, -104},
	};
	for (const Case& c : cases)
	{
		SetRect(World.CurrentRegionExtent, c.Top, c.Bottom, c.Left, c.Right);
		Show(Player, c.Focus, c.Focus);
		Camera->InitCamera();
		EXPECT_FLOAT_EQ(Pos().x, c.X) << c.Name;
		EXPECT_FLOAT_EQ(Pos().y, c.Y) << c.Name;
		EXPECT_FLOAT_EQ(Pos().z, -17.0f) << c.Name << ": InitCamera puts z at -17";
		EXPECT_FALSE(Camera->bSmoothExtentsX) << c.Name;
		EXPECT_FALSE(Camera->bSmoothExtentsY) << c.Name;
	}
}

// The zone's extents are half sizes around the camera: the view moves only by the amount the focal
// point exceeds them.
TEST_F(FollowCameraTest, ADeadZoneOfZeroSitsOnTheFocalPointAndOneOf16By24LetsItMoveInside)
{
	Show(Player, NVec3(200, 104, 0), NVec3(237, 90, 0));
	Camera->Update(Frame);
	EXPECT_FLOAT_EQ(Pos().x, 237.0f) << "zero extents: on the focal point";
	EXPECT_FLOAT_EQ(Pos().y, 104.0f) << "the room's clamp still holds";

	// The zone now reaches 16 to either side of x = 200. A focal point at 210 lies inside it; at
	// 220 it is 4 past the edge, so the camera goes to 220 - 16 = 204.
	Camera->CameraExtents = NVec3(16, 24, 0);
	View.setPos(NVec3(200, 104, -17));
	Show(Player, NVec3(200, 104, 0), NVec3(210, 104, 0));
	Camera->Update(Frame);
	EXPECT_FLOAT_EQ(Pos().x, 200.0f) << "a focal move of 10 stays inside the zone";
	Show(Player, NVec3(210, 104, 0), NVec3(220, 104, 0));
	Camera->Update(Frame);
	EXPECT_FLOAT_EQ(Pos().x, 204.0f) << "one of 20 moves the camera 4";
	EXPECT_FLOAT_EQ(Pos().z, -17.0f) << "z kept";
}

// The player stays put at y = 300 throughout, so each change of the view comes from the pan. The
// tall rectangle allows centres from 104 to 520, which keeps the clamp out of the numbers.
TEST_F(FollowCameraTest, AHeldPosturePansAfterAMomentWithinTheZoneAndRealTime)
{
	SetRect(World.CurrentRegionExtent, 0, 624, 0, 256);
	Camera->CameraExtents = NVec3(16, 24, 0);
	View.setPos(NVec3(128, 300, -17));
	Show(Player, NVec3(128, 300, 0), NVec3(128, 300, 0));

	// The first notification starts the hold and later ones measure it against the clock; exactly
	// 0.45 s is still too short, as the limit must be exceeded.
	Clock.Time = 0.0f;
	Camera->NotifyOfPosture(EPosture_Down);
	Clock.Time = 0.45f;
	Camera->NotifyOfPosture(EPosture_Down);
	EXPECT_FALSE(Camera->bPostureLook) << "held 0.45 s: no pan yet";
	Camera->Update(Frame);
	EXPECT_FLOAT_EQ(Pos().y, 300.0f);

	Clock.Time = 0.46f;
	Camera->NotifyOfPosture(EPosture_Down);
	ASSERT_TRUE(Camera->bPostureLook) << "held over 0.45 s";
	Camera->Update(Frame);
	EXPECT_NEAR(Pos().y, 300.0f + 168.0f * Frame, 1e-4f) << "down the screen at 168 a second";
	// At half speed a game step of 1/60 s stands for 1/30 s of real time, so this update pans 5.6
	// rather than 2.8, and the total is three steps' worth: 308.4.
	Game.TimeDilation = 0.5f;
	Camera->Update(Frame);
	EXPECT_NEAR(Pos().y, 300.0f + 3.0f * 168.0f * Frame, 1e-3f) << "slowed game time does not slow the pan";
	Game.TimeDilation = 1.0f;
	// Sixty steps could pan 168 further, far more than is left, so the view must stop at 300 + 24
	// with the player on the zone's edge.
	for (int i = 0; i < 60; ++i)
		Camera->Update(Frame);
	EXPECT_FLOAT_EQ(Pos().y, 324.0f) << "the pan ends at the dead zone's edge";

	Camera->NotifyOfPosture(EPosture_Up);
	EXPECT_TRUE(Camera->bPostureLook) << "a switch straight to up keeps the pan";
	Camera->Update(Frame);
	EXPECT_NEAR(Pos().y, 324.0f - 168.0f * Frame, 1e-3f) << "now up the screen";
	Camera->NotifyOfPosture(EPosture_None);
	EXPECT_FALSE(Camera->bPostureLook) << "released: the pan stops at once";
	const float stopped = Pos().y;
	Camera->Update(Frame);
	EXPECT_FLOAT_EQ(Pos().y, stopped);
}

// Real time is game time divided by the dilation, so a dilation of zero needs its own handling, as
// does a step of zero. Both pan and shrinking are armed here, so either one running would show.
TEST_F(FollowCameraTest, UpdateOfZeroAndAFrozenClockNeitherPanNorShrink)
{
	Camera->CameraExtents = NVec3(16, 24, 0);
	Camera->bPostureLook = true;
	Camera->LastPosture = EPosture_Down;
	Camera->bExtendedCamera = true;
	Camera->bSmoothExtentsY = true;
	// The focal point is 60 below the view, exactly the extended extent. The plain zone of 24
	// would pull the view to 336, and the slightest shrinking would move it too.
	Camera->ExtendedExtents = NVec2(0, 60);
	SetRect(World.CurrentRegionExtent, 0, 624, 0, 256);
	View.setPos(NVec3(128, 300, -17));
	Show(Player, NVec3(128, 360, 0), NVec3(128, 360, 0));
	struct Case
	{
		const char* Name;
		float Dt;
		float Dilation;
	};
	const Case cases[] = {{"Update(0)", 0.0f, 1.0f}, {"dilation 0", Frame, 0.0f}};
	for (const Case& c : cases)
	{
		Game.TimeDilation = c.Dilation;
		Camera->Update(c.Dt);
		EXPECT_FLOAT_EQ(Pos().y, 300.0f) << c.Name << ": no pan, and the zone of 60 holds the view";
		EXPECT_FLOAT_EQ(Camera->ExtendedExtents.y, 60.0f) << c.Name << ": no shrinking";
		EXPECT_TRUE(Camera->bExtendedCamera) << c.Name;
	}
}

// Above 48 an extent loses its own size per second; at or below 48 it loses a flat 48 per second,
// so it reaches zero in finite time instead of creeping toward it.
TEST_F(FollowCameraTest, SmoothExtensionDecaysAbove48AndClosesAt48Below)
{
	struct Case
	{
		float From;
		float To;
	};
	// Over 0.1 s, 100 loses 10, 40 loses 4.8, and 3 would lose 4.8 as well but stops at zero
	// instead of turning negative.
	const Case cases[] = {{100.0f, 90.0f}, {40.0f, 35.2f}, {3.0f, 0.0f}};
	for (const Case& c : cases)
	{
		Camera->bSmoothExtentsX = true;
		Camera->bSmoothExtentsY = false;
		Camera->ExtendedExtents = NVec2(c.From, c.From);
		Camera->SmoothExtension(0.1f);
		EXPECT_NEAR(Camera->ExtendedExtents.x, c.To, 1e-4f) << "from " << c.From;
		EXPECT_FLOAT_EQ(Camera->ExtendedExtents.y, c.From) << "y is not smoothed";
	}
}

// Switching focus must not jerk the view: the zone is first widened to the present offset, 400 -
// 200 = 200, and then shrinks, drawing the camera along.
TEST_F(FollowCameraTest, AnIdentifiedEntityKeepsTheViewThenGlidesAndHandsTheFocusBackWhenDestroyed)
{
	Player.AddComponent<NFacingComponent>();
	Camera->CameraExtents = NVec3(16, 24, 0);
	std::unique_ptr<NEntity> boss(new NEntity(EEnforcement_None));
	boss->AddComponent<NSpatialComponent>();
	Show(*boss, NVec3(400, 104, 0), NVec3(400, 104, 0));

	Camera->SetIdentifiedEntity(boss->GetHandle());
	EXPECT_TRUE(Camera->bExtendedCamera);
	EXPECT_FLOAT_EQ(Camera->ExtendedExtents.x, 200.0f) << "the present offset";
	// Altered by hand so that a second measurement would be noticed: it would put 200 back. The
	// value is restored afterwards, since a zone of 150 would make the next update jump to 250.
	Camera->ExtendedExtents.x = 150.0f;
	Camera->SetIdentifiedEntity(boss->GetHandle());
	EXPECT_FLOAT_EQ(Camera->ExtendedExtents.x, 150.0f) << "the same entity again changes nothing";
	Camera->ExtendedExtents.x = 200.0f;

	Camera->Update(Frame);
	EXPECT_FLOAT_EQ(Pos().x, 200.0f) << "that frame keeps its view";
	float last = Pos().x;
	bool glided = true;
	// The cap of 300 steps turns a glide that never finishes into a failed expectation rather than
	// an endless loop.
	for (int i = 0; i < 300 && Camera->bExtendedCamera; ++i)
	{
		Camera->Update(Frame);
		glided = glided && Pos().x >= last && Pos().x - last < 10.0f;
		last = Pos().x;
	}
	EXPECT_TRUE(glided) << "it moves toward the boss a little each frame";
	EXPECT_FALSE(Camera->bExtendedCamera) << "extended mode ends inside the dead zone";
	// 400 - 16 = 384, which is also the farthest right the rectangle allows (512 - 128).
	EXPECT_FLOAT_EQ(Pos().x, 384.0f) << "the boss at the zone's edge";

	// The camera refers to the boss by handle, so destroying the entity is enough; no call tells
	// the camera to let go.
	boss.reset();
	EXPECT_EQ(Camera->GetFocalEntity().Get(), &Player) << "a destroyed entity hands the focus back";
	Camera->Update(Frame);
	// Coming from the right, the view stops once the player at 200 is on the zone's left edge: 200
	// + 16.
	EXPECT_FLOAT_EQ(Pos().x, 216.0f) << "following the player again";
}

TEST_F(FollowCameraTest, TheTransitionsViewOfTheRoomLeftComesFromTheWorldCameraInThePreviousRectangle)
{
	Camera->CameraExtents = NVec3(16, 24, 0);
	SetRect(World.PreviousRegionExtent, 0, 416, 0, 256);
	Alternate.setPos(NVec3(128, 200, -17));
	// The player stands in the new room's coordinates; the offset takes it back into the old ones.
	Show(Player, NVec3(5, 100, 0), NVec3(5, 100, 0));
	// Taking the offset away puts the focal point at y = 100 + 208 = 308 in the old room, and the
	// zone's 24 leaves the camera at 284. The extended extents receive the full distances from the
	// world camera: 128 - 5 = 123 and 308 - 200 = 108.
	const NVec3 a = Camera->GetAltCameraPositionForTransition(NVec3(0, -208, 0), NPoint(1, 0));
	EXPECT_FLOAT_EQ(a.x, 128.0f) << "the crossed axis keeps the camera's x";
	EXPECT_FLOAT_EQ(a.y, 284.0f) << "the other axis follows the focal point less the offset";
	EXPECT_FLOAT_EQ(a.z, -17.0f);
	EXPECT_FLOAT_EQ(Camera->ExtendedExtents.x, 123.0f);
	EXPECT_FLOAT_EQ(Camera->ExtendedExtents.y, 108.0f);

	// From y = 380 the zone would give 308 + 24 = 332, but the previous rectangle ends at 416 -
	// 104 = 312. The current rectangle would have given x = 300 and y = 104.
	Alternate.setPos(NVec3(300, 380, -17));
	const NVec3 b = Camera->GetAltCameraPositionForTransition(NVec3(0, -208, 0), NPoint(1, 0));
	EXPECT_FLOAT_EQ(b.x, 128.0f) << "clamped into the previous rectangle, not the current one";
	EXPECT_FLOAT_EQ(b.y, 312.0f);
}

TEST_F(FollowCameraTest, TheExtentIsReadOnEveryApplyAndTheFiveKeysRoundTrip)
{
	NDefFileNode block;
	block.Name = NHashedString("Cam2D");
	NDefFileNode extent;
	extent.Name = NHashedString("Extent");
	extent.AddChild(physicstest::Vector(16, 24, 0));
	block.AddChild(extent);
	NUtilVector<NString> none;
	Camera->ApplyDefinitionData(block, none, false);
	EXPECT_FLOAT_EQ(Camera->CameraExtents.x, 16.0f);
	EXPECT_FLOAT_EQ(Camera->CameraExtents.y, 24.0f);
	// A definition without Extent is not a no-op: the zone set just above goes back to zero.
	NDefFileNode empty;
	Camera->ApplyDefinitionData(empty, none, false);
	EXPECT_FLOAT_EQ(Camera->CameraExtents.x, 0.0f) << "a block without it resets the zone";

	Camera->bExtendedCamera = true;
	// The values differ from one another, and the two smoothing flags are opposite, so keys
	// swapped between saving and loading would be caught.
	Camera->CameraExtents = NVec3(8, 12, 3);
	Camera->bSmoothExtentsX = true;
	Camera->bSmoothExtentsY = false;
	Camera->ExtendedExtents = NVec2(40.5f, 7.25f);
	Camera->bPostureLook = true;
	NDefFileNode saved;
	Camera->CollateSerialData(saved, none);
	Cam2DComponent loaded(EEnforcement_None);
	loaded.ApplyDefinitionData(saved, none, true);
	EXPECT_TRUE(loaded.bExtendedCamera);
	EXPECT_FLOAT_EQ(loaded.CameraExtents.x, 8.0f);
	EXPECT_FLOAT_EQ(loaded.CameraExtents.y, 12.0f);
	EXPECT_FLOAT_EQ(loaded.CameraExtents.z, 3.0f);
	EXPECT_TRUE(loaded.bSmoothExtentsX);
	EXPECT_FALSE(loaded.bSmoothExtentsY);
	EXPECT_FLOAT_EQ(loaded.ExtendedExtents.x, 40.5f);
	EXPECT_FLOAT_EQ(loaded.ExtendedExtents.y, 7.25f);
	EXPECT_FALSE(loaded.bPostureLook) << "the look state is not saved";
}

// An entity lacking both components must be tolerated by each entry point, including the per-frame
// Update.
TEST_F(FollowCameraTest, WithoutCameraOrSpatialItAnswersTheOriginAndMovesNothing)
{
	NEntity bare(EEnforcement_None);
	Cam2DComponent* lone = bare.AddComponent<Cam2DComponent>();
	// Starts as true so that a write to the reference argument on the early way out would show.
	bool still = true;
	const NVec3 p = lone->GetCameraPosition(true, still);
	EXPECT_FLOAT_EQ(p.x, 0.0f);
	EXPECT_FLOAT_EQ(p.y, 0.0f);
	EXPECT_TRUE(still) << "untouched";
	EXPECT_FLOAT_EQ(lone->GetAltCameraPositionForTransition(NVec3(), NPoint(1, 0)).x, 0.0f);
	lone->Update(Frame);
	lone->InitCamera();
	EXPECT_FALSE(lone->bSmoothExtentsY) << "InitCamera still resets the smoothing flags";
}

} // namespace
