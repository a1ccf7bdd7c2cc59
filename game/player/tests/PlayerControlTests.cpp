// The side-view player's control step with control values set in the "Gameplay" and "Menus" groups:
// the attack and throw it starts, the move, jumps and posture it hands over, and the things in reach
// its presses use. The physics component records the three calls the step makes of it; the game is the
// shared recording fake with the player's (the open dialog the game drives instead is the game's test).
#include <gtest/gtest.h>

#include <string>

#include "PlayerControlFixture.h"
#include "components/NFrobComponent.h"
#include "objects/DoorComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "player/tests/FakePlayerHost.h"
#include "support/TestSupport.h"

namespace
{
using namespace playertest;

// The step with the player's host faked: no dialog open, a status press recorded.
class PlayerControl : public ControlFixture
{
protected:
	FakePlayerHost PlayerGame{Host};
};

TEST_F(PlayerControl, ThePrimaryAttackFollowsGroundPostureDirectionAndCooldown)
{
	const struct
	{
		const char* Name;
		bool Grounded;
		int Posture; // the previous step's
		bool Up, Down, DirStab, Cooling;
		const char* Expected;
	} cases[] = {
	    {"air down stab", false, 0, false, true, true, false, "DownThrust"},
	    {"air up stab", false, 0, true, false, true, false, "UpThrust"},
	    {"crouched, up held", true, 1, true, false, true, false, "AttackLow"},
	    {"ground up stab", true, 0, true, false, true, false, "StabUp"},
	    {"ground cooling", true, 0, false, false, false, true, "AttackHigh"},
	    {"air cooling", false, 0, false, false, false, true, "AIR_AttackHigh"},
	    {"ground", true, 0, false, false, false, false, "AttackHighWindup"},
	    {"air down, no stab", false, 0, false, true, false, false, "AIR_AttackHighWindup"},
	    {"air up, cooling, no stab", false, 2, true, false, false, true, "AIR_AttackHigh"},
	};
	for (const auto& c : cases)
	{
		ReleaseAll();
		StopAll();
		Physics->bGrounded = c.Grounded;
		Crouch->Posture = c.Posture;
		SetFlag("CanDoDirStab", c.DirStab);
		if (c.Cooling)
			SetPlaying("AttackHighCooldown");
		Informant->NextEntity = NString("stale");
		Informant->CostResource = NHashedString("Bombs");
		Informant->Cost = 4;
		Press("Interact");
		if (c.Up)
			Hold("Enter");
		if (c.Down)
			Hold("JumpDown");
		const Handoff* handoff = Tick();
		EXPECT_EQ(Playing(), c.Expected) << c.Name;
		EXPECT_EQ(Informant->NextEntity, "Sword") << c.Name;
		EXPECT_TRUE(Informant->CostResource == NHashedString()) << c.Name << ": a swing costs nothing";
		EXPECT_EQ(Informant->Cost, 0) << c.Name;
		ASSERT_NE(handoff, nullptr) << c.Name;
		EXPECT_FLOAT_EQ(handoff->Move.x, 0.0f) << c.Name;
	}

	// Without a "Primary" item "Interact" starts nothing.
	ReleaseAll();
	StopAll();
	Equipment->Locations[NHashedString("Primary")].Items.setSize(0);
	Press("Interact");
	Tick();
	EXPECT_EQ(Playing(), "") << "empty Primary";
}

TEST_F(PlayerControl, ThrowsAreRefusedByTheirCostOrOffScreen)
{
	const struct
	{
		const char* Name;
		const char* Control;
		const char* Secondary; // worn in "Secondary", empty: none
		int Ammo, Bombs;
		bool Grounded;
		int Posture;
		bool OnScreen;
		const char* Expected;   // the sequence, empty: none
		const char* NextEntity; // what the informant was given
		const char* Resource;
		int Cost;
	} cases[] = {
	    {"ammo short of the cost", "AltWeapon", "Boomerang", 2, 3, true, 0, true, "", "Boomerang", "Ammo", 3},
	    {"ammo meets the cost", "AltWeapon", "Boomerang", 3, 3, true, 0, true, "Throw", "Boomerang", "Ammo", 3},
	    {"the last Throw Cost", "AltWeapon", "Chakram", 4, 3, true, 0, true, "", "Chakram", "Ammo", 5},
	    {"no secondary item", "AltWeapon", "", 9, 3, true, 0, true, "", "Bomb", "Ammo", 1},
	    {"no bombs", "Bomb", "", 3, 0, true, 0, true, "", "Bomb", "Bombs", 1},
	    {"crouched bomb", "Bomb", "", 3, 1, true, 1, true, "Drop", "Bomb", "Bombs", 1},
	    {"airborne bomb", "Bomb", "", 3, 1, false, 2, true, "AIR_Throw", "Bomb", "Bombs", 1},
	    {"off screen", "Bomb", "", 3, 3, true, 0, false, "", "Bomb", "Bombs", 1},
	};
	for (const auto& c : cases)
	{
		ReleaseAll();
		StopAll();
		Equipment->Locations[NHashedString("Secondary")].Items.setSize(0);
		if (c.Secondary[0] != '\0')
			Equipment->Locations[NHashedString("Secondary")].Items.push(NString(c.Secondary));
		SetCounter("Ammo", c.Ammo);
		SetCounter("Bombs", c.Bombs);
		Physics->bGrounded = c.Grounded;
		Crouch->Posture = c.Posture;
		// Without a camera to see it by, the player counts as off screen.
		Host.SpriteCamera = c.OnScreen ? &Camera : nullptr;
		Informant->NextEntity = NString("Bomb");
		Press(c.Control);
		Tick();
		EXPECT_EQ(Playing(), c.Expected) << c.Name;
		EXPECT_EQ(Informant->NextEntity, c.NextEntity) << c.Name;
		EXPECT_TRUE(Informant->CostResource == NHashedString(c.Resource)) << c.Name;
		EXPECT_EQ(Informant->Cost, c.Cost) << c.Name;
	}
	// The crouched bomb was prepared to be dropped, the airborne one (looking up) thrown upwards.
	ReleaseAll();
	StopAll();
	Physics->bGrounded = true;
	Crouch->Posture = 1;
	Host.SpriteCamera = &Camera;
	Press("Bomb");
	Tick();
	EXPECT_FLOAT_EQ(Informant->NextVelocity.x, 7.0f) << "ThrowType Drop";

	// "AltWeapon" is asked before "Bomb"; an attack in the same step prevents the throw.
	ReleaseAll();
	StopAll();
	Crouch->Posture = 0;
	Equipment->Locations[NHashedString("Secondary")].Items.push(NString("Boomerang"));
	SetCounter("Ammo", 3);
	Press("Bomb");
	Press("AltWeapon");
	Tick();
	EXPECT_EQ(Informant->NextEntity, "Boomerang");
	ReleaseAll();
	StopAll();
	Press("Bomb");
	Press("Interact");
	Tick();
	EXPECT_EQ(Playing(), "AttackHighWindup") << "the swing, not the bomb";
}

TEST_F(PlayerControl, TheStickSharesItsDeflectionBetweenWalkingAndPosture)
{
	const struct
	{
		const char* Name;
		float Right, Up, Down, Threshold;
		float X;
		int Posture;
	} cases[] = {
	    {"mostly up", 0.6f, 0.7f, 0.0f, -1.0f, 0.0f, 2},       {"slightly down", 1.0f, 0.0f, 0.3f, -1.0f, 1.0f, 0},
	    {"analogue", 0.5f, 0.0f, 0.0f, -1.0f, 0.5f, 0},        {"below the threshold", 0.4f, 0.0f, 0.0f, 0.5f, 0.0f, 0},
	    {"at the threshold", 0.5f, 0.0f, 0.0f, 0.5f, 1.0f, 0}, {"crouching", 0.0f, 0.0f, 0.6f, -1.0f, 0.0f, 1},
	};
	Physics->bGrounded = false;
	for (const auto& c : cases)
	{
		ReleaseAll();
		Hold("MoveRight", c.Right);
		Hold("Enter", c.Up);
		Hold("JumpDown", c.Down);
		Physics->MyConstants.MovementThreshold = c.Threshold;
		const Handoff* handoff = Tick();
		ASSERT_NE(handoff, nullptr) << c.Name;
		EXPECT_NEAR(handoff->Move.x, c.X, 1e-5f) << c.Name;
		EXPECT_EQ(Crouch->Posture, c.Posture) << c.Name;
	}
	// On the ground a look-up or a crouch stands still; a walk turns the player.
	Physics->MyConstants.MovementThreshold = -1.0f;
	Physics->bGrounded = true;
	ReleaseAll();
	Hold("MoveLeft");
	Hold("Enter", 0.6f);
	EXPECT_FLOAT_EQ(Tick()->Move.x, 0.0f) << "looking up on the ground";
	ReleaseAll();
	Hold("MoveLeft");
	EXPECT_FLOAT_EQ(Tick()->Move.x, -1.0f);
	EXPECT_EQ(Facing->Facing, NFacingComponent::Facing_Left);
	// An attack in the air zeroes the move too.
	Physics->bGrounded = false;
	ReleaseAll();
	Hold("MoveRight");
	SetPlaying("AIR_AttackHighWindup");
	EXPECT_FLOAT_EQ(Tick()->Move.x, 0.0f) << "attacking in the air";
	EXPECT_EQ(Facing->Facing, NFacingComponent::Facing_Left) << "no turning while attacking";
}

// The swing or throw a press starts holds the player from that very step: no walk, no turn.
TEST_F(PlayerControl, ASwingOrThrowStartedThisStepStopsTheWalkAndTheTurn)
{
	const struct
	{
		const char* Name;
		const char* Pressed;
		bool Grounded;
		int Bombs;
		const char* Playing;
		float X;
		int32_t Facing;
	} cases[] = {
	    {"a swing on the ground", "Interact", true, 3, "AttackHighWindup", 0.0f, NFacingComponent::Facing_Right},
	    {"a swing in the air", "Interact", false, 3, "AIR_AttackHighWindup", 0.0f, NFacingComponent::Facing_Right},
	    {"a bomb thrown", "Bomb", true, 3, "Throw", 0.0f, NFacingComponent::Facing_Right},
	    {"a bomb thrown in the air", "Bomb", false, 3, "AIR_Throw", 0.0f, NFacingComponent::Facing_Right},
	    {"a refused throw: the walk goes on", "Bomb", true, 0, "", -1.0f, NFacingComponent::Facing_Left},
	};
	for (const auto& c : cases)
	{
		ReleaseAll();
		StopAll();
		Physics->bGrounded = c.Grounded;
		Crouch->Posture = 0;
		SetCounter("Bombs", c.Bombs);
		Facing->Facing = NFacingComponent::Facing_Right;
		Hold("MoveLeft");
		Press(c.Pressed);
		const Handoff* handoff = Tick();
		EXPECT_EQ(Playing(), c.Playing) << c.Name;
		ASSERT_NE(handoff, nullptr) << c.Name;
		EXPECT_FLOAT_EQ(handoff->Move.x, c.X) << c.Name;
		EXPECT_EQ(Facing->Facing, c.Facing) << c.Name;
	}
}

TEST_F(PlayerControl, JumpsDownJumpsLaddersAndStun)
{
	const struct
	{
		const char* Name;
		bool Climbing, CanDownJump, Stunned;
		float Down; // "JumpDown" held at this value (0: not)
		bool CrouchOnly;
		bool Jump, DownJump;
		int JumpsAfter; // JumpsRemaining afterwards, with 1 before and MaxJumps 2
	} cases[] = {
	    {"plain jump", false, false, false, 0.0f, false, true, false, 1},
	    {"crouched on a ledge: a down-jump", false, true, false, 0.8f, false, false, true, 1},
	    {"crouch-only on a ledge: a jump", false, true, false, 0.8f, true, true, true, 1},
	    {"ladder, firmly down: a drop", true, false, false, 0.8f, false, false, true, 1},
	    {"ladder, half down: a jump", true, false, false, 0.5f, false, true, true, 2},
	    {"stunned: no jump", false, false, true, 0.0f, false, false, false, 1},
	    {"stunned on a ladder: still jumps", true, false, true, 0.0f, false, true, false, 2},
	};
	Physics->bGrounded = true;
	Physics->MaxJumps = 2;
	for (const auto& c : cases)
	{
		ReleaseAll();
		StopAll();
		if (c.Climbing)
			SetPlaying("Climb");
		Physics->bCanDownJump = c.CanDownJump;
		Physics->JumpsRemaining = 1;
		Health->RemStunTime = c.Stunned ? 1.0f : 0.0f;
		// The crouch of the previous step.
		Crouch->Posture = c.Down > 0.55f ? 1 : 0;
		Press("Jump");
		if (c.Down > 0.0f)
			Hold("JumpDown", c.Down);
		if (c.CrouchOnly)
			Hold("CrouchOnly");
		const Handoff* handoff = Tick();
		ASSERT_NE(handoff, nullptr) << c.Name;
		EXPECT_EQ(handoff->Jump, c.Jump) << c.Name;
		EXPECT_EQ(handoff->DownJump, c.DownJump) << c.Name;
		EXPECT_EQ(Physics->JumpsRemaining, c.JumpsAfter) << c.Name;
		if (c.Stunned)
		{
			EXPECT_FLOAT_EQ(handoff->Move.x, 0.0f) << c.Name;
		}
	}
	// The regained jump never goes above MaxJumps.
	ReleaseAll();
	StopAll();
	SetPlaying("Climb");
	Health->RemStunTime = 0.0f;
	Physics->JumpsRemaining = 2;
	Press("Jump");
	Tick();
	EXPECT_EQ(Physics->JumpsRemaining, 2);
}

TEST_F(PlayerControl, OnlyFixedStepsOfADisposedPlayerHandOver)
{
	Hold("MoveRight");
	EXPECT_EQ(Tick(4), nullptr) << "mask 4 does nothing";
	Physics->bGrounded = true;
	EXPECT_NE(Tick(), nullptr);
}

TEST_F(PlayerControl, APlayerOfPhysicsAndControlsAloneStillWalksAndJumps)
{
	// No crouch, climb, frob, door, facing, camera, combat or equipment component: their steps are skipped.
	Player bare(EEnforcement_None);
	RecordingPhysics* physics = new RecordingPhysics();
	bare.AdoptComponent(physics, NPhysicsComponent::StaticGetClassName());
	bare.AddComponent<NPlayerControllerComponent>();
	physics->bGrounded = true;
	Hold("MoveRight");
	Hold("JumpDown", 0.3f);
	Press("Jump");
	Press("Interact");
	Press("Bomb");
	Press("Status");
	bare.Tick_CalcUpdate(Step, FixedStep);
	ASSERT_EQ(physics->Calls.size(), 1u);
	EXPECT_NEAR(physics->Calls[0].Move.x, 1.0f, 1e-5f);
	EXPECT_TRUE(physics->Calls[0].Jump);
}

} // namespace

namespace
{
int LeverUses = 0;
void CountLever(NEntity*, NHandle)
{
	++LeverUses;
}
int DoorUses = 0;
void CountDoor(NEntity*, NHandle)
{
	++DoorUses;
}
} // namespace

// A lever (something to frob) and a door in the collision space beside the player, whose probe is the
// player's own "FrobSweep" point: "Interact" uses the lever instead of swinging, a press of "Enter" (not
// a hold) uses the door, and a used door takes that step's jump.
TEST_F(PlayerControl, ThingsInReachTakeTheirPresses)
{
	const std::string box = "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"";
	const std::string extents = "\"><Extents><Vector X=\"8\" Y=\"16\"/></Extents></Primitive></Collision>";
	const std::string at = "<Spatial><Position><Vector X=\"136\" Y=\"104\" Z=\"0\"/></Position></Spatial>";
	Defs.Add("Lever.ndd", at + box + "100000" + extents + "<Frob/>");
	Defs.Add("Gate.ndd", at + box + "80000" + extents + "<Door/>");
	NCollisionComponent* collision = Hero->AddComponent<NCollisionComponent>();
	NCollisionPoint* point = new NCollisionPoint(EEnforcement_None);
	collision->AddPrimitive(point, NHashedString("FrobSweep"));
	point->SetController(Hero->GetComponent<NSpatialComponent>());
	point->SetCollisionFilterType(0);
	NFrobComponent* frob = Hero->AddComponent<NFrobComponent>();
	frob->FrobDistance = 20.0f;
	frob->FrobPrimitive = NHashedString("FrobSweep");
	frob->FrobFilter = 0x100000u;
	DoorComponent* door = Hero->AddComponent<DoorComponent>();
	door->FrobPrimitiveName = NHashedString("FrobSweep");
	door->FrobFilterMask = 0x80000u;
	Facing->Facing = NFacingComponent::Facing_Right;
	Physics->bGrounded = true;

	const struct
	{
		const char* Name;
		const char* Placed; // the definition beside the player, null for none
		const char* Pressed[2];
		const char* Held;
		int LeverUses, DoorUses;
		const char* Playing;
		bool Jump;
	} cases[] = {
	    {"a frob press makes no attack", "Lever.ndd", {"Interact", nullptr}, nullptr, 1, 0, "", false},
	    {"nothing to frob: the press swings", nullptr, {"Interact", nullptr}, nullptr, 0, 0, "AttackHighWindup", false},
	    {"a door frobs nothing: the press swings",
	     "Gate.ndd",
	     {"Interact", nullptr},
	     nullptr,
	     0,
	     0,
	     "AttackHighWindup",
	     false},
	    {"Up pressed at a door uses it and takes the jump", "Gate.ndd", {"Enter", "Jump"}, nullptr, 0, 1, "", false},
	    {"Up held at a door does not", "Gate.ndd", {"Jump", nullptr}, "Enter", 0, 0, "", true},
	    {"Up pressed with no door: the jump stays", nullptr, {"Enter", "Jump"}, nullptr, 0, 0, "", true},
	};
	for (const auto& c : cases)
	{
		ReleaseAll();
		StopAll();
		NEntity* placed = c.Placed != nullptr ? Build(c.Placed) : nullptr;
		if (c.Placed != nullptr)
		{
			ASSERT_NE(placed, nullptr) << c.Name;
			if (NFrobComponent* lever = placed->GetComponent<NFrobComponent>())
				lever->FrobbedDelegate.Functions.push(&CountLever);
			if (DoorComponent* gate = placed->GetComponent<DoorComponent>())
				gate->dOnFrobbed.Functions.push(&CountDoor);
		}
		LeverUses = 0;
		DoorUses = 0;
		for (const char* control : c.Pressed)
			if (control != nullptr)
				Press(control);
		if (c.Held != nullptr)
			Hold(c.Held);
		const Handoff* handoff = Tick();
		EXPECT_EQ(LeverUses, c.LeverUses) << c.Name;
		EXPECT_EQ(DoorUses, c.DoorUses) << c.Name;
		EXPECT_EQ(Playing(), c.Playing) << c.Name;
		ASSERT_NE(handoff, nullptr) << c.Name;
		EXPECT_EQ(handoff->Jump, c.Jump) << c.Name;
		if (placed != nullptr)
			NEntityFactory::DestroyEntity(placed);
	}
}

// A narrator as the level generator spawns it (the narrator's definition joined with the dialog stub, at
// its place beside the player): an Interact press uses it, which opens its talk, and makes no swing.
TEST_F(PlayerControl, ANarratorIsTalkedToNotStruck)
{
	const std::string at = "<Spatial><Position><Vector X=\"136\" Y=\"104\" Z=\"0\"/></Position></Spatial>";
	Defs.Add("Narrator.ndd",
	         testsupport::ReadFile(testsupport::SourcePath("content/game/defs/XP_Warden Osk.xml")) +
	             testsupport::ReadFile(testsupport::SourcePath("content/game/defs/XK_Vure Dialog Stub.xml")) + at);
	NCollisionComponent* collision = Hero->AddComponent<NCollisionComponent>();
	NCollisionPoint* point = new NCollisionPoint(EEnforcement_None);
	collision->AddPrimitive(point, NHashedString("FrobSweep"));
	point->SetController(Hero->GetComponent<NSpatialComponent>());
	point->SetCollisionFilterType(0);
	NFrobComponent* frob = Hero->AddComponent<NFrobComponent>();
	frob->FrobDistance = 20.0f;
	frob->FrobPrimitive = NHashedString("FrobSweep");
	frob->FrobFilter = 0x100000u;
	Facing->Facing = NFacingComponent::Facing_Right;
	Physics->bGrounded = true;

	NEntity* narrator = Build("Narrator.ndd");
	ASSERT_NE(narrator, nullptr);
	NFrobComponent* use = narrator->GetComponent<NFrobComponent>();
	ASSERT_NE(use, nullptr) << "the stub makes the narrator usable";
	use->FrobbedDelegate.Functions.push(&CountLever);
	LeverUses = 0;
	ReleaseAll();
	StopAll();
	Press("Interact");
	(void)Tick();
	EXPECT_EQ(LeverUses, 1) << "the press used the narrator";
	EXPECT_EQ(Playing(), "") << "and made no swing";
	NEntityFactory::DestroyEntity(narrator);
}
