#include "combat/VendorComponent.h"

#include <cstdio>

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
	char text[32];
	std::snprintf(text, sizeof(text), "%lld", value);
	return NString(text);
}

// A copy of the template file's root with every localized text made literal.
NDefFileNode PreparedTemplate(const char* file)
{
	NDefFileNode root = NDefMgr::GetInstance()->GetDefMapRef(Key(file));
	root.IsDummy = false;
	VendorComponent::RecAssignUnmodifiedLocStrings(root);
	return root;
}

// The first child named "Option" of the template child named listing; the dummy node when none.
const NDefFileNode& TemplateOption(const NDefFileNode& root, const char* listing)
{
	return root.GetChildByName(Key(listing)).GetChildByName(Key("Option"));
}

// A copy of option named "Option" with its "Text" and a true "NoLoc".
NDefFileNode MakeLine(const NDefFileNode& option, const NString& text)
{
	NDefFileNode line = option;
	line.IsDummy = false;
	line.Name = Key("Option");
	line.SetKeyValue(Key("Text"), text);
	line.SetKeyValue(Key("NoLoc"), "true");
	return line;
}

void AppendChildren(NDefFileNode& to, const NDefFileNode& from)
{
	for (uint32_t i = 0; i < from.Children.Count; ++i)
		to.AddChild(from.Children.Data[i]);
}

NUtilVector<NHashedString> ScriptNodeNames()
{
	NUtilVector<NHashedString> names;
	names.push(Key("Action"));
	names.push(Key("Expression"));
	return names;
}

NUtilVector<NHashedString> TextKeyName()
{
	NUtilVector<NHashedString> names;
	names.push(Key("Text"));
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
	const NString& listName = callbackNode.GetChildByName(Key("List")).GetKeyValue(Key("Name"));
	NUtilVector<VendorInventoryItem> list;
	VendorAction action = VendorAction_None;
	if (listName ^ "buy")
	{
		action = VendorAction_Buy;
		if (vendor != nullptr)
			list = vendor->Stock;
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

	int coins = 0;
	if (NDataComponent* data = Resolve<NDataComponent>(equipment))
	{
		GenericData value;
		if (data->GetValue(Key("Coins"), value))
			coins = value.GetInt();
	}

	const NUtilVector<NHashedString> scriptNodes = ScriptNodeNames();
	const NUtilVector<NHashedString> textKey = TextKeyName();
	NDefFileNode collection;
	collection.Name = Key("Collection");
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		const VendorInventoryItem& entry = list.Data[i];
		const NString& name = entry.Name;
		if (!IsSalable(name) || entry.Count == 0 || !MeetsCanBuyReqs(name, action, vendor->Traits, customer))
			continue;
		NString replaced;
		if (equipment != nullptr)
			(void)equipment->ReplacesExisting(name, replaced);
		const int price = vendor->CalculateItemCost(name, action, vendor->Traits, customer);
		const int oldPrice = vendor->CalculateItemCost(replaced, VendorAction_Sell, vendor->Traits, customer);
		const NString displayName = GetItemName(name, false);

		NUtilMap<NString, NString> actions;
		actions.insert(Decimal(price), NString("[ActItemCost]"));
		actions.insert(Decimal(oldPrice), NString("[ActOldItemCost]"));
		actions.insert(Decimal(entry.Count), NString("[ItemCount]"));
		actions.insert(name, NString("[ItemEntName]"));
		actions.insert(replaced, NString("[OldItemEntName]"));
		const NString costAligned = CoinText(price, true);
		NUtilMap<NString, NString> texts;
		texts.insert(displayName, NString("%item"));
		texts.insert(GetItemName(name, true), NString("%artitem"));
		texts.insert(GetItemDescription(name), NString("%desc"));
		texts.insert(costAligned, NString("%costalgn"));
		texts.insert(CoinText(price, false), NString("%costcmpt"));
		texts.insert(CoinText(static_cast<long long>(entry.Count) * price, false), NString("%costall"));
		texts.insert(GetItemName(replaced, false), NString("%olditem"));
		texts.insert(GetItemName(replaced, true), NString("%artolditem"));
		texts.insert(CoinText(oldPrice, true), NString("%oldcostalgn"));
		texts.insert(CoinText(oldPrice, false), NString("%oldcostcmpt"));
		NUtilMap<NString, NString> icons;
		icons.insert(GetItemIcon(name), NString("%icon"));

		NDefFileNode copy = templateRoot;
		RecReplaceInAttributes(copy, scriptNodes, textKey, actions);
		RecModifyLocStrings(copy, texts);
		RecModifyIconStrings(copy, icons);
		const NDefFileNode description = DescriptionNode(copy);
		const bool hasDescription = copy.GetChildByName(Key("Description")).Children.Count > 0;

		const char* outcomeName = nullptr;
		if (action == VendorAction_Buy)
			outcomeName = coins < price ? "NoBuy" : "Buy";
		else if (entry.bEquipped)
			outcomeName = "NoSell";
		else
			outcomeName = GetItemBaseValue(name) > 0.0f ? "Sell" : "NoSellWorthless";
		NDefFileNode outcome = copy.GetChildByName(Key(outcomeName));
		if (hasDescription)
			RecAppendTag(outcome, Key("Dialog"), description);

		NDefFileNode line =
		    MakeLine(TemplateOption(copy, "Listing"), PadToCoinColumn(ItemLineText(displayName, entry), costAligned));
		if (hasDescription)
			line.AddChild(description);
		AppendChildren(line, outcome);
		collection.AddChild(line);
	}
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
	actions.insert(Decimal(price), NString("[ActHealCost]"));
	const NString costAligned = CoinText(price, true);
	NUtilMap<NString, NString> texts;
	texts.insert(costAligned, NString("%costalgn"));
	texts.insert(CoinText(price, false), NString("%costcmpt"));
	RecReplaceInAttributes(templateRoot, ScriptNodeNames(), TextKeyName(), actions);
	RecModifyLocStrings(templateRoot, texts);

	const NDefFileNode& option = TemplateOption(templateRoot, "Healing");
	NDefFileNode collection;
	collection.Name = Key("Collection");
	collection.AddChild(MakeLine(option, PadToCoinColumn(option.GetKeyValue(Key("Text")), costAligned)));
	return provider->BuildTree_Rec(collection, parent);
}
