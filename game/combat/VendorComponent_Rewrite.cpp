#include "combat/VendorComponent.h"

#include <cstdio>

#include "data/NLocMgr.h"

namespace
{
NHashedString Key(const char* name)
{
	return NHashedString(name, false);
}

bool NamedBy(const NUtilVector<NHashedString>& names, const NHashedString& name)
{
	for (uint32_t i = 0; i < names.Count; ++i)
	{
		if (names.Data[i] == name)
			return true;
	}
	return false;
}
} // namespace

NString VendorComponent::ApplyTable(const NString& text, const NUtilMap<NString, NString>& table)
{
	NString result = text;
	for (NUtilMapIter<NString, NString> it(table); it.IsValid(); it.next())
	{
		if (result.Find(it.GetKey(), 0) >= 0)
			result = result.Replace(it.GetKey(), it.GetValue());
	}
	return result;
}

void VendorComponent::RecAssignUnmodifiedLocStrings(NDefFileNode& node)
{
	const NHashedString fileKey = Key("File");
	const NHashedString sectionKey = Key("Section");
	const NHashedString textKey = Key("Text");
	if (node.HasKey(fileKey) && node.HasKey(sectionKey) && node.HasKey(textKey))
	{
		const NString text = NLocMgr::GetInstance()->GetString(node.GetKeyValue(fileKey).GetHashed(),
		                                                       node.GetKeyValue(sectionKey).GetHashed(),
		                                                       node.GetKeyValue(textKey).GetHashed());
		node.KeyValues.remove(fileKey);
		node.KeyValues.remove(sectionKey);
		node.SetKeyValue(textKey, text);
		node.SetKeyValue(Key("NoLoc"), "True");
	}
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		RecAssignUnmodifiedLocStrings(node.Children.Data[i]);
}

void VendorComponent::RecModifyLocStrings(NDefFileNode& node, NUtilMap<NString, NString> table)
{
	const NHashedString textKey = Key("Text");
	if (!node.HasKey(Key("File")) && !node.HasKey(Key("Section")) && node.HasKey(textKey) &&
	    node.HasKey(Key("NoLoc")) && node.GetKeyValue(Key("NoLoc")).GetBool())
		node.SetKeyValue(textKey, ApplyTable(node.GetKeyValue(textKey), table));
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		RecModifyLocStrings(node.Children.Data[i], table);
}

void VendorComponent::RecModifyIconStrings(NDefFileNode& node, NUtilMap<NString, NString> table)
{
	const NHashedString iconKey = Key("Icon");
	if (node.HasKey(iconKey))
		node.SetKeyValue(iconKey, ApplyTable(node.GetKeyValue(iconKey), table));
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		RecModifyIconStrings(node.Children.Data[i], table);
}

void VendorComponent::RecReplaceInAttributes(NDefFileNode& node, const NUtilVector<NHashedString>& nodeNames,
                                             const NUtilVector<NHashedString>& keyNames,
                                             NUtilMap<NString, NString> table)
{
	if (NamedBy(nodeNames, node.Name))
	{
		for (uint32_t i = 0; i < keyNames.Count; ++i)
		{
			if (node.HasKey(keyNames.Data[i]))
				node.SetKeyValue(keyNames.Data[i], ApplyTable(node.GetKeyValue(keyNames.Data[i]), table));
		}
	}
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		RecReplaceInAttributes(node.Children.Data[i], nodeNames, keyNames, table);
}

void VendorComponent::RecAppendTag(NDefFileNode& node, NHashedString tag, const NDefFileNode& child)
{
	// The existing children first, so the copy appended below is never visited.
	const uint32_t existing = node.Children.Count;
	for (uint32_t i = 0; i < existing; ++i)
		RecAppendTag(node.Children.Data[i], tag, child);
	if (node.Name == tag)
		node.AddChild(child);
}

NString VendorComponent::ItemLineText(const NString& displayName, const VendorInventoryItem& entry)
{
	if (entry.bEquipped)
		return NString::ResolveMarkup(displayName + " <img>hud:equipped<img>");
	if (entry.Count < 0)
		return displayName;
	char count[24];
	std::snprintf(count, sizeof(count), " \xC3\x97%d", static_cast<int>(entry.Count));
	return displayName + count;
}

NString VendorComponent::PadToCoinColumn(const NString& text, const NString& coinText)
{
	NString padded = text;
	const int blanks = 24 - text.CalcPercLen(-1) - coinText.CalcPercLen(-1);
	for (int i = 0; i < blanks; ++i)
		padded += " ";
	return padded + coinText;
}

NString VendorComponent::CoinText(long long amount, bool aligned)
{
	char text[48];
	std::snprintf(text, sizeof(text), aligned ? "<img>hud:coin<img>%04lld" : "<img>hud:coin<img>%lld", amount);
	return NString::ResolveMarkup(NString(text));
}

NDefFileNode VendorComponent::DescriptionNode(const NDefFileNode& templateRoot)
{
	const NDefFileNode& description = templateRoot.GetChildByName(Key("Description"));
	if (description.Children.Count == 0)
		return NDefFileNode();
	return description.Children.Data[0];
}
