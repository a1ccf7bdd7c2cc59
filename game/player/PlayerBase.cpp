#include "player/PlayerBase.h"

#include "components/NNameComponent.h"
#include "core/NEntity.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

#include <cmath>

int (*PlayerBase::SortStartHandles)(const NHandle*, const NHandle*, void*) = nullptr;
const NUtilVector<NEntity*>* (*PlayerBase::GetDynamicEntities)() = nullptr;
bool (*PlayerBase::IsControlDown)(NHashedString, NHashedString) = nullptr;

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
	NVec3 position(DefaultStartX, DefaultStartY, 0.0f);
	if (entry != gNullStr)
	{
		// The last dynamic entity that bears the entry's name wins; none leaves the default.
		const NUtilVector<NEntity*>* entities = GetDynamicEntities != nullptr ? GetDynamicEntities() : nullptr;
		for (uint32_t i = 0; entities != nullptr && i < entities->Count; ++i)
		{
			NEntity* candidate = entities->Data[i];
			NNameComponent* name = candidate != nullptr ? candidate->GetComponent<NNameComponent>() : nullptr;
			NSpatialComponent* place = candidate != nullptr ? candidate->GetComponent<NSpatialComponent>() : nullptr;
			if (name != nullptr && place != nullptr && name->MyName == entry)
				position = place->GetPosition();
		}
	}
	else if (starts.Count > 0)
	{
		if (NSpatialComponent* place = Resolve<NSpatialComponent>(starts.Data[0].Get()))
			position = place->GetPosition();
	}
	position.z = 0.0f;
	spatial->Game_Curr.Position = position;
	spatial->Game_Curr.Velocity = NVec3();
	spatial->Game_Curr.Acceleration = NVec3();
	spatial->Init();
	if (NPhysicsComponent* physics = GetComponent<NPhysicsComponent>())
		physics->bGrounded = false;
	// A box stands on its lower edge: lift it by its half height less 4 so that it starts just above
	// the floor it stands on.
	float lift = 4.0f;
	if (NCollisionComponent* collision = GetComponent<NCollisionComponent>())
		if (NCollisionInterface* active = collision->GetActivePrimitive();
		    active != nullptr && active->IsA(NCollisionBox::StaticGetClassName()))
			lift = static_cast<NCollisionBox*>(active)->HalfExtents.y - 4.0f;
	TryGround(lift, 12.0f);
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
