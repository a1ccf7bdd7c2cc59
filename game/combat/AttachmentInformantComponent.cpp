#include "combat/AttachmentInformantComponent.h"

const NComponentTableRow AttachmentInformantComponent::CreationRow{
    &NComponentTableRow::Handle<AttachmentInformantComponent>, {"Throw", "AttachmentInformant"}};

AttachmentInformantComponent::AttachmentInformantComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString AttachmentInformantComponent::GetSerialDataTag()
{
	static const NHashedString tag("AttachmentInformant", false);
	return tag;
}

void AttachmentInformantComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
