/*
 * Builds an entity's list of tags from its definition and answers membership questions about it.
 * ApplyDefinitionData turns each named "Tag" child into a hashed text and appends it to Tags
 * unless HasTag finds it there. Que_HasTag, registered by AddQueryRows, lets queries search the
 * same list, so both sides must hash texts alike.
 */
#include "components/NTagComponent.h"

#include <cstdint>

#include "components/NGUIDComponent.h"
#include "core/NStringMgr.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"

const NComponentTableRow NTagComponent::CreationRow{&NComponentTableRow::Handle<NTagComponent>, {"Tag"}};

NTagComponent::NTagComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NTagComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave)
{
	static const NHashedString TagChild("Tag", false);
	static const NHashedString NameKey("Name", false);
	static const NHashedString DynamicKey("Dynamic", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	for (NDefFileNodeIterator it = node.IterBegin(TagChild); it; it.Advance())
	{
		const NDefFileNode& child = it.Get();
		const NString* name = child.KeyValues(NameKey);
		if (name == nullptr)
			continue;
		NString text = *name;
		const NString* dynamic = child.KeyValues(DynamicKey);
		const NGUIDComponent* guid = Resolve<NGUIDComponent>(this);
		if (dynamic != nullptr && dynamic->GetBool() && guid != nullptr)
		{
			// Only the two lowest bytes of the GUID reach the tag, each read as a signed byte.
			const uint32_t value = guid->GetGUID();
			// Going through int8_t gives bytes of 0x80 and up a negative number: a GUID whose low
			// 16 bits are 0x80FF adds "_DYN_-128_-1" to the name.
			const int high = static_cast<int8_t>(static_cast<uint8_t>((value >> 8) & 0xFFu));
			const int low = static_cast<int8_t>(static_cast<uint8_t>(value & 0xFFu));
			text += Text("_DYN_%d_%d", high, low);
		}
		const NHashedString tag = text.GetHashed(false);
		// Comparing after the suffix is added keeps repeated blocks from growing the list, while a
		// plain and a suffixed tag of one name stay separate.
		if (!HasTag(tag))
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
	// The tag is read from index 2, so fewer than three tokens cannot be answered.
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
