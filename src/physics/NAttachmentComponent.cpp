#include "physics/NAttachmentComponent.h"

const NComponentTableRow NAttachmentComponent::CreationRow{&NComponentTableRow::Handle<NAttachmentComponent>,
                                                           {"Attach", "Attachment"}};

NAttachmentComponent::NAttachmentComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString NAttachmentComponent::GetSerialDataTag()
{
	static const NHashedString tag("Attachment", false);
	return tag;
}

void NAttachmentComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
