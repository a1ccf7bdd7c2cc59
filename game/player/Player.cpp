#include "player/Player.h"

#include <cmath>

#include "components/DamageInstance.h"
#include "components/NAnimComponent.h"
#include "components/NFacingComponent.h"
#include "components/NHealthComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "world/TavrinGameServices.h"

const NEntityTableRow Player::CreationRow{"Player", &NEntityTableRow::Construct<Player>};

namespace
{
// The fixed game step's bit of a tick mask.
constexpr unsigned char FixedStepMask = 2;
} // namespace

Player::Player(EEnforcement) : PlayerBase(EEnforcement_None) {}

void Player::Tick_CommitUpdate(float dt, unsigned char mask)
{
	if ((mask & FixedStepMask) == 0 || IsTransitioning())
		return;
	NPhysicsComponent* physics = GetComponent<NPhysicsComponent>();
	if (physics == nullptr)
	{
		if (NSpatialComponent* spatial = GetComponent<NSpatialComponent>())
			spatial->Integrate(dt);
		CheckTransitionRooms();
		return;
	}
	physics->Function4_CommitUpkeep(dt);
	physics->Function5_Integrate(dt);
	physics->Function6_ApplyTerminalVelocity();
	physics->Function7_TickGracePeriods(dt);
	CheckTransitionRooms();
	UpdateAnims(dt);
}

void Player::TurnToward(float moveX)
{
	NFacingComponent* facing = GetComponent<NFacingComponent>();
	NPhysicsComponent* physics = GetComponent<NPhysicsComponent>();
	if (facing == nullptr || physics == nullptr)
		return;
	// In the air a player whose constants keep the take-off momentum (air friction 0) cannot turn.
	const NPhysicsConstants& constants = physics->MyConstants;
	const bool mayTurn = !constants.bHasAirFriction || std::fabs(constants.AirFriction) > 0.001f || physics->bGrounded;
	if (!mayTurn)
		return;
	if (moveX > 0.01f)
		facing->Facing = NFacingComponent::Facing_Right;
	else if (moveX < -0.01f)
		facing->Facing = NFacingComponent::Facing_Left;
}

void Player::UpdateAnims(float)
{
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	NAnimComponent* anim = GetComponent<NAnimComponent>();
	NPhysicsComponent* physics = GetComponent<NPhysicsComponent>();
	if (spatial == nullptr || anim == nullptr || physics == nullptr)
		return;
	static const NHashedString jump("Jump", false);
	static const NHashedString walk("Walk", false);
	static const NHashedString downThrust("DownThrust", false);
	static const NHashedString upThrust("UpThrust", false);
	if (!physics->bGrounded)
	{
		anim->Play(jump, false, -1.0f);
		return;
	}
	anim->Stop(jump, true);
	anim->Stop(downThrust, true);
	anim->Stop(upThrust, true);
	if (std::fabs(spatial->Game_Curr.Velocity.x) >= 1e-7f)
		anim->Play(walk, false, -1.0f);
	else
		anim->Stop(walk, true);
}

bool Player::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	return NShaderParamInformant::SetParam(mapping, pass, informant);
}

void Player::Die(NHandle source, NHashedString cause)
{
	NHealthComponent* health = GetComponent<NHealthComponent>();
	if (health == nullptr || health->Health + health->Shield <= 0.0f)
		return;
	DamageInstance hit;
	hit.Instigator = source;
	hit.Causer = source;
	hit.Target = GetHandle();
	hit.Type = cause;
	health->Kill(hit);
}
