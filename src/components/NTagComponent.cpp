#include "components/NTagComponent.h"

#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"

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

bool NTagComponent::HasTag(const NHashedString& tag) const
{
	for (uint32_t i = 0; i < Tags.Count; ++i)
	{
		if (Tags.Data[i] == tag)
			return true;
	}
	return false;
}

namespace
{
// "hastag" entity tag: whether the entity's tags hold the tag; false without either token.
bool Que_HasTag(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count < 3)
		return false;
	const NTagComponent* tags = NLogicCore::ResolveFromToken<NTagComponent>(tokens.Data[1], self, other);
	return tags != nullptr && tags->HasTag(NHashedString(tokens.Data[2].getString(), false));
}
} // namespace

void NTagComponent::AddQueryRows()
{
	NDefaultQueryCallbacks::AddRow("hastag", Que_HasTag);
}
