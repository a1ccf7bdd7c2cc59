#include "physics/NSurfaceOverrideComponent.h"

const NComponentTableRow NSurfaceOverrideComponent::CreationRow{&NComponentTableRow::Handle<NSurfaceOverrideComponent>,
                                                                {"SurfaceOverride"}};

NSurfaceOverrideComponent::NSurfaceOverrideComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NSurfaceOverrideComponent::GetSerialDataTag()
{
	static const NHashedString tag("SurfaceOverride", false);
	return tag;
}

void NSurfaceOverrideComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
