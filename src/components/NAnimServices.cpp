/*
 * Forwards the animation's requests to the owner's sprite, the entity factory and the spawner's
 * spawn component. The lookups accept a missing entity or component, while definitions and
 * entities go to the factory unchanged.
 */
#include "components/NAnimServices.h"

#include "components/NEntityFactory.h"
#include "components/NSpawnComponent.h"
#include "core/NEntity.h"
#include "core/NHandle.h"
#include "presentation/NSpriteComponent.h"

bool NAnimServices::SpriteTextureSize(NEntity* owner, NVec2& size)
{
	NSpriteComponent* sprite = owner != nullptr ? owner->GetComponent<NSpriteComponent>() : nullptr;
	if (sprite == nullptr)
		return false;
	// Written only on success, so a caller's size keeps its old value when false is returned.
	size = sprite->GetTextureDimensions();
	return true;
}

NEntity* NAnimServices::Build(const NUtilVector<NHashedString>& definitions, NHashedString className)
{
	return NEntityFactory::BuildEntity(definitions, className, NHandle(), 0xFFFFFFFFu);
}

bool NAnimServices::HasTag(const NUtilVector<NHashedString>& definitions, NHashedString tag)
{
	return NEntityFactory::HasTag(definitions, tag);
}

void NAnimServices::Destroy(NEntity* entity)
{
	NEntityFactory::DestroyEntity(entity);
}

void NAnimServices::TryTrapping(NEntity* spawner, NEntity* spawned, const NHashedString& name)
{
	// With nothing spawned, the spawner is not even resolved.
	if (NSpawnComponent* spawns = spawned != nullptr ? Resolve<NSpawnComponent>(spawner) : nullptr)
		spawns->TryTrapping(spawned, name);
}
