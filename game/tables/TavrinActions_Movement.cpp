// The movement actions: brake, launch, accelerate, stop, set gravity, switch flying and blow up the
// tiles around an entity. Each acts on the spatial component of the entity its argument 1 names.
#include "tables/TavrinActionCallbacks.h"

#include <cmath>

#include "core/NLeading.h"
#include "entity/NLogicCore.h"
#include "objects/FlyingComponent.h"
#include "physics/NCollisionResult.h"
#include "physics/NSpatialComponent.h"
#include "base/GameHost.h"
#include "world/TavrinWorld.h"

namespace
{
using T = TavrinActionCallbacks;

NSpatialComponent* SpatialArg(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!T::HasArg(tokens, 1))
		return nullptr;
	return NLogicCore::ResolveFromToken<NSpatialComponent>(tokens.Data[1], self, other);
}

// Acceleration -(1 / seconds) x velocity, so the entity comes to rest after that many seconds. A time
// whose inverse is not finite (0, NaN, or one so small 1/t overflows) would put an infinite or NaN
// acceleration into physics: then nothing changes and false is answered.
bool BrakeOver(NSpatialComponent& spatial, float seconds)
{
	const float inverse = 1.0f / seconds;
	if (!std::isfinite(inverse))
		return false;
	spatial.Game_Curr.Acceleration = spatial.Game_Curr.Velocity * -inverse;
	spatial.Init();
	return true;
}
} // namespace

void TavrinActionCallbacks::Act_Brake(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	if (spatial == nullptr)
		return;
	(void)BrakeOver(*spatial, HasArg(tokens, 2) ? tokens.Data[2].GetFloat() : 1.0f);
}

void TavrinActionCallbacks::Act_Zip(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count != 4)
		return;
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	NSpatialComponent* target = Resolve<NSpatialComponent>(GetPlayer());
	if (spatial == nullptr || target == nullptr)
		return;
	const float speed = ValueArg(tokens, 2, self, other).GetFloat();
	const float lead = ValueArg(tokens, 3, self, other).GetFloat();
	const NSpatialState& own = spatial->Game_Curr;
	const NSpatialState& player = target->Game_Curr;
	// Only the player's horizontal motion is led.
	const NVec2 aim =
	    NLeading::Lead(NVec2(own.Position.x, own.Position.y), NVec2(own.Velocity.x, own.Velocity.y),
	                   NVec2(player.Position.x, player.Position.y), NVec2(lead * player.Velocity.x, 0.0f), speed);
	spatial->Game_Curr.Velocity = NVec3(aim.x, aim.y, 0.0f);
	spatial->Init();
}

void TavrinActionCallbacks::Act_BlowUp(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	GameHost* game = GameHost::Installed();
	TavrinWorld* world = game != nullptr ? game->GetWorld() : nullptr;
	if (spatial == nullptr || world == nullptr)
		return;
	const float radius = HasArg(tokens, 2) ? ValueArg(tokens, 2, self, other).GetFloat() : 40.0f;
	const NVec3& at = spatial->Game_Curr.Position;
	world->Destroy(NVec2(at.x, at.y), radius, true);
}

void TavrinActionCallbacks::Act_SetAcc(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count != 4)
		return;
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	if (spatial == nullptr)
		return;
	spatial->Game_Curr.Acceleration = NVec3(tokens.Data[2].GetFloat(), tokens.Data[3].GetFloat(), 0.0f);
	spatial->Init();
}

void TavrinActionCallbacks::Act_SetVel(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count != 4)
		return;
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	if (spatial == nullptr)
		return;
	spatial->Game_Curr.Velocity =
	    NVec3(ValueArg(tokens, 2, self, other).GetFloat(), ValueArg(tokens, 3, self, other).GetFloat(), 0.0f);
	spatial->Init();
}

void TavrinActionCallbacks::Act_KillVel(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	if (spatial == nullptr)
		return;
	spatial->Game_Curr.Velocity = NVec3();
	spatial->Init();
}

void TavrinActionCallbacks::Act_SetGrav(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 2))
		return;
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	if (spatial == nullptr)
		return;
	spatial->Game_Curr.Acceleration = NPhysicsGlobals::WorldUp * -tokens.Data[2].GetFloat();
	spatial->Init();
}

void TavrinActionCallbacks::Act_Fly(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 2))
		return;
	NSpatialComponent* spatial = SpatialArg(tokens, self, other);
	FlyingComponent* flying = Resolve<FlyingComponent>(spatial);
	if (spatial == nullptr || flying == nullptr)
		return;
	if (ArgIs(tokens, 2, "brake"))
	{
		// The behaviour stays on when the brake itself is refused.
		if (BrakeOver(*spatial, HasArg(tokens, 3) ? tokens.Data[3].GetFloat() : 1.0f))
			flying->bActive = false;
		return;
	}
	const bool active = tokens.Data[2].GetBool();
	flying->bActive = active;
	if (active)
		return;
	spatial->Game_Curr.Velocity = NVec3();
	spatial->Game_Curr.Acceleration = NVec3();
	spatial->Init();
}
