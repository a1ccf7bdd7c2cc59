/*
 * Turns a vendor's stock, a customer's sellable items or a rest into priced dialog options when a
 * conversation reaches a callback node. PostLoad hooks both static builders into the entity's
 * dialog provider, which later hands them the customer and the parent node. Each builder copies a
 * template with its texts made literal, computes prices, substitutes them for the placeholder
 * codes and gathers the finished options under one collection node for BuildTree_Rec. Prices and
 * affordability are worked out anew on each build, so a built tree shows the state at that moment.
 */
#include "combat/VendorComponent.h"
#include "combat/EconomyNames.h"

#include <cstdio>
#include <utility>

#include "combat/EquipmentComponent.h"
#include "core/NEntity.h"
#include "data/NDefMgr.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"
#include "ui/NDialogProviderComponent.h"

namespace
{
NHashedString Key(const char* name)
{
	return NHashedString(name, false);
}

NString Decimal(long long value)
{
	// The longest 64-bit value takes 20 characters with its sign, plus the terminator, so 32 bytes
	// cannot cut it short.
	char text[32];
	std::snprintf(text, sizeof(text), "%lld", value);
	return NString(text);
}

// A copy of the template file's root with every localized text made literal.
NDefFileNode PreparedTemplate(const char* file)
{
	NDefFileNode root = NDefMgr::GetInstance()->GetDefMapRef(Key(file));
	root.IsDummy = false;
	// Must come before any table is applied: RecModifyLocStrings passes over nodes that still have
	// "File" or "Section", or lack a true "NoLoc", so their placeholders would reach the player.
	VendorComponent::RecAssignUnmodifiedLocStrings(root);
	return root;
}

// The first child named "Option" of the template child named listing; the dummy node when none.
const NDefFileNode& TemplateOption(const NDefFileNode& root, const char* listing)
{
	return root.GetChildByName(Key(listing)).GetChildByName(EconomyNames::Get().Option);
}

// Makes the option copy a line: named "Option", with its "Text" and a true "NoLoc".
void MakeLine(NDefFileNode& line, const NString& text)
{
	// TemplateOption yields the dummy node when the template has no such option, so the copy may
	// carry that flag into the built line.
	line.IsDummy = false;
	line.Name = EconomyNames::Get().Option;
	line.SetKeyValue(EconomyNames::Get().Text, text);
	line.SetKeyValue(EconomyNames::Get().NoLoc, "true");
}

void AppendChildren(NDefFileNode& to, const NDefFileNode& from)
{
	for (uint32_t i = 0; i < from.Children.Count; ++i)
		to.AddChild(from.Children.Data[i]);
}

// Moves node to the end of the list (a push would copy its whole subtree).
void PushMoved(NUtilVector<NDefFileNode>& list, NDefFileNode& node)
{
	// The slot is created empty and then assigned by move, so the caller's node must not be read
	// afterwards.
	list.setSize(list.Count + 1);
	list.Data[list.Count - 1] = std::move(node);
}

// Moves every child of from to the end of to's children; from keeps empty nodes.
void MoveChildren(NDefFileNode& to, NDefFileNode& from)
{
	for (uint32_t i = 0; i < from.Children.Count; ++i)
		PushMoved(to.Children, from.Children.Data[i]);
}

// The bracketed codes are replaced only in nodes with these two names, which keeps script
// arguments apart from the percent codes of displayed text.
NUtilVector<NHashedString> ScriptNodeNames()
{
	NUtilVector<NHashedString> names;
	names.push(EconomyNames::Get().Action);
	names.push(EconomyNames::Get().Expression);
	return names;
}

NUtilVector<NHashedString> TextKeyName()
{
	NUtilVector<NHashedString> names;
	names.push(EconomyNames::Get().Text);
	return names;
}
} // namespace

void VendorComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	NDialogProviderComponent* provider = Resolve<NDialogProviderComponent>(this);
	if (provider == nullptr)
		return;
	NDialogProviderComponent::TreeBuilder& inventory = provider->treeBuilders[Key("VendorInventory")];
	// Emptied before the push, so a second PostLoad on the same provider does not leave the
	// builder registered twice.
	inventory.Functions.clear();
	inventory.Functions.push(&VendorComponent::OutputDialogTree);
	NDialogProviderComponent::TreeBuilder& healer = provider->treeBuilders[Key("HealerRestCostOption")];
	healer.Functions.clear();
	healer.Functions.push(&VendorComponent::OutputDialogTree_Healer);
}

BaseNode* VendorComponent::OutputDialogTree(NDialogProviderComponent* provider, NHandle customer,
                                            const NDefFileNode& callbackNode, BaseNode* parent)
{
	if (provider == nullptr)
		return nullptr;
	VendorComponent* vendor = Resolve<VendorComponent>(provider);
	EquipmentComponent* equipment = Resolve<EquipmentComponent>(customer.Get());
	const NDefFileNode templateRoot = PreparedTemplate("Vendor.ndd");

	// Without a vendor or a customer's equipment the list is empty: nothing to price, nothing held.
	const NString& listName =
	    callbackNode.GetChildByName(EconomyNames::Get().List).GetKeyValue(EconomyNames::Get().Name);
	NUtilVector<VendorInventoryItem> list;
	VendorAction action = VendorAction_None;
	if (listName ^ "buy")
	{
		action = VendorAction_Buy;
		if (vendor != nullptr)
			list = vendor->Stock;
		// The sort reorders the local list, not Stock, whose order the saved deltas follow.
		int32_t mode = 1;
		if (list.Count > 1)
			list.sort(&EquipmentComponent::CompareItems, &mode, true);
	}
	else if (listName ^ "sell")
	{
		action = VendorAction_Sell;
		if (vendor != nullptr && equipment != nullptr)
			equipment->PublishInventoryListForSelling(list);
	}

	// Stays 0 when no coin value is found. Every item with a price above 0 then gets the "NoBuy"
	// outcome, while one priced 0 can still be bought.
	int coins = 0;
	if (NDataComponent* data = Resolve<NDataComponent>(equipment))
	{
		GenericData value;
		if (data->GetValue(EconomyNames::Get().Coins, value))
			coins = value.GetInt();
	}

	const NUtilVector<NHashedString> scriptNodes = ScriptNodeNames();
	const NUtilVector<NHashedString> textKey = TextKeyName();
	const bool hasDescription = templateRoot.GetChildByName(EconomyNames::Get().Description).Children.Count > 0;
	NDefFileNode collection;
	collection.Name = EconomyNames::Get().Collection;
	NUtilMap<NString, NString> actions;
	NUtilMap<NString, NString> texts;
	NUtilMap<NString, NString> icons;
	// vendor is used unchecked in this loop because both branches above fill the list only when it
	// is not null. equipment can still be null when buying, hence its own test.
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		const VendorInventoryItem& entry = list.Data[i];
		const NString& name = entry.Name;
		// Only a count of exactly 0 is dropped as sold out; a negative count means unlimited stock
		// and passes.
		if (!IsSalable(name) || entry.Count == 0 || !MeetsCanBuyReqs(name, action, vendor->Traits, customer))
			continue;
		NString replaced;
		if (equipment != nullptr)
			(void)equipment->ReplacesExisting(name, replaced);
		const int price = vendor->CalculateItemCost(name, action, vendor->Traits, customer);
		// Priced as a sale even in the buy list: it is what the vendor pays for the item this one
		// would replace.
		const int oldPrice = vendor->CalculateItemCost(replaced, VendorAction_Sell, vendor->Traits, customer);
		const NString displayName = GetItemName(name, false);

		// The tables keep their patterns from line to line; only the values change.
		// The patterns, made once.
		static const NString Patterns[] = {NString("[ActItemCost]"),    NString("[ActOldItemCost]"),
		                                   NString("[ItemCount]"),      NString("[ItemEntName]"),
		                                   NString("[OldItemEntName]"), NString("%item"),
		                                   NString("%artitem"),         NString("%desc"),
		                                   NString("%costalgn"),        NString("%costcmpt"),
		                                   NString("%costall"),         NString("%olditem"),
		                                   NString("%artolditem"),      NString("%oldcostalgn"),
		                                   NString("%oldcostcmpt"),     NString("%icon")};
		actions[Patterns[0]] = Decimal(price);
		actions[Patterns[1]] = Decimal(oldPrice);
		actions[Patterns[2]] = Decimal(entry.Count);
		actions[Patterns[3]] = name;
		actions[Patterns[4]] = replaced;
		const NString costAligned = CoinText(price, true);
		texts[Patterns[5]] = displayName;
		texts[Patterns[6]] = GetItemName(name, true);
		// Codes inside a description are replaced only if they sort after "%desc". "%item" in a
		// description becomes the item's name, but "%costcmpt" was already handled and stays as
		// written.
		texts[Patterns[7]] = GetItemDescription(name);
		texts[Patterns[8]] = costAligned;
		texts[Patterns[9]] = CoinText(price, false);
		// Widened before multiplying: 3 units at 1,000,000,000 coins make 3,000,000,000, which a
		// 32-bit int cannot hold.
		texts[Patterns[10]] = CoinText(static_cast<long long>(entry.Count) * price, false);
		texts[Patterns[11]] = GetItemName(replaced, false);
		texts[Patterns[12]] = GetItemName(replaced, true);
		texts[Patterns[13]] = CoinText(oldPrice, true);
		texts[Patterns[14]] = CoinText(oldPrice, false);
		icons[Patterns[15]] = GetItemIcon(name);

		// The outcome names the template child whose children become the line's follow-up. With 30
		// coins a price of 30 gives "Buy" and 31 gives "NoBuy". When selling, being worn is tested
		// first, so a worn item gives "NoSell" even if it has no value.
		const char* outcomeName = nullptr;
		if (action == VendorAction_Buy)
			outcomeName = coins < price ? "NoBuy" : "Buy";
		else if (entry.bEquipped)
			outcomeName = "NoSell";
		else
			outcomeName = GetItemBaseValue(name) > 0.0f ? "Sell" : "NoSellWorthless";

		// Only the three parts a line is made of are copied and rewritten: the rewriting works node by
		// node, so the rest of the template would come out unused.
		NDefFileNode line = TemplateOption(templateRoot, "Listing");
		NDefFileNode description = DescriptionNode(templateRoot);
		NDefFileNode outcome = templateRoot.GetChildByName(Key(outcomeName));
		// Iterates over pointers so that the three local parts themselves are rewritten; a list of
		// nodes would hold copies.
		for (NDefFileNode* part : {&line, &description, &outcome})
			RewritePart(*part, scriptNodes, textKey, actions, texts, icons);
		// Runs after the rewriting, so the appended copies already have their codes replaced, and
		// before the description is moved into the line below, which empties it.
		if (hasDescription)
			RecAppendTag(outcome, EconomyNames::Get().Dialog, description);

		MakeLine(line, PadToCoinColumn(ItemLineText(displayName, entry), costAligned));
		if (hasDescription)
			PushMoved(line.Children, description);
		MoveChildren(line, outcome);
		PushMoved(collection.Children, line);
	}
	// Chosen by the lines actually added, not by the list's length: a list whose entries were all
	// skipped above still ends in "Empty".
	AppendChildren(collection, templateRoot.GetChildByName(Key(collection.Children.Count > 0 ? "EndOfList" : "Empty")));
	return provider->BuildTree_Rec(collection, parent);
}

BaseNode* VendorComponent::OutputDialogTree_Healer(NDialogProviderComponent* provider, NHandle customer,
                                                   const NDefFileNode&, BaseNode* parent)
{
	if (provider == nullptr)
		return nullptr;
	VendorComponent* vendor = Resolve<VendorComponent>(provider);
	NDefFileNode templateRoot = PreparedTemplate("Healer.ndd");
	const int price = vendor != nullptr ? vendor->CalculateHealingCost(VendorAction_Buy, vendor->Traits, customer) : 0;

	NUtilMap<NString, NString> actions;
	// insert takes the value first and the pattern second, the reverse of how the indexed form
	// reads.
	actions.insert(Decimal(price), NString("[ActHealCost]"));
	const NString costAligned = CoinText(price, true);
	NUtilMap<NString, NString> texts;
	texts.insert(costAligned, NString("%costalgn"));
	texts.insert(CoinText(price, false), NString("%costcmpt"));
	RecReplaceInAttributes(templateRoot, ScriptNodeNames(), TextKeyName(), actions);
	RecModifyLocStrings(templateRoot, texts);

	// Taken after the whole template is rewritten, so the option's text already has its codes
	// replaced. Unlike a shop line, that text is kept and becomes the left part of the line.
	NDefFileNode line = TemplateOption(templateRoot, "Healing");
	MakeLine(line, PadToCoinColumn(line.GetKeyValue(EconomyNames::Get().Text), costAligned));
	NDefFileNode collection;
	collection.Name = EconomyNames::Get().Collection;
	PushMoved(collection.Children, line);
	return provider->BuildTree_Rec(collection, parent);
}
