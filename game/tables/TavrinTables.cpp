#include "tables/TavrinTables.h"

#include "core/NEntity.h"
#include "core/NLog.h"
#include "core/NString.h"
#include "entity/NDefinitionApplicator.h"
#include "crt/CRTRef.h"
#include "objects/DoorProxyComponent.h"
#include "objects/DebugStartComponent.h"
#include "objects/FlyingComponent.h"
#include "objects/PlayTimeComponent.h"
#include "objects/TeleportComponent.h"
#include "player/CrawlComponent.h"
#include "player/EventLockComponent.h"
#include "player/MapPlayer.h"
#include "player/Player.h"
#include "player/TransitionComponent.h"
#include "procgen/SeedComponent.h"
#include "world/DynEntRecComponent.h"
#include "world/DynWorldEntity.h"
#include "world/TeleportEntryComponent.h"
#include "world/TeleportHelperComponent.h"
#include "world/TavrinEntity.h"
#include "world/WorldComponent.h"
#include "world/WorldEntity.h"

namespace
{
const NEntityTableRow* const EntityRows[] = {
    &TavrinEntity::CreationRow, &Player::CreationRow,      &MapPlayer::CreationRow,
    &CRTRef::CreationRow,       &WorldEntity::CreationRow, &DynWorldEntity::CreationRow,
};

const NComponentTableRow* const ComponentRows[] = {
    &DebugStartComponent::CreationRow, &TeleportComponent::CreationRow,       &TeleportEntryComponent::CreationRow,
    &DynEntRecComponent::CreationRow,  &CrawlComponent::CreationRow,          &FlyingComponent::CreationRow,
    &WorldComponent::CreationRow,      &PlayTimeComponent::CreationRow,       &SeedComponent::CreationRow,
    &EventLockComponent::CreationRow,  &TeleportHelperComponent::CreationRow, &DoorProxyComponent::CreationRow,
    &TransitionComponent::CreationRow,
};
} // namespace

NEntity* TavrinEntityCreationCallbacks::ExtendedEntityCreation(NHashedString className)
{
	for (const NEntityTableRow* row : EntityRows)
	{
		if (NHashedString(row->ClassName, false) == className)
			return row->Make();
	}
	return nullptr;
}

NUtilMap<NComponentTableRow::Handler, NHashedString> TavrinCreationCallbacks::TagMap;

void TavrinCreationCallbacks::TryInitMap()
{
	if (TagMap.Count > 0)
		return;
	for (const NComponentTableRow* row : ComponentRows)
		for (const char* name : row->Tags)
		{
			if (name == nullptr)
				continue;
			const NHashedString tag(name, false);
			if (TagMap.exists(tag))
			{
				NLogDevErrorf("component tag \"%s\" is in the game's creation table twice; the first row keeps it",
				              name);
				continue;
			}
			TagMap.insert(row->Make, tag);
		}
}

NDefinedComponent* TavrinCreationCallbacks::ExtendedCreation(NEntity* entity, NHashedString tag)
{
	TryInitMap();
	if (entity == nullptr)
		return nullptr;
	const NComponentTableRow::Handler* handler = TagMap(tag);
	return handler != nullptr ? (*handler)(entity) : nullptr;
}

bool TavrinActionCallbacks::ExtendedAction(const NHashedString&, const NUtilVector<NString>&, NHandle, NHandle)
{
	return false;
}

bool TavrinQueryCallbacks::ExtendedQuery(bool&, const NHashedString&, const NUtilVector<NString>&, NHandle, NHandle)
{
	return false;
}

NRenderPathAsset* TavrinRenderPathHandlers::ExtendedHandler(NHashedString, const NDefFileNode&,
                                                            const NRenderPathApplicator::AssetList&)
{
	return nullptr;
}

void TavrinDamageModifiers::ModifyDamage(DamageInstance&) {}
