#include "objects/SuccessionComponent.h"

const NComponentTableRow SuccessionComponent::CreationRow{&NComponentTableRow::Handle<SuccessionComponent>,
                                                          {"Succession"}};

SuccessionComponent::SuccessionComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString SuccessionComponent::GetSerialDataTag()
{
	static const NHashedString tag("Succession", false);
	return tag;
}

void SuccessionComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void SuccessionComponent::AddEvent(NHashedString name, int32_t count)
{
	if (int32_t* counted = SessionEvents(name))
		*counted += count;
	else
		SessionEvents.insert(count, name);
}

int32_t SuccessionComponent::GetEventCount(NHashedString name) const
{
	const int32_t* counted = SessionEvents(name);
	return counted != nullptr ? *counted : 0;
}
