#include "player/Player.h"

#include <cmath>

#include "components/DamageInstance.h"
#include "components/NAnimComponent.h"
#include "components/NFacingComponent.h"
#include "components/NHealthComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "components/NCameraComponent.h"
#include "components/NFrobComponent.h"
#include "components/NGUIDComponent.h"
#include "entity/NDataComponent.h"
#include "entity/NSerialResource.h"
#include "objects/DoorComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "player/PlayTimeComponent.h"
#include "player/SwimComponent.h"
#include "world/EventLockComponent.h"
#include "base/GameHost.h"
#include "player/PlayerHost.h"
#include "world/WorldComponent.h"

const NEntityTableRow Player::CreationRow{"Player", &NEntityTableRow::Construct<Player>};

namespace
{
// The fixed game step's bit of a tick mask.
constexpr unsigned char FixedStepMask = 2;

// The delegate's list becomes exactly function: whatever was registered before is dropped.
template <typename D, typename F> void Assign(D& delegate, F function)
{
	delegate.Functions.clear();
	delegate.Functions.push(function);
}

// Whether the entity's physics were just loaded from the save store (its package holds a physics
// block): such a player goes on with the motion it was saved with.
bool PhysicsRestoredFromSave(NEntity* entity, NPhysicsComponent& physics)
{
	const NGUIDComponent* guid = entity->GetComponent<NGUIDComponent>();
	NSerialResource* store = NSerialResource::Instance;
	if (guid == nullptr || store == nullptr || !store->HasSerialData(guid->GetGUID(), gNullStr))
		return false;
	const NSerialDataPackage& package = store->GetSerialData(guid->GetGUID(), nullptr, gNullStr);
	return !package.TopNode.GetChildByName(physics.GetSerialDataTag(), 0).IsDummy;
}
} // namespace

Player::Player(EEnforcement) : PlayerBase(EEnforcement_None) {}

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

bool Player::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	return NShaderParamInformant::SetParam(mapping, pass, informant);
}

void Player::PostDefinition()
{
	if (PlayerHost* host = PlayerHost::Installed())
		host->WirePlayerDialogs(this);
	GameHost* game = GameHost::Installed();
	if (NBasingComponent* basing = GetComponent<NBasingComponent>())
		Assign(basing->dBaseMoved, &Player::OnBaseMoved);
	if (NCameraComponent* camera = GetComponent<NCameraComponent>(); camera != nullptr && game != nullptr)
		camera->SetCamera(game->GetSpriteCamera());
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	if (spatial != nullptr)
		Assign(spatial->OnCollision, &PlayerBase::OnCollision);
	NPhysicsComponent* physics = GetComponent<NPhysicsComponent>();
	if (physics != nullptr)
	{
		Assign(physics->dOnJump, &Player::OnJump);
		Assign(physics->dOnLand, &Player::OnLand);
		Assign(physics->dOnUnground, &Player::OnUnground);
		Assign(physics->dOnWallHug, &Player::OnWallHug);
		Assign(physics->dCanWallHug, &Player::CanWallHug);
		Assign(physics->dCanDownJump, &Player::CanDownJump);
		Assign(physics->dPreserveGroundSpeed, &Player::PreserveGroundSpeed);
		Assign(physics->dIgnoreShallowLedges, &Player::IgnoreShallowLedges);
	}
	NCollisionComponent* collision = GetComponent<NCollisionComponent>();
	if (collision != nullptr)
		Assign(collision->OnAnyHitDelegate, &PlayerBase::OnAnyHit);
	if (NDataComponent* data = GetComponent<NDataComponent>())
		Assign(data->dWriteCallbacks, &PlayerBase::OnDataWritten);
	SetUpPhysComp();

	static const NHashedString frobSweep("FrobSweep", false);
	if (NFrobComponent* frob = GetComponent<NFrobComponent>())
	{
		frob->FrobDistance = 20.0f;
		frob->FrobPrimitive = frobSweep;
		frob->FrobFilter = 0x100000u;
	}
	if (DoorComponent* door = GetComponent<DoorComponent>())
	{
		door->FrobPrimitiveName = frobSweep;
		door->FrobFilterMask = 0x80000u;
	}
	if (collision != nullptr)
	{
		// A second wiring keeps the point the first one made: a new one would leave the old in the
		// collision space, controlled by a spatial component that may be gone.
		NCollisionInterface* point = collision->GetPrimitiveByName(frobSweep);
		if (point == nullptr || !point->IsA(NCollisionPoint::StaticGetClassName()))
		{
			point = new NCollisionPoint(EEnforcement_None);
			collision->AddPrimitive(point, frobSweep);
		}
		point->SetController(spatial);
		point->SetCollisionFilterType(0);
	}

	if (NHealthComponent* health = GetComponent<NHealthComponent>())
	{
		Assign(health->dOnDamaged, &Player::OnHealthDamaged);
		Assign(health->dOnDepleted, &Player::OnHealthDepleted);
		Assign(health->dOnDied, &Player::OnDied);
		Assign(health->dOverrideCanCauseDamage, &Player::OverrideCanCauseDamage);
	}
	NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
	if (SwimComponent* swim = GetComponent<SwimComponent>())
		swim->SetSwimmingProps();
	// A new player starts standing and still. One loaded from a save (a quick load, an attract run's
	// playback) keeps what the save holds: saved in the air, it falls or rises on, with the jumps and
	// the gravity it had, as it did when the save was written.
	if (physics != nullptr && !PhysicsRestoredFromSave(this, *physics))
		physics->OnSpawn(false);
}

bool Player::TryGround(float lift, float reach)
{
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	NCollisionComponent* collision = GetComponent<NCollisionComponent>();
	NCollisionInterface* active = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
	if (spatial == nullptr || active == nullptr || !std::isfinite(lift) || !std::isfinite(reach))
	{
		if (spatial != nullptr)
			spatial->Init();
		return false;
	}
	spatial->Game_Curr.Position.y -= lift;
	// Shared by every call; the sweep fills it anew each time.
	static NUtilVector<NCollisionResult> results;
	results.clear();
	const NVec3 from = spatial->Game_Curr.Position;
	const NVec3 to = from + NVec3(0.0f, reach, 0.0f);
	const uint32_t flags = 0;
	const bool clear = NCollisionSpace::GetInstance()->Sweep(results, active, from, to, flags, collision->SweepFilter);
	if (clear || results.Count == 0)
	{
		spatial->Game_Curr.Position.y += lift;
		spatial->Init();
		return false;
	}
	const NCollisionResult ground = results.Data[0];
	spatial->Game_Curr.Position = NVec3(ground.Position.x, ground.Position.y, 0.0f);
	if (NPhysicsComponent* physics = GetComponent<NPhysicsComponent>())
	{
		physics->OnSpawn(false);
		physics->Land(ground);
		spatial->Game_Curr.Velocity = NPhysicsGlobals::WorldUp * -physics->TERMINAL_VELOCITY;
		physics->Function3_PrepareIntegration(NVec3(), false, false);
	}
	spatial->Init();
	return true;
}

void Player::OnInitialLevelLoad(bool reset, float playTime, bool)
{
	if (NFacingComponent* facing = GetComponent<NFacingComponent>())
		facing->Facing = NFacingComponent::Facing_Right;
	if (NHealthComponent* health = GetComponent<NHealthComponent>(); health != nullptr && reset)
		health->ResetHealth(NHandle());
	TryGround(4.0f, 12.0f);
	PlayerHost* host = PlayerHost::Installed();
	GameHost* game = GameHost::Installed();
	if (playTime > 0.0f && host != nullptr)
		if (PlayTimeComponent* time = Resolve<PlayTimeComponent>(host->GetSessionEventEntity()))
			time->PlayTime = playTime;
	if (game == nullptr)
		return;
	WorldComponent* world = game->GetWorldComponent();
	if (EventLockComponent* lock = world != nullptr ? Resolve<EventLockComponent>(world) : nullptr)
		lock->ReleaseAll();
}
