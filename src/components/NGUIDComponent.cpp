#include "components/NGUIDComponent.h"

#include "core/NEntity.h"
#include "entity/NSerialComponent.h"

const NComponentTableRow NGUIDComponent::CreationRow{&NComponentTableRow::Handle<NGUIDComponent>, {"GUID"}};

namespace
{
bool LookUpGUID(NRTTIBase* object, uint32_t& guid)
{
	const NGUIDComponent* component = Resolve<NGUIDComponent>(object);
	if (component == nullptr)
		return false;
	guid = component->GetGUID();
	return true;
}
} // namespace

NGUIDComponent::NGUIDComponent(EEnforcement) : NDefinedComponent(EEnforcement_None)
{
	// Until a GUID component exists no object has a GUID, so the lookup is needed from the first
	// one on; installing it here keeps the serial layer free of this one.
	NSerialComponent::GUIDLookup = &LookUpGUID;
}
