/*
 * Reads key and section pairs from definition blocks into a map that is looked up by key, and adds
 * nothing to the serialized data.
 */
#include "ui/NLocProxyComponent.h"

const NComponentTableRow NLocProxyComponent::CreationRow{&NComponentTableRow::Handle<NLocProxyComponent>,
                                                         {"Loc", "LocProxy"}};

// The argument is ignored; the base always gets EEnforcement_None.
NLocProxyComponent::NLocProxyComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NLocProxyComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                             bool bFromSave)
{
	static const NHashedString KeyKey("Key", false);
	static const NHashedString TextKey("Text", false);
	static const NHashedString SectionKey("Section", false);
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	// The base has already handled the node by now, so a dummy skips only the mapping.
	if (node.IsDummy)
		return;
	const NString* key = node.KeyValues(KeyKey);
	const NString* section = node.KeyValues(SectionKey);
	// "Text" must be present, though its value is not used here.
	if (key == nullptr || section == nullptr || node.KeyValues(TextKey) == nullptr)
		return;
	SectionOfKey[NHashedString(key->getString(), false)] = NHashedString(section->getString(), false);
}

NHashedString NLocProxyComponent::GetSerialDataTag()
{
	static const NHashedString tag("LocProxy", false);
	return tag;
}

void NLocProxyComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}
