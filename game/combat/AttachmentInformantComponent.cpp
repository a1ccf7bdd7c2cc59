#include "combat/AttachmentInformantComponent.h"

#include "data/NDefMgr.h"

const NComponentTableRow AttachmentInformantComponent::CreationRow{
    &NComponentTableRow::Handle<AttachmentInformantComponent>, {"Throw", "AttachmentInformant"}};

AttachmentInformantComponent::AttachmentInformantComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHashedString AttachmentInformantComponent::GetSerialDataTag()
{
	static const NHashedString tag("AttachmentInformant", false);
	return tag;
}

void AttachmentInformantComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void AttachmentInformantComponent::SetNextEntity(const NString& definition, NHandle, ThrowType type)
{
	NextEntity = definition;
	NextVelocity = NVec3();
	const NDefFileNode& root = NDefMgr::GetInstance()->GetDefByName(NHashedString(definition.getString(), false));
	const NDefFileNode& initial =
	    root.GetChildByName(NHashedString("Throw", false)).GetChildByName(NHashedString("InitialVelocity", false));
	if (initial.IsDummy)
		return;
	Inherit = 0.0f;
	(void)initial.ReadKey(NHashedString("Inherit", false), Inherit);
	const char* const typeNames[] = {"Normal", "Upwards", "Drop"};
	if (type < ThrowType_Normal || type > ThrowType_Drop)
		return;
	const NDefFileNode& vector =
	    initial.GetChildByName(NHashedString(typeNames[type], false)).GetChildByName(NHashedString("Vector", false));
	(void)vector.ReadKey(NHashedString("X", false), NextVelocity.x);
	(void)vector.ReadKey(NHashedString("Y", false), NextVelocity.y);
	(void)vector.ReadKey(NHashedString("Z", false), NextVelocity.z);
}
