/*
 * Rewrites definition trees in place for the dialogs and formats the texts of their lines.
 * Localized texts have to be made literal first, because the text rewriting accepts only nodes
 * marked "NoLoc" without lookup keys. The recursive passes then walk the tree, pick nodes by name
 * or key and send the chosen values through ApplyTable, the one place where patterns are replaced.
 * Since nodes are changed directly, callers work on copies of a template. The remaining functions
 * build a line's name, padding and coin amount.
 */
#include "combat/VendorComponent.h"
#include "combat/EconomyNames.h"

#include <cstdio>
#include <cstring>

#include "data/NLocMgr.h"

namespace
{
// The recursions pass the table down by reference: no level changes it, so each level sees exactly
// the copy its caller was given, without copying it again per node.
void ModifyLocStrings(NDefFileNode& node, const NUtilMap<NString, NString>& table);
void ModifyIconStrings(NDefFileNode& node, const NUtilMap<NString, NString>& table);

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

// Later patterns also see text inserted by earlier ones: with "%a" giving "%b" and "%b" giving
// "x", the text "%a" ends as "x". A pattern that begins another sorts before it and spoils it:
// "%item" would turn "%items" into the item's name and an "s". New codes must not start with an
// existing one.
NString VendorComponent::ApplyTable(const NString& text, const NUtilMap<NString, NString>& table)
{
	NString result = text;
	for (NUtilMapIter<NString, NString> it(table); it.IsValid(); it.next())
	{
		const NString& pattern = it.GetKey();
		// Most texts hold no code at all: a pattern whose first byte is absent cannot occur.
		if (pattern.IsEmpty() || result.IsEmpty() ||
		    std::memchr(result.getString(), pattern.getString()[0], static_cast<size_t>(result.GetLength())) == nullptr)
			continue;
		if (result.Find(pattern, 0) >= 0)
			result = result.Replace(pattern, it.GetValue());
	}
	return result;
}

void VendorComponent::RecAssignUnmodifiedLocStrings(NDefFileNode& node)
{
	const NHashedString fileKey = EconomyNames::Get().File;
	const NHashedString sectionKey = EconomyNames::Get().Section;
	const NHashedString textKey = EconomyNames::Get().Text;
	if (node.HasKey(fileKey) && node.HasKey(sectionKey) && node.HasKey(textKey))
	{
		// Looked up before the keys are removed, since all three values together name the string
		// and "Text" is overwritten with the result.
		const NString text = NLocMgr::GetInstance()->GetString(node.GetKeyValue(fileKey).GetHashed(),
		                                                       node.GetKeyValue(sectionKey).GetHashed(),
		                                                       node.GetKeyValue(textKey).GetHashed());
		// Without these two keys the node counts as literal, so the text tables apply to it and
		// running this pass again leaves it unchanged.
		node.KeyValues.remove(fileKey);
		node.KeyValues.remove(sectionKey);
		node.SetKeyValue(textKey, text);
		node.SetKeyValue(EconomyNames::Get().NoLoc, "True");
	}
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		RecAssignUnmodifiedLocStrings(node.Children.Data[i]);
}

void VendorComponent::RecModifyLocStrings(NDefFileNode& node, NUtilMap<NString, NString> table)
{
	ModifyLocStrings(node, table);
}

void VendorComponent::RecModifyIconStrings(NDefFileNode& node, NUtilMap<NString, NString> table)
{
	ModifyIconStrings(node, table);
}

namespace
{
void ReplaceInAttributes(NDefFileNode& node, const NUtilVector<NHashedString>& nodeNames,
                         const NUtilVector<NHashedString>& keyNames, const NUtilMap<NString, NString>& table)
{
	// The name test covers this node's own keys only; the children are visited either way, so
	// matches at any depth are found.
	if (NamedBy(nodeNames, node.Name))
	{
		for (uint32_t i = 0; i < keyNames.Count; ++i)
		{
			// A missing key is skipped, so the rewriting never adds a key to a node.
			if (node.HasKey(keyNames.Data[i]))
				node.SetKeyValue(keyNames.Data[i],
				                 VendorComponent::ApplyTable(node.GetKeyValue(keyNames.Data[i]), table));
		}
	}
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		ReplaceInAttributes(node.Children.Data[i], nodeNames, keyNames, table);
}

void ModifyLocStrings(NDefFileNode& node, const NUtilMap<NString, NString>& table)
{
	// Hashed once for the program's life, as this runs for each node of each line's parts.
	static const NHashedString TextKey("Text", false);
	static const NHashedString NoLocKey("NoLoc", false);
	static const NHashedString FileKey("File", false);
	static const NHashedString SectionKey("Section", false);
	// While "File" or "Section" is present, "Text" may be the name of a string rather than words
	// to show, and replacing codes in it would break the lookup.
	if (!node.HasKey(FileKey) && !node.HasKey(SectionKey) && node.HasKey(TextKey) && node.HasKey(NoLocKey) &&
	    node.GetKeyValue(NoLocKey).GetBool())
		node.SetKeyValue(TextKey, VendorComponent::ApplyTable(node.GetKeyValue(TextKey), table));
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		ModifyLocStrings(node.Children.Data[i], table);
}

void ModifyIconStrings(NDefFileNode& node, const NUtilMap<NString, NString>& table)
{
	static const NHashedString IconKey("Icon", false);
	if (node.HasKey(IconKey))
		node.SetKeyValue(IconKey, VendorComponent::ApplyTable(node.GetKeyValue(IconKey), table));
	for (uint32_t i = 0; i < node.Children.Count; ++i)
		ModifyIconStrings(node.Children.Data[i], table);
}
} // namespace

void VendorComponent::RewritePart(NDefFileNode& node, const NUtilVector<NHashedString>& nodeNames,
                                  const NUtilVector<NHashedString>& keyNames,
                                  const NUtilMap<NString, NString>& attributes, const NUtilMap<NString, NString>& texts,
                                  const NUtilMap<NString, NString>& icons)
{
	// Attributes go first, so a script node that is also marked "NoLoc" has the texts table
	// applied to the result of the attributes table.
	ReplaceInAttributes(node, nodeNames, keyNames, attributes);
	ModifyLocStrings(node, texts);
	ModifyIconStrings(node, icons);
}

void VendorComponent::RecReplaceInAttributes(NDefFileNode& node, const NUtilVector<NHashedString>& nodeNames,
                                             const NUtilVector<NHashedString>& keyNames,
                                             NUtilMap<NString, NString> table)
{
	ReplaceInAttributes(node, nodeNames, keyNames, table);
}

void VendorComponent::RecAppendTag(NDefFileNode& node, NHashedString tag, const NDefFileNode& child)
{
	// The existing children first, so the copy appended below is never visited.
	const uint32_t existing = node.Children.Count;
	// A tagged node inside another tagged node gets its own copy first, then the outer one gets a
	// single copy. This also ends the recursion when child itself is named tag.
	for (uint32_t i = 0; i < existing; ++i)
		RecAppendTag(node.Children.Data[i], tag, child);
	if (node.Name == tag)
		node.AddChild(child);
}

NString VendorComponent::ItemLineText(const NString& displayName, const VendorInventoryItem& entry)
{
	// Being worn wins over the count, so a worn entry shows the icon and no number.
	if (entry.bEquipped)
		return NString::ResolveMarkup(displayName + " <img>hud:equipped<img>");
	if (entry.Count < 0)
		return displayName;
	// The count is not negative here, so a blank, the two UTF-8 bytes of the multiplication sign,
	// ten digits at most and the terminator fit with room to spare.
	char count[24];
	std::snprintf(count, sizeof(count), " \xC3\x97%d", static_cast<int>(entry.Count));
	return displayName + count;
}

NString VendorComponent::PadToCoinColumn(const NString& text, const NString& coinText)
{
	NString padded = text;
	// Measured in perceived columns, as image codes take more characters than they show. A text of
	// 10 and a coin text of 5 leave 9 blanks; 22 and 5 give -3, so the loop adds none and the coin
	// text follows directly.
	const int blanks = 24 - text.CalcPercLen(-1) - coinText.CalcPercLen(-1);
	for (int i = 0; i < blanks; ++i)
		padded += " ";
	return padded + coinText;
}

NString VendorComponent::CoinText(long long amount, bool aligned)
{
	// The coin's image code never changes: resolved once, the amount appended after it.
	static const NString Coin = NString::ResolveMarkup(NString("<img>hud:coin<img>"));
	char digits[32];
	// Four digits is a minimum, not a limit: 7 becomes "0007" and 12345 stays "12345".
	std::snprintf(digits, sizeof(digits), aligned ? "%04lld" : "%lld", amount);
	return Coin + digits;
}

NDefFileNode VendorComponent::DescriptionNode(const NDefFileNode& templateRoot)
{
	const NDefFileNode& description = templateRoot.GetChildByName(EconomyNames::Get().Description);
	if (description.Children.Count == 0)
		return NDefFileNode();
	// Returned by value, so each line can rewrite its description while the template keeps its
	// codes for the next.
	return description.Children.Data[0];
}
