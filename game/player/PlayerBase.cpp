#include "player/PlayerBase.h"

#include "components/NNameComponent.h"
#include "core/NEntity.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

#include <cmath>

int (*PlayerBase::SortStartHandles)(const NHandle*, const NHandle*, void*) = nullptr;

PlayerBase::PlayerBase(EEnforcement) : NActorEntity(EEnforcement_None) {}

void PlayerBase::PostDefinition()
{
	NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
}

void PlayerBase::OnInitialLevelLoad(bool, float, bool)
{
	TryGround(4.0f, 12.0f);
}

void PlayerBase::OnRoomLoad(NUtilVector<NHandle>& starts, NHashedString entry)
{
	if (SortStartHandles != nullptr && starts.Count > 1)
		starts.sort(SortStartHandles, nullptr, false);
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	if (spatial == nullptr)
		return;
	NEntity* start = nullptr;
	for (uint32_t i = 0; i < starts.Count && start == nullptr; ++i)
	{
		NEntity* candidate = Resolve<NEntity>(starts.Data[i].Get());
		NNameComponent* name = candidate != nullptr ? candidate->GetComponent<NNameComponent>() : nullptr;
		if (name != nullptr && entry != gNullStr && name->MyName == entry)
			start = candidate;
	}
	if (start == nullptr && starts.Count > 0)
		start = Resolve<NEntity>(starts.Data[0].Get());
	NSpatialComponent* startSpatial = start != nullptr ? start->GetComponent<NSpatialComponent>() : nullptr;
	NVec3 position = startSpatial != nullptr ? startSpatial->GetPosition()
	                                         : NVec3(DefaultStartX, DefaultStartY, spatial->Game_Curr.Position.z);
	spatial->Game_Curr.Position = position;
	spatial->Game_Curr.Velocity = NVec3();
	spatial->Game_Curr.Acceleration = NVec3();
	spatial->Init();
	if (NPhysicsComponent* physics = GetComponent<NPhysicsComponent>())
		physics->bGrounded = false;
	TryGround(4.0f, 12.0f);
}

bool PlayerBase::TryGround(float lift, float reach)
{
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	if (spatial == nullptr || !std::isfinite(lift) || !std::isfinite(reach))
		return false;
	const NVec3 original = spatial->Game_Curr.Position;
	// Up is -y on the screen: lift first, then fall through the collision space.
	const NVec3 lifted = original + NPhysicsGlobals::WorldUp * lift;
	const NVec3 lowest = lifted - NPhysicsGlobals::WorldUp * (lift + reach);
	spatial->Game_Curr.Position = lifted;
	spatial->DoSweptMove(lifted, lowest);
	const NVec3 reached = spatial->Game_Curr.Position;
	const bool grounded = (reached - lowest).length() > 0.001f;
	if (!grounded)
		spatial->Game_Curr.Position = original;
	spatial->Init();
	if (NPhysicsComponent* physics = GetComponent<NPhysicsComponent>())
		physics->bGrounded = grounded;
	return grounded;
}
