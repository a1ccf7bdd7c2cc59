// The room transition's timing, paths and phases.
#include "player/Transition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/NEntity.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"
#include "components/NCameraComponent.h"
#include "player/Cam2DComponent.h"
#include "player/Player.h"
#include "player/TransitionComponent.h"
#include "render/NCamera.h"
#include "world/TavrinWorld.h"
#include "player/tests/FakePlayerHost.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{

// The two views differ by exactly one room width, 384 against 128, with equal y and z. Nothing
// needs re-centring, so transitions from these inputs have no phase 1 unless a test changes them.
TransitionInputs Aligned(NVec3 player = NVec3(250.0f, 100.0f, 0.0f), float reach = 8.0f)
{
	TransitionInputs inputs;
	inputs.CameraEntering = NVec3(128.0f + 256.0f, 104.0f, -17.0f);
	inputs.CameraNow = NVec3(128.0f, 104.0f, -17.0f);
	inputs.PlayerStart = player;
	inputs.Reach = reach;
	return inputs;
}

// Checks each axis on its own, so a failure shows which one is off; what names the vector in the
// message.
void ExpectVec(const NVec3& actual, const NVec3& expected, const char* what)
{
	EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
	EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
	EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

} // namespace

// The speed scales the time, not the velocity: a room 256 wide takes 256 * 0.002 = 0.512 s at
// speed 1 and 1.024 s at speed 2, and a room 208 high takes 0.416 s.
TEST(Transition, DurationsFollowTransitionSpeed)
{
	const NVec3 noShift(256.0f, 0.0f, 0.0f);
	struct Case
	{
		TransitionType Type;
		NPoint Step;
		float Speed;
		float Expected;
	};
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float inf = std::numeric_limits<float>::infinity();
	// A speed that is zero, negative, NaN or infinite gives a limit of 0, the same as a cut, so a
	// bad setting cannot produce an endless or NaN duration.
	const Case cases[] = {
	    {TransitionType_Scroll, NPoint(1, 0), 1.0f, 0.512f}, {TransitionType_Scroll, NPoint(0, -1), 1.0f, 0.416f},
	    {TransitionType_Scroll, NPoint(1, 0), 2.0f, 1.024f}, {TransitionType_Scroll, NPoint(1, 0), 0.0f, 0.0f},
	    {TransitionType_Scroll, NPoint(1, 0), -1.0f, 0.0f},  {TransitionType_Cut, NPoint(1, 0), 1.0f, 0.0f},
	    {TransitionType_Scroll, NPoint(1, 0), nan, 0.0f},    {TransitionType_Scroll, NPoint(1, 0), inf, 0.0f},
	};
	for (const Case& c : cases)
	{
		TransitionInputs inputs = Aligned();
		// Places the entering view exactly one step away, 256 across or 208 down or up, so no
		// re-centring time is added to the expected limit.
		inputs.CameraEntering = inputs.CameraNow + NVec3(c.Step.x * 256.0f, c.Step.y * 208.0f, 0.0f);
		Transition t(c.Type, c.Step, NVec3(), inputs, c.Speed);
		EXPECT_NEAR(t.GetTimeLimit(), c.Expected, 1e-5f)
		    << "type " << c.Type << " step (" << c.Step.x << ", " << c.Step.y << ") speed " << c.Speed;
		EXPECT_EQ(t.NeedsRecord(), c.Expected > 0.0f) << "an instant transition needs no record";
		// Holds for the instant rows too: the mask does not depend on the duration.
		EXPECT_EQ(t.updateMask, 4);
	}
	(void)noShift;
}

// Phase 1 removes the offset across the travel and phase 2 then makes the travel itself, both at
// 0.002 s per unit: 6 units take 0.012 s and 256 units take 0.512 s.
TEST(Transition, MisalignmentRecentresAcrossTheTravelInPhaseOne)
{
	TransitionInputs inputs = Aligned();
	inputs.CameraEntering.y = 110.0f; // the room entered wants the view 6 units lower
	inputs.DeltaEntering = NVec3(0.0f, -6.0f, 0.0f);
	inputs.DeltaNow = NVec3(0.0f, -6.0f, 0.0f);
	Transition t(TransitionType_Scroll, NPoint(1, 0), NVec3(), inputs, 1.0f);
	EXPECT_NEAR(t.Phase1, 6.0f * 0.002f, 1e-6f);
	EXPECT_NEAR(t.Phase2, 0.512f, 1e-6f);
	// From (384, 110) the first phase changes only y, to 104; the second then changes only x, 384
	// + 256 = 640.
	ExpectVec(t.WorldMiddle, NVec3(384.0f, 104.0f, -17.0f), "world middle: only y re-centred");
	ExpectVec(t.WorldEnd, NVec3(640.0f, 104.0f, -17.0f), "world end: one room along x");
	ExpectVec(t.WorldCameraAt(t.Phase1), t.WorldMiddle, "at the end of phase 1 the cameras stand at their middles");
	ExpectVec(t.SpriteCameraAt(t.Phase1), t.SpriteMiddle, "sprite middle");
	// Sampled halfway through phase 1, at 0.006 s, when the cameras are already under way but the
	// player must not be.
	ExpectVec(t.PlayerAt(t.Phase1 * 0.5f), inputs.PlayerStart, "the player waits through phase 1");
	ExpectVec(t.PlayerAt(t.GetTimeLimit()), inputs.PlayerStart + NVec3(8.0f, 0.0f, 0.0f), "its reach in phase 2");

	// Below 0.1 units the view counts as lined up: no phase 1.
	TransitionInputs small = Aligned();
	small.CameraEntering.y = 104.05f;
	small.DeltaEntering = NVec3(0.0f, -0.05f, 0.0f);
	// The offset of 0.05 is dropped rather than turned into a phase of 0.0001 s, hence the exact
	// comparison with zero.
	Transition aligned(TransitionType_Scroll, NPoint(1, 0), NVec3(), small, 1.0f);
	EXPECT_EQ(aligned.Phase1, 0.0f);
}

TEST(Transition, CutAndDeinitPlaceEverythingAtTheEnds)
{
	NCamera world;
	NCamera sprite;
	// A plain entity, not a Player, on purpose: the inputs are passed in for the scroll, while the
	// second half relies on gathering from it failing.
	NEntity player(EEnforcement_None);
	NSpatialComponent* spatial = player.AddComponent<NSpatialComponent>();
	spatial->Game_Curr.Position = NVec3(250.0f, 100.0f, 0.0f);
	FakeWorldHost game;
	FakePlayerHost host(game);
	game.WorldCamera = &world;
	game.SpriteCamera = &sprite;
	game.Player = &player;

	Transition scroll(TransitionType_Scroll, NPoint(1, 0), NVec3(), Aligned(spatial->Game_Curr.Position), 1.0f);
	scroll.Init();
	// Aligned inputs leave no phase 1, so even this early update moves the player.
	scroll.Update(0.0f, 0.1f);
	EXPECT_GT(spatial->Game_Curr.Position.x, 250.0f) << "phase 2 carries the player";
	// Ends the scroll long before its 0.512 s are over; the cameras and the player must still land
	// on their final places, not stay where the update left them.
	scroll.Deinit(true);
	ExpectVec(world.Pos, scroll.WorldEnd, "deinit: world camera at its end");
	ExpectVec(sprite.Pos, scroll.SpriteEnd, "deinit: sprite camera at its end");
	// The vectors are compared in order, so building the entities before ending the meshes would
	// fail as well.
	EXPECT_EQ(game.Calls, (std::vector<std::string>{"EndCycleMeshes", "CreatePendingEntities"}))
	    << "the outgoing meshes go, then the entered room's remaining entities are built";
	// The start of 250 plus the reach of 8, not added on top of the distance the update had
	// already covered.
	ExpectVec(spatial->Game_Curr.Position, NVec3(258.0f, 100.0f, 0.0f), "deinit: the player its reach over");

	// A player that is no PlayerBase gives nothing to scroll from: the room change cuts, the player stays.
	spatial->Game_Curr.Position = NVec3(10.0f, 20.0f, 0.0f);
	// Without inputs the constructor gathers them itself. That fails for this entity, so the
	// requested scroll ends up with a time limit of 0.
	Transition cut(TransitionType_Scroll, NPoint(1, 0), NVec3());
	EXPECT_EQ(cut.GetTimeLimit(), 0.0f);
	cut.Deinit(false);
	ExpectVec(spatial->Game_Curr.Position, NVec3(10.0f, 20.0f, 0.0f), "a cut without the follow camera");
}

// The game's gathering from a player just carried into the room to the right: the view of the room
// entered is the world camera moved by the shift, the view now the room's home; the deltas measure
// against the stored step start and the player now; the reach is the box's half-width and the skin.
TEST(Transition, GatheredFromThePlayerAndTheWorldCamera)
{
	Player* player = new Player(EEnforcement_None);
	NSpatialComponent* spatial = player->AddComponent<NSpatialComponent>();
	TransitionComponent* saved = player->AddComponent<TransitionComponent>();
	NCollisionComponent* collision = player->AddComponent<NCollisionComponent>();
	NCollisionBox* box = new NCollisionBox(EEnforcement_None);
	// The half-width of 6 plus a skin of 0.015 gives the reach of 6.015 expected below.
	box->HalfExtents = NVec3(6.0f, 8.0f, 0.0f);
	collision->AddPrimitive(box, NHashedString("Body", false));
	// Must match the name the box was added under.
	collision->DefaultPrimitiveName = NHashedString("Body", false);
	spatial->Game_Curr.Position = NVec3(0.0f, 150.0f, 0.0f);
	// The position before the carry, near the right side of the room left, while the current
	// position is already at the left side of the one entered.
	saved->SavedPosition = NVec3(252.0f, 150.0f, 0.0f);
	NCamera world;
	NCamera sprite;
	world.setPos(NVec3(128.0f, 104.0f, -17.0f));
	sprite.setPos(NVec3(128.0f, 104.0f, -17.0f));
	FakeWorldHost game;
	FakePlayerHost host(game);
	game.WorldCamera = &world;
	game.SpriteCamera = &sprite;

	TransitionInputs in;
	// Asserted rather than expected, since the checks that follow read what it fills in.
	ASSERT_TRUE(Transition::GatherFromPlayer(player, NPoint(1, 0), NVec3(), TransitionType_Scroll, in));
	ExpectVec(in.CameraEntering, NVec3(128.0f, 104.0f, -17.0f), "the world camera, no shift");
	ExpectVec(in.CameraNow, NVec3(128.0f, 104.0f, -17.0f), "the room's home");
	// The stored x of 252 lies in the cell from 0 to 256, whose centre is 128, so the view at 128
	// is off by 0; z keeps the camera's -17 against the player's 0.
	ExpectVec(in.DeltaEntering, NVec3(0.0f, 0.0f, -17.0f), "against the stored start, inside its cell");
	ExpectVec(in.DeltaNow, NVec3(0.0f, 0.0f, -17.0f), "against the player now");
	ExpectVec(in.PlayerStart, NVec3(0.0f, 150.0f, 0.0f), "the player's position");
	EXPECT_NEAR(in.Reach, 6.015f, 1e-5f);
	Transition scroll(TransitionType_Scroll, NPoint(1, 0), NVec3(), in, 1.0f);
	EXPECT_NEAR(scroll.GetTimeLimit(), 0.512f, 1e-5f);
	ExpectVec(scroll.WorldEnd, NVec3(384.0f, 104.0f, -17.0f), "the outgoing room slides one room left");
	// One room of 256 before its end: 128 - 256 = -128. Both cameras thus travel the same distance
	// to the right.
	ExpectVec(scroll.SpriteStart, NVec3(-128.0f, 104.0f, -17.0f), "the new room's view starts a room back");
	ExpectVec(scroll.SpriteEnd, NVec3(128.0f, 104.0f, -17.0f), "and ends at its home");

	// A shift moves the view of the room entered; a cut measures no deltas.
	ASSERT_TRUE(Transition::GatherFromPlayer(player, NPoint(0, 1), NVec3(0.0f, -208.0f, 0.0f), TransitionType_Cut, in));
	ExpectVec(in.CameraEntering, NVec3(128.0f, -104.0f, -17.0f), "moved by the shift");
	// The inputs are reused and still held a z of -17 from the scroll, so zero here shows that a
	// cut overwrites the deltas.
	ExpectVec(in.DeltaEntering, NVec3(), "a cut");

	// Not a player: nothing gathered.
	NEntity other(EEnforcement_None);
	// It has a position, so the refusal comes from its type and not from a missing spatial
	// component.
	other.AddComponent<NSpatialComponent>();
	EXPECT_FALSE(Transition::GatherFromPlayer(&other, NPoint(1, 0), NVec3(), TransitionType_Scroll, in));

	// The player and its collision box go first, then the shared collision space, so the next test
	// starts with a new one.
	delete player;
	NCollisionSpace::DestroyInstance();
}

// With a follow camera the views come from it: the room left is the world camera's view clamped into
// the previous scroll rectangle (the crossed axis keeps its value), the view now the sprite camera's
// dead zone around the player in the current rectangle; the room's home is not used.
TEST(Transition, GatheredFromTheFollowCameraWhenThePlayerHasOne)
{
	Player* player = new Player(EEnforcement_None);
	NSpatialComponent* spatial = player->AddComponent<NSpatialComponent>();
	player->AddComponent<TransitionComponent>();
	NCamera world;
	NCamera sprite;
	world.setPos(NVec3(420.0f, 104.0f, -17.0f));
	sprite.setPos(NVec3(300.0f, 104.0f, -17.0f));
	player->AddComponent<NCameraComponent>()->SetCamera(&sprite);
	Cam2DComponent* camera = player->AddComponent<Cam2DComponent>();
	camera->CameraExtents = NVec3(16.0f, 24.0f, 0.0f);
	spatial->Game_Curr.Position = NVec3(200.0f, 150.0f, 0.0f);
	spatial->Init();
	TavrinWorld tiles;
	// The vertical range comes first, then the horizontal one: one room of 208 high and two rooms
	// of 256 wide.
	const float twoCells[4] = {0.0f, 208.0f, 0.0f, 512.0f};
	for (int i = 0; i < 4; ++i)
		tiles.CurrentRegionExtent[i] = tiles.PreviousRegionExtent[i] = twoCells[i];
	FakeWorldHost game;
	FakePlayerHost host(game);
	game.World = &tiles;
	game.WorldCamera = &world;
	game.SpriteCamera = &sprite;

	TransitionInputs in;
	ASSERT_TRUE(Transition::GatherFromPlayer(player, NPoint(1, 0), NVec3(), TransitionType_Scroll, in));
	// The view is 256 wide, so its centre may go no further right than 512 - 128 = 384; the world
	// camera's 420 is cut back to that.
	ExpectVec(in.CameraEntering, NVec3(384.0f, 104.0f, -17.0f), "the world camera's x kept, clamped into the region");
	// The dead zone reaches 16 to either side of the player at 200, from 184 to 216. The sprite
	// camera at 300 is pulled to the nearer edge, 216, which already lies inside the region.
	ExpectVec(in.CameraNow, NVec3(216.0f, 104.0f, -17.0f), "the dead zone's edge, not the player's home at 200");
	ExpectVec(in.PlayerStart, NVec3(200.0f, 150.0f, 0.0f), "the player's position");

	delete player;
	NCollisionSpace::DestroyInstance();
}
