#include "components/NGodModeComponent.h"

const NComponentTableRow NGodModeComponent::CreationRow{&NComponentTableRow::Handle<NGodModeComponent>,
                                                        {"God", "GodMode"}};

NGodModeComponent::NGodModeComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NGodModeComponent::GetSerialDataTag()
{
	static const NHashedString tag("GodMode", false);
	return tag;
}

void NGodModeComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
