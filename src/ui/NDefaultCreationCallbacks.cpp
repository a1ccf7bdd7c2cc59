/*
 * Turns a definition tag into a component on an entity. A static table points to the creation rows
 * that the component classes define; the first DefaultCreation call spreads the rows' tags into
 * TagMap, and later calls go straight to a lookup and the handler it finds. A row can bring
 * several tags, which then share one handler. The map is shared state without a lock and is not
 * emptied here, so the rows must be complete before the first lookup.
 */
#include "ui/NDefaultCreationCallbacks.h"

#include <cstdint>

#include "components/NAIComponent.h"
#include "components/NAchievementsComponent.h"
#include "components/NAllegianceComponent.h"
#include "components/NAnimComponent.h"
#include "components/NAudioComponent.h"
#include "components/NCameraComponent.h"
#include "components/NCheckpointComponent.h"
#include "components/NCollectComponent.h"
#include "components/NControllerComponent.h"
#include "components/NDeleteComponent.h"
#include "components/NEarlyBuildComponent.h"
#include "components/NFacingComponent.h"
#include "components/NFrobComponent.h"
#include "components/NGUIDComponent.h"
#include "components/NGodModeComponent.h"
#include "components/NHandlerComponent.h"
#include "components/NHealthComponent.h"
#include "components/NInventoryComponent.h"
#include "components/NLifetimeComponent.h"
#include "components/NLightComponent.h"
#include "components/NManaComponent.h"
#include "components/NMeleeComponent.h"
#include "components/NNameComponent.h"
#include "components/NPickupComponent.h"
#include "components/NRNGComponent.h"
#include "components/NRespawnComponent.h"
#include "components/NShieldComponent.h"
#include "components/NSpawnComponent.h"
#include "components/NTagComponent.h"
#include "core/NLog.h"
#include "entity/NDataComponent.h"
#include "entity/NScriptComponent.h"
#include "entity/NTimerComponent.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NPusherComponent.h"
#include "physics/NSpatialComponent.h"
#include "physics/NSurfaceOverrideComponent.h"
#include "physics/NWalkComponent.h"
#include "presentation/NSPIComponent.h"
#include "presentation/NShadowComponent.h"
#include "presentation/NSpriteComponent.h"
#include "ui/NDialogConsumerComponent.h"
#include "presentation/NRenderableComponent.h"
#include "ui/NDialogProviderComponent.h"
#include "ui/NLocProxyComponent.h"
#include "ui/NPopupComponent.h"

// Keyed by tag, with the row's Make function as the value. A Count above zero doubles as the
// "already filled" mark, so an entry put in from elsewhere before the first lookup would keep the
// whole table out.
NUtilMap<NComponentTableRow::Handler, NHashedString> NDefaultCreationCallbacks::TagMap;

namespace
{
// The order matters only when two rows claim the same tag, as the earlier one wins. Holding
// addresses instead of copies means this array does not depend on the rows being initialised
// before it; they are read when the map is filled.
const NComponentTableRow* const Rows[] = {
    &NAchievementsComponent::CreationRow,
    &NAIComponent::CreationRow,
    &NAllegianceComponent::CreationRow,
    &NAnimComponent::CreationRow,
    &NAttachmentComponent::CreationRow,
    &NAudioComponent::CreationRow,
    &NBasingComponent::CreationRow,
    &NCameraComponent::CreationRow,
    &NCheckpointComponent::CreationRow,
    &NCollectComponent::CreationRow,
    &NCollisionComponent::CreationRow,
    &NPlayerControllerComponent::CreationRow,
    &NAIControllerComponent::CreationRow,
    &NDataComponent::CreationRow,
    &NDeleteComponent::CreationRow,
    &NDialogConsumerComponent::CreationRow,
    &NDialogProviderComponent::CreationRow,
    &NEarlyBuildComponent::CreationRow,
    &NFacingComponent::CreationRow,
    &NFrobComponent::CreationRow,
    &NGodModeComponent::CreationRow,
    &NGUIDComponent::CreationRow,
    &NHandlerComponent::CreationRow,
    &NHealthComponent::CreationRow,
    &NInventoryComponent::CreationRow,
    &NLifetimeComponent::CreationRow,
    &NLightComponent::CreationRow,
    &NLocProxyComponent::CreationRow,
    &NManaComponent::CreationRow,
    &NMeleeComponent::CreationRow,
    &NNameComponent::CreationRow,
    &NPhysicsComponent::CreationRow,
    &NPickupComponent::CreationRow,
    &NPopupComponent::CreationRow,
    &NPusherComponent::CreationRow,
    &NRenderableComponent::CreationRow,
    &NRespawnComponent::CreationRow,
    &NRNGComponent::CreationRow,
    &NScriptComponent::CreationRow,
    &NShadowComponent::CreationRow,
    &NShieldComponent::CreationRow,
    &NSpatialComponent::CreationRow,
    &NSpawnComponent::CreationRow,
    &NSPIComponent::CreationRow,
    &NSurfaceOverrideComponent::CreationRow,
    &NSpriteComponent::CreationRow,
    &NTagComponent::CreationRow,
    &NTimerComponent::CreationRow,
    &NWalkComponent::CreationRow,
};
// A row added or removed without a matching change to ClassCount stops the build. Rows are counted
// here, not tags.
static_assert(sizeof(Rows) / sizeof(Rows[0]) == NDefaultCreationCallbacks::ClassCount,
              "one row per component class of the engine");
} // namespace

void NDefaultCreationCallbacks::TryInitMap()
{
	// Later calls leave here, which is why DefaultCreation can afford to call this each time.
	if (TagMap.Count > 0)
		return;
	for (const NComponentTableRow* row : Rows)
	{
		for (const char* tag : row->Tags)
		{
			// A null slot is skipped and not taken as the end of the list, so tags after a gap
			// still count.
			if (tag == nullptr)
				continue;
			const NHashedString name(tag, false);
			// Tested before the insert so that a later row cannot take over a tag. If the third
			// and seventh rows both list one tag, the third keeps it, and the seventh's other tags
			// are still added.
			if (TagMap.exists(name))
			{
				NLogDevErrorf("component tag \"%s\" is in the creation table twice; the first row keeps it", tag);
				continue;
			}
			// The value comes first and the key second.
			TagMap.insert(row->Make, name);
		}
	}
}

NDefinedComponent* NDefaultCreationCallbacks::DefaultCreation(NEntity* entity, NHashedString tag)
{
	// Must come before the lookup, since an empty map would make every tag look unknown.
	TryInitMap();
	if (entity == nullptr)
		return nullptr;
	// There are two ways to find nothing: the tag has no entry, or its entry holds a null Make.
	// Both end in a null result, so the caller has to check for it.
	const NComponentTableRow::Handler* handler = TagMap(tag);
	if (handler == nullptr || *handler == nullptr)
		return nullptr;
	return (*handler)(entity);
}
