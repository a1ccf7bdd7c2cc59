#include "components/NRespawnComponent.h"

#include "entity/NDefaultActionCallbacks.h"
#include "entity/NLogicCore.h"

#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "entity/NComponentParking.h"

const NComponentTableRow NRespawnComponent::CreationRow{&NComponentTableRow::Handle<NRespawnComponent>, {"Respawn"}};

NRespawnComponent::NRespawnComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NRespawnComponent::GetSerialDataTag()
{
	static const NHashedString tag("Respawn", false);
	return tag;
}

void NRespawnComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void NRespawnComponent::Respawn(NRespawnComponent* component)
{
	if (component == nullptr || component->Owner == nullptr || component->DefinitionFiles.Count == 0)
		return;
	NEntity* entity = component->Owner;
	// Copied first: the component goes with the others.
	const NUtilVector<NHashedString> definitions = component->DefinitionFiles;
	// Parked, never deleted here: the caller may be running inside one of these components (a
	// "respawn self" from its event, a timer's walk, a tick of game code), so they must outlive this
	// call. They leave the entity's map at once and tick no more.
	NComponentParking::ParkAllComponents(entity);
	NDefinitionApplicator::ApplyDefinitions(entity, definitions);
	NEntityFactory::PostBuildEntity(entity, definitions, NHandle());
}

namespace
{
// "respawn" entity: the entity rebuilt from its definitions; its components are parked, so the
// logic that asked may still be running on one of them.
void Act_Respawn(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 2)
		return;
	if (NRespawnComponent* respawn = NLogicCore::ResolveFromToken<NRespawnComponent>(tokens.Data[1], self, other))
		NRespawnComponent::Respawn(respawn);
}
} // namespace

void NRespawnComponent::AddActionRows()
{
	NDefaultActionCallbacks::AddRow("respawn", Act_Respawn);
}
