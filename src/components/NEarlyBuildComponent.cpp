/*
 * Lets definitions create the component under "EarlyBuild" and, when saving, marks entities whose
 * GUID lies in the upper ranges with "NoKill".
 */
#include "components/NEarlyBuildComponent.h"

#include "components/NGUIDComponent.h"

const NComponentTableRow NEarlyBuildComponent::CreationRow{&NComponentTableRow::Handle<NEarlyBuildComponent>,
                                                           {"EarlyBuild"}};

NEarlyBuildComponent::NEarlyBuildComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NEarlyBuildComponent::GetSerialDataTag()
{
	static const NHashedString tag("EarlyBuild", false);
	return tag;
}

void NEarlyBuildComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	static const NHashedString NoKillKey("NoKill", false);
	// Either of the two highest bits: assigned GUIDs and "none" among them.
	const NGUIDComponent* guid = Resolve<NGUIDComponent>(this);
	// For example, 0x40000001 keeps 0x40000000 under the mask and is marked, while 0x3FFFFFFF
	// gives 0 and is not. Without a GUID component nothing is written.
	if (guid != nullptr && (guid->GetGUID() & 0xC0000000u) != 0)
		block.SetKeyValue(NoKillKey, true);
}
