#include "combat/ContactComponent.h"

const NComponentTableRow ContactComponent::CreationRow{&NComponentTableRow::Handle<ContactComponent>, {"Contact"}};

ContactComponent::ContactComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString ContactComponent::GetSerialDataTag()
{
	static const NHashedString tag("Contact", false);
	return tag;
}

void ContactComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
