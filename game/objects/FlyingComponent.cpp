#include "objects/FlyingComponent.h"

const NComponentTableRow FlyingComponent::CreationRow{&NComponentTableRow::Handle<FlyingComponent>, {"Flying"}};

FlyingComponent::FlyingComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void FlyingComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	static const NHashedString ActiveKey("bActive", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	(void)DoEZLoad(node, ActiveKey, bActive);
}

NHashedString FlyingComponent::GetSerialDataTag()
{
	static const NHashedString tag("Flying", false);
	return tag;
}

void FlyingComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	static const NHashedString ActiveKey("bActive", false);
	DoEZSave(block, ActiveKey, bActive);
}
