/*
 * Keeps the host's list of starts in step with the components that exist: each adds its handle
 * when built and takes it out when destroyed. Priority comes from the definition block.
 */
#include "objects/DebugStartComponent.h"

#include "data/NDefFileNode.h"
#include "base/GameHost.h"

NUtilVector<NHandle>* DebugStartComponent::StartList()
{
	// Null without an installed host, in which case construction and destruction leave the list
	// alone.
	return GameHost::Installed() != nullptr ? GameHost::Installed()->GetStartList() : nullptr;
}

const NComponentTableRow DebugStartComponent::CreationRow{&NComponentTableRow::Handle<DebugStartComponent>,
                                                          {"Start", "DebugStart"}};

DebugStartComponent::DebugStartComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	if (NUtilVector<NHandle>* starts = StartList())
		starts->push(GetHandle());
}

DebugStartComponent::~DebugStartComponent()
{
	// Asks for the list again instead of keeping a pointer, since the host may have gone since
	// construction.
	if (NUtilVector<NHandle>* starts = StartList())
		starts->eraseElement(GetHandle());
}

void DebugStartComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings,
                                              bool bFromSave)
{
	static const NHashedString PriorityKey("Priority", false);
	NSerialComponent::ApplyDefinitionData(block, strings, bFromSave);
	// A block without the key leaves Priority at its earlier value.
	if (block.KeyValues.exists(PriorityKey))
		Priority = block.GetKeyValue(PriorityKey).GetInt();
}

NHashedString DebugStartComponent::GetSerialDataTag()
{
	static const NHashedString tag("DebugStart", false);
	return tag;
}

void DebugStartComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
