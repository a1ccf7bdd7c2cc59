/*
 * Keeps a light in the light manager's list from construction to destruction. The manager is found
 * by name at both ends and no pointer to it is kept, so it may be gone by the time the light is
 * destroyed.
 */
#include "components/NLightComponent.h"

#include "components/NActorHost.h"
#include "components/NLightMgr.h"

const NComponentTableRow NLightComponent::CreationRow{&NComponentTableRow::Handle<NLightComponent>, {"Light"}};

NLightComponent::NLightComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	// Joining is tried only here, so a light built before the manager is registered does not add
	// itself later.
	NLightMgr* manager = FindLightMgr();
	if (manager == nullptr)
		return;
	for (uint32_t i = 0; i < manager->Lights.Count; ++i)
	{
		if (manager->Lights.Data[i] == this)
			return;
	}
	manager->Lights.push(this);
}

NLightComponent::~NLightComponent()
{
	if (NLightMgr* manager = FindLightMgr())
		manager->Lights.eraseElement(this);
}

NLightMgr* NLightComponent::FindLightMgr()
{
	static const NHashedString LightManager("Light Manager", false);
	// Looked up without inserting: a missing name must not leave a null entry in the game's map.
	NEntity* entity = NActorHost::CallFindNamedEntity(LightManager);
	return Cast<NLightMgr>(entity);
}

NHashedString NLightComponent::GetSerialDataTag()
{
	static const NHashedString tag("Light", false);
	return tag;
}

void NLightComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
