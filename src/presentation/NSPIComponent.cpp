#include "presentation/NSPIComponent.h"

const NComponentTableRow NSPIComponent::CreationRow{&NComponentTableRow::Handle<NSPIComponent>, {"SPI"}};

NSPIComponent::NSPIComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NSPIComponent::GetSerialDataTag()
{
	static const NHashedString tag("SPI", false);
	return tag;
}

void NSPIComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
