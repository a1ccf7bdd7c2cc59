#include "components/NEarlyBuildComponent.h"

const NComponentTableRow NEarlyBuildComponent::CreationRow{&NComponentTableRow::Handle<NEarlyBuildComponent>,
                                                           {"EarlyBuild"}};

NEarlyBuildComponent::NEarlyBuildComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NEarlyBuildComponent::GetSerialDataTag()
{
	static const NHashedString tag("EarlyBuild", false);
	return tag;
}

void NEarlyBuildComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
