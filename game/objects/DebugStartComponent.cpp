#include "objects/DebugStartComponent.h"

#include "data/NDefFileNode.h"

NUtilVector<NHandle>* DebugStartComponent::StartList = nullptr;

const NComponentTableRow DebugStartComponent::CreationRow{&NComponentTableRow::Handle<DebugStartComponent>,
                                                          {"Start", "DebugStart"}};

DebugStartComponent::DebugStartComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	if (StartList != nullptr)
		StartList->push(GetHandle());
}

DebugStartComponent::~DebugStartComponent()
{
	if (StartList != nullptr)
		StartList->eraseElement(GetHandle());
}

void DebugStartComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings,
                                              bool bFromSave)
{
	static const NHashedString PriorityKey("Priority", false);
	NSerialComponent::ApplyDefinitionData(block, strings, bFromSave);
	if (block.KeyValues.exists(PriorityKey))
		Priority = block.GetKeyValue(PriorityKey).GetInt();
}

NHashedString DebugStartComponent::GetSerialDataTag()
{
	static const NHashedString tag("DebugStart", false);
	return tag;
}

void DebugStartComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
