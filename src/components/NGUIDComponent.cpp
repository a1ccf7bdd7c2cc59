#include "components/NGUIDComponent.h"

#include "core/NEntity.h"
#include "entity/NGUIDLookupHost.h"
#include "entity/NSerialResource.h"

const NComponentTableRow NGUIDComponent::CreationRow{&NComponentTableRow::Handle<NGUIDComponent>, {"GUID"}};

namespace
{
// The GUID components' answer to the entity layer: the GUID of the one Resolve finds for an object.
class NGUIDComponentLookupHost final : public NGUIDLookupHost
{
public:
	bool FindGUID(NRTTIBase* object, uint32_t& guid) override
	{
		const NGUIDComponent* component = Resolve<NGUIDComponent>(object);
		if (component == nullptr)
			return false;
		guid = component->GetGUID();
		return true;
	}
};

NGUIDComponentLookupHost GUIDLookupHost;
} // namespace

NGUIDComponent::NGUIDComponent(EEnforcement) : NDefinedComponent(EEnforcement_None)
{
	// Until a GUID component exists no object has a GUID, so the lookup is needed from the first
	// one on; installing it here keeps the serial layer free of this one.
	NGUIDLookupHost::Install(&GUIDLookupHost);
}

void NGUIDComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                         bool bFromSave)
{
	static const NHashedString GUIDKey("GUID", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	if (node.IsDummy)
		return;
	const NString* value = node.KeyValues(GUIDKey);
	if (value == nullptr)
		return;
	NSerialResource* store = NSerialResource::GetInstance();
	if (*value ^ "assign")
	{
		if (GUID == NoGUID)
			GUID = store->GetNextAssignedGUID(gNullStr);
		return;
	}
	// A number replaces an assigned GUID: that one goes back to the store (its package removed) so the
	// next "assign" hands it out again.
	if (GUID != NoGUID && (GUID & 0xC0000000u) == 0xC0000000u)
		store->RecallAssignedGUID(GUID, gNullStr);
	GUID = static_cast<uint32_t>(value->GetHex());
}
