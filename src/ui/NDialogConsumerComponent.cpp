#include "ui/NDialogConsumerComponent.h"

const NComponentTableRow NDialogConsumerComponent::CreationRow{&NComponentTableRow::Handle<NDialogConsumerComponent>,
                                                               {"DialogConsumer"}};

NDialogConsumerComponent::NDialogConsumerComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NDialogConsumerComponent::GetSerialDataTag()
{
	static const NHashedString tag("DialogConsumer", false);
	return tag;
}

void NDialogConsumerComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
