#include "player/SwimComponent.h"

#include "components/DamageInstance.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "base/GameHost.h"
#include "world/TavrinTile.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"

#include <cmath>
#include <limits>

const NComponentTableRow SwimComponent::CreationRow{&NComponentTableRow::Handle<SwimComponent>, {"Swim"}};

namespace
{
// x / 8 truncated toward zero, kept inside the int range (a value that is not finite reads as 0).
int TruncatedCell(float c)
{
	const double cell = std::trunc(static_cast<double>(c) * 0.125);
	if (!std::isfinite(cell))
		return 0;
	if (cell <= static_cast<double>(std::numeric_limits<int>::min()))
		return std::numeric_limits<int>::min();
	if (cell >= static_cast<double>(std::numeric_limits<int>::max()))
		return std::numeric_limits<int>::max();
	return static_cast<int>(cell);
}
} // namespace

SwimComponent::SwimComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void SwimComponent::CommonUpdate(bool w, bool bSplash, bool bEntering)
{
	// Splash and toxic hit happen only on a change.
	if (w == bSwimming)
		return;
	bSwimming = w;
	SetSwimmingProps();
	if (bSplash)
		PlaySplashEffects(bEntering);
	TryToxicDamage();
}

void SwimComponent::SetSwimmingLineDef(bool bInWater, bool bToxic, bool bSplash, bool bEntering)
{
	bLineDefWater = bInWater;
	bLineDefToxic = bInWater ? bToxic : false;
	CommonUpdate(bInWater || bRegionWater, bSplash, bEntering);
}

void SwimComponent::SetSwimmingRegion(bool bInRegion, bool bToxic)
{
	bRegionWater = bInRegion;
	bRegionToxic = bInRegion ? bToxic : false;
	CommonUpdate(bLineDefWater || bInRegion, false, false);
}

void SwimComponent::SetSwimming(bool bSplash, bool bEntering)
{
	CommonUpdate(bLineDefWater || bRegionWater, bSplash, bEntering);
}

void SwimComponent::InitUnderwater()
{
	GameHost* game = GameHost::Installed();
	TavrinWorld* world = game != nullptr ? game->GetWorld() : nullptr;
	WorldComponent* wc = game != nullptr ? game->GetWorldComponent() : nullptr;
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	if (world == nullptr || wc == nullptr || spatial == nullptr)
		return;
	const NVec3 p = spatial->Game_Curr.Position;
	// The tile at its position, else the one at its feet: just inside the lower edge of its box, by the
	// skin a body keeps from what it stands on. The player swims from the moment its feet cross a
	// pool's surface, so one standing in a pool shallower than itself swims while the middle of its box
	// is above the water.
	float feet = p.y;
	if (NCollisionComponent* collision = Resolve<NCollisionComponent>(Owner))
		if (NCollisionInterface* active = collision->GetActivePrimitive();
		    active != nullptr && active->IsA(NCollisionBox::StaticGetClassName()))
			feet += static_cast<NCollisionBox*>(active)->HalfExtents.y - NCollisionSpace::GetInstance()->SkinWidth;
	const NPoint room = wc->CurLoc.Room;
	auto cell = [&](float y)
	{
		return world->GetCellType(room.x, room.y, TruncatedCell(p.x), TruncatedCell(y), RoomSet_Primary,
		                          &world->CurrentRect);
	};
	TavrinTileType type = cell(p.y);
	if (type != TT_Water && type != TT_Toxic)
		type = cell(feet);
	bLineDefWater = type == TT_Water || type == TT_Toxic;
	bLineDefToxic = bLineDefWater && type == TT_Toxic;
	CommonUpdate(bLineDefWater || bRegionWater, false, false);
}

void SwimComponent::Reset()
{
	bLineDefWater = false;
	bRegionWater = false;
}

void SwimComponent::SetSwimmingProps()
{
	NSpatialComponent* spatial = Resolve<NSpatialComponent>(Owner);
	NPhysicsComponent* physics = Resolve<NPhysicsComponent>(Owner);
	if (spatial == nullptr || physics == nullptr)
		return;
	const float v = spatial->Game_Curr.Velocity.y;
	const float before = physics->TERMINAL_VELOCITY;
	NPhysicsConstants constants = physics->DefConstants;
	if (bSwimming)
	{
		constants.FootSpeed *= 0.5f;
		constants.JumpTime *= 2.0f;
	}
	physics->InitConstants(constants, false);
	const float after = physics->TERMINAL_VELOCITY;
	// The vertical speed keeps its proportion to the terminal velocity across the switch.
	if (std::fabs(after) > 0.0f && std::fabs(before) > 0.0f)
		spatial->Game_Curr.Velocity.y = v * after / before;
}

void SwimComponent::PlaySplashEffects(bool bEntering)
{
	static const NHashedString name("SplashAudio", false);
	static const NString enter("splash.nm2"), leave("splashup.nm2");
	// Usage 2: a sound, not music.
	if (GameHost* game = GameHost::Installed())
		game->PlayTune(bEntering ? enter : leave, name, 2);
}

void SwimComponent::TryToxicDamage()
{
	if (!InToxicWater())
		return;
	NHealthComponent* health = Resolve<NHealthComponent>(Owner);
	if (health == nullptr)
		return;
	static const NHashedString toxic("Toxic", false);
	GameHost* game = GameHost::Installed();
	WorldComponent* wc = game != nullptr ? game->GetWorldComponent() : nullptr;
	const NHandle world = wc != nullptr && wc->Owner != nullptr ? ::GetHandle(wc->Owner) : NHandle();
	DamageInstance hit;
	hit.Instigator = world;
	hit.Causer = world;
	hit.Target = ::GetHandle(Owner);
	hit.Damage = 1.0f;
	hit.Type = toxic;
	health->Damage(hit);
	if (hit.bApplied)
		NLogf("Toxic water hurt the player, %.1f health left", static_cast<double>(health->Health));
}

void SwimComponent::Tick_CommitUpdate(float dt, unsigned char groups)
{
	if ((groups & 2) != 0 && dt > 0.0f)
		TryToxicDamage();
}

NHashedString SwimComponent::GetSerialDataTag()
{
	static const NHashedString tag("Swim", false);
	return tag;
}

void SwimComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
