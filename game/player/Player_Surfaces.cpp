// The side-view player's answers to its physics, basing and spatial components: the surfaces it touches,
// its landing and its movement animations.
#include "player/Player.h"

#include <cmath>

#include "components/NAnimComponent.h"
#include "core/NEntity.h"
#include "objects/CrouchComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/Cam2DComponent.h"
#include "player/ClimbComponent.h"
#include "player/SwimComponent.h"
#include "world/CollisionDynamic.h"
#include "base/GameHost.h"
#include "world/TavrinPhysMats.h"
#include "world/TavrinWorld.h"
#include "world/TeleportEntryComponent.h"
#include "world/WorldComponent.h"

namespace
{
// Splits hits for CanWallHug and CanDownJump: a hit on a CollisionDynamic is judged by its surface
// name, while other hits never have their surface read there.
bool IsTileResult(NCollisionResult const& result)
{
	return Cast<CollisionDynamic>(result.HitPrimitive.Get()) != nullptr;
}

// A null entity or one without a ClimbComponent counts as not climbing, so PreserveGroundSpeed and
// IgnoreShallowLedges need no checks of their own.
bool IsClimbing(NEntity* entity)
{
	ClimbComponent* climb = entity != nullptr ? entity->GetComponent<ClimbComponent>() : nullptr;
	return climb != nullptr && climb->IsClimbing();
}
} // namespace

void Player::OnJump(NEntity*, int) {}

void Player::OnUnground(NEntity*) {}

void Player::OnWallHug(NEntity*, NCollisionResult const&) {}

// Refusal is by exclusion: a tile material that is not named below can be hugged, so a new
// unclimbable material has to be added here.
bool Player::CanWallHug(NEntity*, NCollisionResult const& result)
{
	if (!IsTileResult(result))
		return true;
	const NHashedString& surface = result.Feature.Surface;
	return surface != PM_XTT_NoClimb && surface != PM_XTT_VoidSolid;
}

bool Player::CanDownJump(NEntity*, NCollisionResult const& result)
{
	if (IsTileResult(result))
		return result.Feature.Surface == PM_XTT_Ledge || result.Feature.Surface == PM_XTT_Ladder;
	// Bodies that are not tiles carry their own flag; a hit that resolves to no collision
	// component refuses the drop.
	NCollisionComponent* other = Resolve<NCollisionComponent>(result.HitPrimitive.Get());
	return other != nullptr && other->bShallowLedge;
}

bool Player::PreserveGroundSpeed(NEntity* entity)
{
	return IsClimbing(entity);
}

bool Player::IgnoreShallowLedges(NEntity* entity)
{
	return IsClimbing(entity);
}

// The ladder grab is tried first and returns on success: falling through would play the landing
// and call Dismount straight after the mount.
void Player::OnLand(NEntity* entity, NCollisionResult const&, bool)
{
	if (entity == nullptr)
		return;
	ClimbComponent* climb = entity->GetComponent<ClimbComponent>();
	static const NHashedString gameplay("Gameplay", false);
	static const NHashedString jumpDown("JumpDown", false);
	// Landing on a ladder top with down held grabs the ladder and goes on climbing down.
	if (climb != nullptr && IsControlDown(gameplay, jumpDown) && climb->TryMount(true))
		return;
	static const NHashedString jump("Jump", false);
	static const NHashedString land("Land", false);
	if (NAnimComponent* anim = entity->GetComponent<NAnimComponent>())
	{
		// Ends the sequence that UpdateAnims plays in the air before the landing starts.
		anim->Stop(jump, true);
		anim->Play(land, false, -1.0f);
	}
	if (climb != nullptr)
		climb->Dismount();
}

void Player::OnBaseMoved(NEntity* rider, NEntity* base)
{
	Player* player = Cast<Player>(rider);
	if (player == nullptr || base == nullptr)
		return;
	// The camera is brought to the rider's new place, with no time passing, before the room exits
	// are tested, because a room scroll takes its views from the follow camera.
	if (Cam2DComponent* camera = player->GetComponent<Cam2DComponent>())
		camera->Update(0.0f);
	player->CheckTransitionRooms();
}

void Player::ReactToSurfaceType(NHashedString const& surfaceType, NCollisionResult const& result)
{
	GameHost* game = GameHost::Installed();
	if (surfaceType == PM_XTT_Deadly || surfaceType == PM_XTT_VKill || surfaceType == PM_XTT_HKill)
	{
		static const NHashedString instaKill("InstaKill", false);
		WorldComponent* world = game != nullptr ? game->GetWorldComponent() : nullptr;
		// The world entity is named as the killer; without one the handle stays default and Die is
		// called all the same.
		const NHandle killer = world != nullptr && world->Owner != nullptr ? world->Owner->GetHandle() : NHandle();
		Die(killer, instaKill);
	}
	if (SwimComponent* swim = GetComponent<SwimComponent>())
	{
		// The arguments are in water, toxic, splash and entering. The splash is only a request,
		// dropped when swimming does not change, so touching further water tiles stays silent.
		// Going from Water to Toxic still sets the toxic flag, and the next fixed step applies the
		// damage.
		if (surfaceType == PM_XTT_Water)
			swim->SetSwimmingLineDef(true, false, true, true);
		else if (surfaceType == PM_XTT_Toxic)
			swim->SetSwimmingLineDef(true, true, true, true);
		else if (surfaceType == PM_XTT_Water_Exit)
			swim->SetSwimmingLineDef(false, false, true, false);
	}
	// Only a floor under the player crumbles (up is -y, so a floor's normal points to -y), along the line
	// under its box.
	if (surfaceType != PM_XTT_Crumbling || !(result.Normal.y < -0.707f))
		return;
	NCollisionComponent* collision = GetComponent<NCollisionComponent>();
	NCollisionInterface* active = collision != nullptr ? collision->GetActivePrimitive() : nullptr;
	TavrinWorld* world = game != nullptr ? game->GetWorld() : nullptr;
	// The static_cast below rests on this IsA test, since only a box has the half extents needed.
	if (active == nullptr || !active->IsA(NCollisionBox::StaticGetClassName()) || world == nullptr)
		return;
	const NVec3 half = static_cast<NCollisionBox*>(active)->HalfExtents;
	// Down is +y, so adding half.y gives the box's lower edge: position y 100 with half height 12
	// centres the strip at 112, as wide as the box and with a half height of 1.
	world->Crumble(NVec2(result.Position.x, result.Position.y + half.y), NVec2(half.x, 1.0f));
}

void Player::UpdateAnims(float)
{
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	NAnimComponent* anim = GetComponent<NAnimComponent>();
	NPhysicsComponent* physics = GetComponent<NPhysicsComponent>();
	ClimbComponent* climb = GetComponent<ClimbComponent>();
	// While climbing the climb sequence owns the animation.
	if (spatial == nullptr || anim == nullptr || physics == nullptr || climb == nullptr || climb->IsClimbing())
		return;
	static const NHashedString jump("Jump", false);
	static const NHashedString walk("Walk", false);
	static const NHashedString crouch("Crouch", false);
	static const NHashedString lookUp("LookUp", false);
	static const NHashedString downThrust("DownThrust", false);
	static const NHashedString upThrust("UpThrust", false);
	// In the air only Jump is requested. Walk, crouch and look-up are not stopped here; the next
	// grounded call settles them.
	if (!physics->bGrounded)
	{
		anim->Play(jump, false, -1.0f);
		return;
	}
	anim->Stop(jump, true);
	anim->Stop(downThrust, true);
	anim->Stop(upThrust, true);
	const TeleportEntryComponent* entry = GetComponent<TeleportEntryComponent>();
	// An EntryTimer of zero or more also counts as walking, so the walk plays during a teleport
	// entry even at zero horizontal speed.
	if (std::fabs(spatial->Game_Curr.Velocity.x) >= 1e-7f || (entry != nullptr && entry->EntryTimer >= 0.0f))
		anim->Play(walk, false, -1.0f);
	else
		anim->Stop(walk, true);
	// Posture holds one value, so Crouch and LookUp are never both requested; without a
	// CrouchComponent both are stopped.
	const CrouchComponent* posture = GetComponent<CrouchComponent>();
	if (posture != nullptr && posture->Posture == EPosture_Down)
		anim->Play(crouch, false, -1.0f);
	else
		anim->Stop(crouch, true);
	if (posture != nullptr && posture->Posture == EPosture_Up)
		anim->Play(lookUp, false, -1.0f);
	else
		anim->Stop(lookUp, true);
}
