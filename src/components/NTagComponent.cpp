#include "components/NTagComponent.h"

const NComponentTableRow NTagComponent::CreationRow{&NComponentTableRow::Handle<NTagComponent>, {"Tag"}};

NTagComponent::NTagComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NTagComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave)
{
	static const NHashedString TagChild("Tag", false);
	static const NHashedString NameKey("Name", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	for (NDefFileNodeIterator it = node.IterBegin(TagChild); it; it.Advance())
	{
		const NString* name = it.Get().KeyValues(NameKey);
		if (name == nullptr)
			continue;
		const NHashedString tag = name->GetHashed(false);
		bool bHeld = false;
		for (uint32_t i = 0; i < Tags.Count && !bHeld; ++i)
			bHeld = Tags.Data[i] == tag;
		if (!bHeld)
			Tags.push(tag);
	}
}

NHashedString NTagComponent::GetSerialDataTag()
{
	static const NHashedString tag("Tag", false);
	return tag;
}

void NTagComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
