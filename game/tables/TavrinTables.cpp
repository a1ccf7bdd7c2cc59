#include "tables/TavrinTables.h"

#include "core/NEntity.h"
#include "combat/TitleComponent.h"
#include "core/NLog.h"
#include "core/NString.h"
#include "entity/NDefinitionApplicator.h"
#include "combat/AttachmentInformantComponent.h"
#include "combat/AutoCollectComponent.h"
#include "combat/BoomerangComponent.h"
#include "combat/BulletComponent.h"
#include "combat/CombatComponent.h"
#include "combat/ContactComponent.h"
#include "combat/DamageComponent.h"
#include "combat/EquipmentComponent.h"
#include "combat/LootComponent.h"
#include "combat/OstrikItemComponent.h"
#include "combat/SalableComponent.h"
#include "combat/SubWeapDirComponent.h"
#include "combat/VendorComponent.h"
#include "crt/CRTRef.h"
#include "crt/HUDComponent.h"
#include "frontend/IdleComponent.h"
#include "objects/BGMusicComponent.h"
#include "objects/CrouchComponent.h"
#include "objects/DebugStartComponent.h"
#include "objects/DoorComponent.h"
#include "objects/DoorProxyComponent.h"
#include "objects/ElevatorCallerComponent.h"
#include "objects/ElevatorComponent.h"
#include "objects/FlyingComponent.h"
#include "objects/GroupComponent.h"
#include "objects/GroupManager.h"
#include "objects/HiddenComponent.h"
#include "objects/HomingComponent.h"
#include "objects/LegacyComponent.h"
#include "objects/NewGamePlusComponent.h"
#include "objects/PopComponent.h"
#include "objects/RadialComponent.h"
#include "objects/RolloverComponent.h"
#include "objects/SecretComponent.h"
#include "objects/SineWaveComponent.h"
#include "objects/StreakComponent.h"
#include "objects/SuccessionComponent.h"
#include "objects/TeleportComponent.h"
#include "objects/TeleportHelperComponent.h"
#include "objects/TouchComponent.h"
#include "player/BoundingComponent.h"
#include "player/Cam2DComponent.h"
#include "player/ClimbComponent.h"
#include "player/CrawlComponent.h"
#include "player/MapPlayer.h"
#include "player/OverworldComponent.h"
#include "player/Player.h"
#include "player/PlayTimeComponent.h"
#include "player/SwimComponent.h"
#include "player/TavrinEntity.h"
#include "player/TransitionComponent.h"
#include "sequences/IntroCard.h"
#include "procgen/OpportunityComponent.h"
#include "procgen/SeedComponent.h"
#include "world/DynEntRecComponent.h"
#include "world/DynWorldEntity.h"
#include "world/EventLockComponent.h"
#include "world/TeleportEntryComponent.h"
#include "world/WorldComponent.h"
#include "world/WorldEntity.h"

namespace
{
// In the order the names are tried.
const NEntityTableRow* const EntityRows[] = {
    &TavrinEntity::CreationRow, &MapPlayer::CreationRow,   &Player::CreationRow,         &GroupManager::CreationRow,
    &CRTRef::CreationRow,       &WorldEntity::CreationRow, &DynWorldEntity::CreationRow, &IntroCard::CreationRow,
};

const NComponentTableRow* const ComponentRows[] = {
    &DebugStartComponent::CreationRow,
    &TeleportComponent::CreationRow,
    &DoorComponent::CreationRow,
    &ClimbComponent::CreationRow,
    &HiddenComponent::CreationRow,
    &BulletComponent::CreationRow,
    &GroupComponent::CreationRow,
    &PopComponent::CreationRow,
    &CrouchComponent::CreationRow,
    &CombatComponent::CreationRow,
    &IdleComponent::CreationRow,
    &BGMusicComponent::CreationRow,
    &Cam2DComponent::CreationRow,
    &TransitionComponent::CreationRow,
    &TeleportEntryComponent::CreationRow,
    &OverworldComponent::CreationRow,
    &AttachmentInformantComponent::CreationRow,
    &BoundingComponent::CreationRow,
    &EquipmentComponent::CreationRow,
    &HUDComponent::CreationRow,
    &TitleComponent::CreationRow,
    &LootComponent::CreationRow,
    &DynEntRecComponent::CreationRow,
    &AutoCollectComponent::CreationRow,
    &SineWaveComponent::CreationRow,
    &CrawlComponent::CreationRow,
    &TouchComponent::CreationRow,
    &SecretComponent::CreationRow,
    &DamageComponent::CreationRow,
    &SwimComponent::CreationRow,
    &ElevatorComponent::CreationRow,
    &ElevatorCallerComponent::CreationRow,
    &FlyingComponent::CreationRow,
    &WorldComponent::CreationRow,
    &PlayTimeComponent::CreationRow,
    &SeedComponent::CreationRow,
    &EventLockComponent::CreationRow,
    &VendorComponent::CreationRow,
    &SalableComponent::CreationRow,
    &HomingComponent::CreationRow,
    &BoomerangComponent::CreationRow,
    &RadialComponent::CreationRow,
    &ContactComponent::CreationRow,
    &NewGamePlusComponent::CreationRow,
    &RolloverComponent::CreationRow,
    &OpportunityComponent::CreationRow,
    &SuccessionComponent::CreationRow,
    &TeleportHelperComponent::CreationRow,
    &DoorProxyComponent::CreationRow,
    &SubWeapDirComponent::CreationRow,
    &StreakComponent::CreationRow,
    &LegacyComponent::CreationRow,
    &OstrikItemComponent::CreationRow,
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
