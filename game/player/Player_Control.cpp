// The side-view player's control step: the "Gameplay" controls turned into a dialog's input,
// interactions (things in reach, ladders, doors), attacks and throws, the crouch posture, the facing, jumps and the
// move the physics component is handed.
#include "player/Player.h"

#include <algorithm>
#include <cmath>

#include "combat/AttachmentInformantComponent.h"
#include "combat/CombatComponent.h"
#include "components/NControllerComponent.h"
#include "components/NFacingComponent.h"
#include "components/NFrobComponent.h"
#include "components/NHealthComponent.h"
#include "objects/CrouchComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/Cam2DComponent.h"
#include "player/ClimbComponent.h"
#include "objects/DoorComponent.h"
#include "player/PlayerHost.h"
#include "world/TeleportEntryComponent.h"

namespace
{
// The fixed game step's bit of a tick mask.
constexpr unsigned char FixedStepMask = 2;
// The largest share of the vertical deflection taken off the horizontal one.
constexpr float MaxVerticalShare = 0.9f;
// A direction's value beyond which the posture crouches or looks up.
constexpr float PostureThreshold = 0.55f;
// A move beyond which the player turns.
constexpr float TurnThreshold = 0.01f;
// An air friction at or below which the constants count as having none.
constexpr float NoAirFriction = 0.001f;
// A down deflection at which a jump off a ladder becomes a plain drop.
constexpr float LadderDropThreshold = 0.707107f;

float Sign(float v)
{
	return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// The "Gameplay" controls of one step through the entity's controller; all at rest without one.
class GameplayControls
{
public:
	explicit GameplayControls(NControllerComponent* controls) : Controls(controls) {}
	float Value(const NHashedString& control) const
	{
		return Controls != nullptr ? Controls->GetValue(Group(), control) : 0.0f;
	}
	bool Held(const NHashedString& control) const { return Controls != nullptr && Controls->IsDown(Group(), control); }
	bool Pressed(const NHashedString& control) const
	{
		return Controls != nullptr && Controls->IsDownEdge(Group(), control);
	}

private:
	static const NHashedString& Group()
	{
		static const NHashedString group("Gameplay", false);
		return group;
	}
	NControllerComponent* Controls;
};
} // namespace

void Player::Tick_CalcUpdate(float dt, unsigned char mask)
{
	static const NHashedString moveRight("MoveRight", false);
	static const NHashedString moveLeft("MoveLeft", false);
	static const NHashedString enter("Enter", false);
	static const NHashedString jumpDown("JumpDown", false);
	static const NHashedString crouchOnly("CrouchOnly", false);
	static const NHashedString jumpControl("Jump", false);
	static const NHashedString interact("Interact", false);
	static const NHashedString bomb("Bomb", false);
	static const NHashedString altWeapon("AltWeapon", false);
	static const NHashedString status("Status", false);

	if ((mask & FixedStepMask) == 0 || IsIndisposed())
		return;
	PlayerHost* game = PlayerHost::Installed();
	// An open dialog takes the whole step.
	if (game != nullptr && game->DriveOpenDialog(this))
		return;

	const GameplayControls controls(GetComponent<NControllerComponent>());
	NFrobComponent* frob = GetComponent<NFrobComponent>();
	ClimbComponent* climb = GetComponent<ClimbComponent>();
	CombatComponent* combat = GetComponent<CombatComponent>();
	AttachmentInformantComponent* informant = GetComponent<AttachmentInformantComponent>();
	NPhysicsComponent* physics = GetComponent<NPhysicsComponent>();
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	CrouchComponent* crouch = GetComponent<CrouchComponent>();
	NHealthComponent* health = GetComponent<NHealthComponent>();
	DoorComponent* door = GetComponent<DoorComponent>();

	if (frob != nullptr)
		frob->Update();
	if (door != nullptr)
		door->Update();
	if (climb != nullptr)
		climb->Update();

	if (controls.Pressed(status))
		ShowStatusScreen();

	// Climbing is asked afresh after the ladder steps mount or dismount; attacking and throwing are asked
	// again after this step's swing or throw may have started one.
	bool climbing = climb != nullptr && climb->IsClimbing();
	const auto attackingOrThrowing = [combat, informant]()
	{ return (combat != nullptr && combat->IsAttacking()) || (informant != nullptr && informant->IsThrowing()); };
	bool cameraPostureAllowed = true;
	bool attacked = false;
	if (controls.Pressed(interact))
	{
		cameraPostureAllowed = false;
		const bool frobbed = frob != nullptr && frob->Frob();
		if (!frobbed && !climbing && !attackingOrThrowing())
			attacked = StartPrimaryAttack();
	}

	bool jumpSuppressed = false;
	if (climbing)
	{
		jumpSuppressed = true;
		cameraPostureAllowed = false;
	}
	const bool rising = spatial != nullptr && spatial->Game_Curr.Velocity.y < 0.0f;
	if (climb != nullptr && ((controls.Held(enter) && !rising) || controls.Pressed(enter)) && climb->TryMount(false))
		jumpSuppressed = true;
	if (door != nullptr && controls.Pressed(enter) && door->Frob())
		jumpSuppressed = true;
	if (climb != nullptr && controls.Pressed(jumpDown) && climb->TryMount(true))
		jumpSuppressed = true;

	climbing = climb != nullptr && climb->IsClimbing();

	const bool bombPressed = controls.Pressed(bomb);
	const bool altPressed = controls.Pressed(altWeapon);
	if (bombPressed || altPressed)
	{
		if (!attacked)
			StartThrow(altPressed);
		cameraPostureAllowed = false;
	}

	// A stick pushed mostly up or down does not also walk: the vertical deflection eats into the
	// horizontal one.
	float x = std::clamp(controls.Value(moveRight) - controls.Value(moveLeft), -1.0f, 1.0f);
	const float vertical = std::min(std::max(controls.Value(enter), controls.Value(jumpDown)), MaxVerticalShare);
	x = Sign(x) * std::max(0.0f, std::fabs(x) - vertical) / (1.0f - vertical);

	if (TeleportEntryComponent* teleport = GetComponent<TeleportEntryComponent>())
		teleport->Upkeep(dt, jumpSuppressed, x);
	if (physics != nullptr)
		physics->UpdateMoveAttemptForWallSliding(x, dt);

	const bool down = controls.Value(jumpDown) > PostureThreshold || controls.Value(crouchOnly) > PostureThreshold;
	const bool up = controls.Value(enter) > PostureThreshold;
	const int posture = down ? EPosture_Down : (up ? EPosture_Up : EPosture_None);

	bool walkedByElevator = false;
	NBasingComponent* basing = GetComponent<NBasingComponent>();
	NEntity* base = basing != nullptr ? basing->Base : nullptr;
	if (posture != EPosture_None && base != nullptr)
		walkedByElevator = AskBaseForWalk(base, x, cameraPostureAllowed);
	if (crouch != nullptr && !walkedByElevator)
		crouch->Posture = posture;
	const int currentPosture = crouch != nullptr ? crouch->Posture : EPosture_None;

	const bool grounded = physics != nullptr && physics->bGrounded;
	// A swing or throw that started this step already holds the player still and keeps its facing.
	const bool busy = attackingOrThrowing();
	if ((grounded && (currentPosture == EPosture_Down || currentPosture == EPosture_Up)) || busy)
		x = 0.0f;

	float y = 0.0f;
	if (climbing)
		y = std::clamp(controls.Value(jumpDown) - controls.Value(enter), -1.0f, 1.0f);
	if (climb != nullptr && y <= 0.0f && x != 0.0f && climb->IsAtTopOfLadder())
	{
		// Pushing sideways at the top of a ladder climbs out.
		y = std::clamp(y - std::fabs(x), -1.0f, 1.0f);
		x = 0.0f;
	}

	if (physics != nullptr && physics->MyConstants.MovementThreshold >= 0.0f)
		x = std::fabs(x) >= physics->MyConstants.MovementThreshold ? Sign(x) : 0.0f;

	const bool stunned = health != nullptr && health->RemStunTime > 0.0f;
	if (stunned)
	{
		x = 0.0f;
		y = 0.0f;
	}

	NFacingComponent* facing = GetComponent<NFacingComponent>();
	if (facing != nullptr && !busy)
	{
		const bool mayTurn = physics == nullptr || !physics->MyConstants.bHasAirFriction ||
		                     std::fabs(physics->MyConstants.AirFriction) > NoAirFriction || grounded || climbing;
		if (mayTurn && x > TurnThreshold)
			facing->Facing = NFacingComponent::Facing_Right;
		else if (mayTurn && x < -TurnThreshold)
			facing->Facing = NFacingComponent::Facing_Left;
	}

	const bool jumpHeld = controls.Held(jumpControl);
	const bool jumpPressedNow = controls.Pressed(jumpControl);
	bool jump = false;
	bool jumpPressed = false;
	if (!jumpSuppressed)
	{
		const bool downJumpHere = currentPosture == EPosture_Down && physics != nullptr && physics->bCanDownJump &&
		                          !controls.Held(crouchOnly);
		if (!downJumpHere && jumpPressedNow)
			jump = jumpPressed = !stunned;
	}
	if (climbing && jumpPressedNow && !controls.Pressed(enter))
	{
		climb->Dismount();
		climbing = climb->IsClimbing();
		// Holding down firmly lets the player simply drop.
		if (y < LadderDropThreshold)
		{
			jumpSuppressed = false;
			jump = jumpPressed = true;
			if (physics != nullptr)
				physics->JumpsRemaining = std::min(physics->JumpsRemaining + 1, physics->MaxJumps);
		}
	}
	if (physics != nullptr && physics->bAllowRejump)
	{
		if (jumpHeld)
			jump = jumpPressed = true;
		physics->bAllowRejump = false;
	}
	const bool downJump = controls.Held(jumpDown) && jumpPressedNow;

	if (Cam2DComponent* camera = GetComponent<Cam2DComponent>())
	{
		const bool still = walkedByElevator || jumpPressed || !cameraPostureAllowed || climbing || !grounded;
		camera->NotifyOfPosture(static_cast<EPosture>(still ? EPosture_None : posture));
	}

	if (physics == nullptr)
		return;
	const NVec3 move(x, y, 0.0f);
	physics->Function1_GravityUpkeep(jumpHeld);
	physics->Function2_ApplyMoveAttempt(move, jump, jumpHeld, downJump, dt, climbing);
	physics->Function3_PrepareIntegration(move, jump, climbing);
}
