#include "app/NBaseGame.h"

#include <SDL.h>

#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "core/NTickableManager.h"
#include "entity/NComponentParking.h"
#include "entity/NLogicCore.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "render/NCamera.h"
#include "ui/NSubroutineMgr.h"

namespace
{

// TryDelete(false) through the entity's delete component; an entity without one stays.
void FlagForDeletion(NEntity* entity)
{
	if (NDeleteComponent* deleter = entity->GetComponent<NDeleteComponent>())
		deleter->TryDelete(false);
}

// Whether the entity is of at least one of the classes, tried in list order.
bool IsOfAnyType(const NEntity* entity, const NUtilVector<NHashedString>& types)
{
	for (uint32_t i = 0; i < types.Count; ++i)
	{
		if (entity->IsA(types.Data[i]))
			return true;
	}
	return false;
}

// Clears the dynamic entities that are of one of the types (ofType) or of none of them.
void ClearByType(NUtilVector<NEntity*>& entities, const NUtilVector<NHashedString>& types, bool ofType,
                 bool viaDeleteComponent)
{
	for (uint32_t i = 0; i < entities.Count;)
	{
		NEntity* entity = entities.Data[i];
		if (entity == nullptr || IsOfAnyType(entity, types) != ofType)
		{
			++i;
			continue;
		}
		if (viaDeleteComponent)
		{
			FlagForDeletion(entity);
			++i;
			continue;
		}
		// Out of the list before it goes, so nothing reached from its destruction finds it there.
		entities.erase(i, 1);
		NEntityFactory::DestroyEntity(entity);
	}
}

} // namespace

void NBaseGame::update_game()
{
	NControlConfig::GetInstance()->Tick(FixedStep, GameTime, 2);
	NTickableManager::GetInstance()->Tick(FixedStep, 2);
	NSubroutineMgr::GetInstance()->Update(GameTime, FixedStep, 2);

	// The index stays put after a removal: the next entity has moved into it.
	for (uint32_t i = 0; i < DynamicEntities.Count;)
	{
		NEntity* entity = DynamicEntities.Data[i];
		NDeleteComponent* deleter = entity != nullptr ? entity->GetComponent<NDeleteComponent>() : nullptr;
		if (deleter == nullptr || !deleter->Deleted)
		{
			++i;
			continue;
		}
		// Followers hear of it while the entity is still whole.
		deleter->NotifyFollowers();
		DynamicEntities.erase(i, 1);
		NEntityFactory::DestroyEntity(entity);
	}
	// Components removed during the step (a respawn) wait until nothing of the step runs any more.
	if (NLogicCallScope::Depth == 0)
		NComponentParking::DeleteParked();

	if (GameWantsDebugCameraMovement())
		DoDebugCameraMovement();
}

void NBaseGame::ClearDynamicEntities(bool viaDeleteComponent)
{
	if (viaDeleteComponent)
	{
		for (uint32_t i = 0; i < DynamicEntities.Count; ++i)
		{
			if (DynamicEntities.Data[i] != nullptr)
				FlagForDeletion(DynamicEntities.Data[i]);
		}
		return;
	}
	for (uint32_t i = 0; i < DynamicEntities.Count; ++i)
	{
		NEntity* entity = DynamicEntities.Data[i];
		DynamicEntities.Data[i] = nullptr;
		NEntityFactory::DestroyEntity(entity);
	}
	DynamicEntities.clear();
}

void NBaseGame::ClearDynamicEntitiesOfType(const NUtilVector<NHashedString>& types, bool viaDeleteComponent)
{
	ClearByType(DynamicEntities, types, true, viaDeleteComponent);
}

void NBaseGame::ClearDynamicEntitiesNotOfType(const NUtilVector<NHashedString>& types, bool viaDeleteComponent)
{
	ClearByType(DynamicEntities, types, false, viaDeleteComponent);
}

void NBaseGame::ClearPersistentEntities(bool viaDeleteComponent)
{
	for (NUtilMapIter<NEntity*, NHashedString> it(PersistentEntities); it.IsValid(); it.next())
	{
		NEntity* entity = it.GetValue();
		if (entity == nullptr)
			continue;
		if (viaDeleteComponent)
		{
			FlagForDeletion(entity);
			continue;
		}
		it.GetValue() = nullptr;
		NEntityFactory::DestroyEntity(entity);
	}
	if (!viaDeleteComponent)
		PersistentEntities.clear();
}

void NBaseGame::DoDebugCameraMovement()
{
	NInputHandler* input = NInputHandler::Instance;
	NCamera* camera = GetCamera();
	if (Window == nullptr || input == nullptr || camera == nullptr || GamePaused())
		return;
	const uint8_t* keys = input->CurrentState.Keys;
	const float d = FixedStep;
	if (keys[SDL_SCANCODE_W] != 0)
		camera->moveForward(3.0f * d);
	if (keys[SDL_SCANCODE_S] != 0)
		camera->moveForward(-3.0f * d);
	if (keys[SDL_SCANCODE_A] != 0)
		camera->moveLeft(3.0f * d);
	if (keys[SDL_SCANCODE_D] != 0)
		camera->moveLeft(-3.0f * d);
	if (keys[SDL_SCANCODE_Q] != 0)
		camera->adjustRoll(-1.5f * d);
	if (keys[SDL_SCANCODE_E] != 0)
		camera->adjustRoll(1.5f * d);
	if (keys[SDL_SCANCODE_SPACE] != 0)
		camera->moveUp(3.0f * d);
	if (keys[SDL_SCANCODE_LCTRL] != 0)
		camera->moveUp(-3.0f * d);
	// The mouse moved over the whole frame; each step takes its share. A frame without length (startup
	// throttling holds it at 0) has no share to give: dividing would turn the camera by NaN.
	const float r = FrameDelta > 0.0f ? d / FrameDelta : 0.0f;
	camera->adjustYaw(static_cast<float>(input->CurrentState.Mouse.x) * -0.001f * r);
	camera->adjustPitch(static_cast<float>(input->CurrentState.Mouse.y) * -0.001f * r);
}
