#include "combat/VendorComponent.h"

const NComponentTableRow VendorComponent::CreationRow{&NComponentTableRow::Handle<VendorComponent>, {"Vendor"}};

VendorComponent::VendorComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString VendorComponent::GetSerialDataTag()
{
	static const NHashedString tag("Vendor", false);
	return tag;
}

void VendorComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
