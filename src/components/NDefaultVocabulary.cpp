/*
 * Connects the logic's query and action tables to the components that implement their words.
 * Installing registers one row filler per table, empties both tables so they are filled again with
 * the new rows, and sets the host through which logic reaches entities and components. Removing
 * takes the fillers, the rows and the host away again. The filler functions and the host object
 * are recognised by address, which is what makes repeated installs harmless.
 */
#include "components/NDefaultVocabulary.h"

#include "components/NAIComponent.h"
#include "components/NAllegianceComponent.h"
#include "components/NAnimComponent.h"
#include "components/NCheckpointComponent.h"
#include "components/NCollectComponent.h"
#include "components/NDeleteComponent.h"
#include "components/NFrobComponent.h"
#include "components/NLogicVariables.h"
#include "components/NPickupComponent.h"
#include "components/NFacingComponent.h"
#include "components/NHealthComponent.h"
#include "components/NRespawnComponent.h"
#include "components/NEntityFactory.h"
#include "components/NRNGComponent.h"
#include "components/NSpawnComponent.h"
#include "components/NTagComponent.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicComponentHost.h"
#include "entity/NLogicCore.h"
#include "physics/NCollisionComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSpriteComponent.h"

namespace
{
// The first live entity of the registry whose tags hold tag and that is not deleted for good.
NEntity* FindLiveCarrier(const NHashedString& tag)
{
	// Walks the whole registry on each call, so the cost grows with the number of entities. When
	// several carry the tag, the map's iteration order decides which one is returned.
	for (NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities); it.IsValid(); it.next())
	{
		NEntity* entity = it.GetKey();
		const NTagComponent* tags = entity != nullptr ? entity->GetComponent<NTagComponent>() : nullptr;
		if (tags == nullptr || !tags->HasTag(tag))
			continue;
		const NDeleteComponent* deleter = entity->GetComponent<NDeleteComponent>();
		// Only Deleted and Permanent together rule an entity out. One with Deleted true and
		// Permanent false is still found, as is one without a delete component.
		if (deleter == nullptr || !(deleter->Deleted && deleter->Permanent))
			return entity;
	}
	return nullptr;
}

// The logic's questions about components: the tag search above, the allegiance components' test and
// the built-in variables.
class NDefaultVocabularyLogicHost final : public NLogicComponentHost
{
public:
	NEntity* FindTaggedEntity(const NHashedString& tag) override { return FindLiveCarrier(tag); }
	int AllegianceTest(NEntity* self, NEntity* other, bool bFriendly) override
	{
		return NAllegianceComponent::AllegianceTest(self, other, bFriendly);
	}
	void BuiltInVariable(NHandle self, NHandle other, const NString& name, GenericData& out) override
	{
		MeasureBuiltInVariable(self, other, name, out);
	}
};
// Lives as long as the program, so the installed pointer does not dangle; its address also tells
// RemoveDefaultVocabulary whether this host is the current one.
NDefaultVocabularyLogicHost LogicHost;

// Registered by address as a row filler; a component's new query words reach the logic only if its
// call is listed here.
void AddComponentQueryRows()
{
	NSpawnComponent::AddQueryRows();
	NPhysicsComponent::AddQueryRows();
	NAIComponent::AddQueryRows();
	NRNGComponent::AddQueryRows();
	NTagComponent::AddQueryRows();
}

// The action counterpart, kept apart because actions have their own table and fillers. Some
// components appear in both lists, others in this one alone.
void AddComponentActionRows()
{
	NDeleteComponent::AddActionRows();
	NCheckpointComponent::AddActionRows();
	NCollectComponent::AddActionRows();
	NSpawnComponent::AddActionRows();
	NRespawnComponent::AddActionRows();
	NFacingComponent::AddActionRows();
	NPhysicsComponent::AddActionRows();
	NPickupComponent::AddActionRows();
	NAIComponent::AddActionRows();
	NFrobComponent::AddActionRows();
	NCollisionComponent::AddActionRows();
	NSpatialComponent::AddActionRows();
	NRenderableComponent::AddActionRows();
	NSpriteComponent::AddActionRows();
	NHealthComponent::AddActionRows();
	NAllegianceComponent::AddActionRows();
	NAnimComponent::AddActionRows();
}
} // namespace

void InstallDefaultVocabulary()
{
	NUtilVector<NDefaultQueryCallbacks::RowFiller>& fillers = NDefaultQueryCallbacks::RowFillers;
	bool bPresent = false;
	// Looks for this filler first, so a second install does not push it twice and add its rows
	// again.
	for (uint32_t i = 0; i < fillers.Count; ++i)
		bPresent = bPresent || fillers.Data[i] == &AddComponentQueryRows;
	if (!bPresent)
		fillers.push(&AddComponentQueryRows);
	// Rows added after the table was first filled would be missed: fill it again.
	NDefaultQueryCallbacks::TagMap.clear();
	NUtilVector<NDefaultActionCallbacks::RowFiller>& actionFillers = NDefaultActionCallbacks::RowFillers;
	// The flag still holds the query scan's result and must be reset, or a filler found there
	// would keep the action filler from being added.
	bPresent = false;
	for (uint32_t i = 0; i < actionFillers.Count; ++i)
		bPresent = bPresent || actionFillers.Data[i] == &AddComponentActionRows;
	if (!bPresent)
		actionFillers.push(&AddComponentActionRows);
	// Emptied for the same reason as the query table.
	NDefaultActionCallbacks::TagMap.clear();
	NLogicComponentHost::Install(&LogicHost);
}

void RemoveDefaultVocabulary()
{
	// Empties the filler lists completely, so fillers registered by other code go too and must be
	// added again by their owners.
	NDefaultQueryCallbacks::RowFillers.clear();
	NDefaultActionCallbacks::RowFillers.clear();
	NDefaultActionCallbacks::TagMap.clear();
	NDefaultQueryCallbacks::TagMap.clear();
	// A host installed by someone else in the meantime stays in place.
	if (NLogicComponentHost::Installed() == &LogicHost)
		NLogicComponentHost::Install(nullptr);
}
