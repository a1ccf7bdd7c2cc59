#include "physics/NAttachmentComponent.h"

#include "core/NEntity.h"
#include "physics/NBasingComponent.h"

const NComponentTableRow NAttachmentComponent::CreationRow{&NComponentTableRow::Handle<NAttachmentComponent>,
                                                           {"Attach", "Attachment"}};

NAttachmentComponent::NAttachmentComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NEntity* NAttachmentComponent::GetParent()
{
	NBasingComponent* basing = Resolve<NBasingComponent>(this);
	return basing != nullptr ? basing->Base : nullptr;
}

NHashedString NAttachmentComponent::GetSerialDataTag()
{
	static const NHashedString tag("Attachment", false);
	return tag;
}

void NAttachmentComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
