/*
 * Turns the item list in equipping order into a dialog subtree. Each salable entry takes a fresh
 * copy of the "InventoryList.ndd" template, so one item's text cannot leak into the next, fills in
 * the placeholders and becomes one option of a collection. The provider then builds that
 * collection under the given parent. Item facts and text rewriting come from VendorComponent.
 */
#include "combat/EquipmentComponent.h"
#include "combat/EconomyNames.h"

#include "combat/VendorComponent.h"
#include "core/NEntity.h"
#include "data/NDefMgr.h"
#include "ui/NDialogProviderComponent.h"

namespace
{
NHashedString Key(const char* name)
{
	return NHashedString(name, false);
}

void AppendChildren(NDefFileNode& to, const NDefFileNode& from)
{
	for (uint32_t i = 0; i < from.Children.Count; ++i)
		to.AddChild(from.Children.Data[i]);
}
} // namespace

BaseNode* EquipmentComponent::OutputDialogTree(NDialogProviderComponent* provider, NHandle other, const NDefFileNode&,
                                               BaseNode* parent)
{
	if (provider == nullptr)
		return nullptr;
	EquipmentComponent* equipment = Resolve<EquipmentComponent>(provider);
	if (equipment == nullptr)
		equipment = Resolve<EquipmentComponent>(other.Get());

	NDefFileNode templateRoot = NDefMgr::GetInstance()->GetDefMapRef(Key("InventoryList.ndd"));
	templateRoot.IsDummy = false;
	VendorComponent::RecAssignUnmodifiedLocStrings(templateRoot);

	// Without any equipment there is nothing to list: only the "Empty" children follow.
	NUtilVector<VendorInventoryItem> list;
	if (equipment != nullptr)
		equipment->PublishInventoryListForEquipping(list);

	NUtilVector<NHashedString> scriptNodes;
	scriptNodes.push(EconomyNames::Get().Action);
	scriptNodes.push(EconomyNames::Get().Expression);
	NUtilVector<NHashedString> textKey;
	textKey.push(EconomyNames::Get().Text);
	NDefFileNode collection;
	collection.Name = EconomyNames::Get().Collection;
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		const VendorInventoryItem& entry = list.Data[i];
		const NString& name = entry.Name;
		if (!VendorComponent::IsSalable(name))
			continue;
		const NString displayName = VendorComponent::GetItemName(name, false);
		// Each pair puts the item's text first and the placeholder it replaces second. Actions
		// receive the raw item name, while the texts receive display strings.
		NUtilMap<NString, NString> actions;
		actions.insert(name, NString("[ItemEntName]"));
		NUtilMap<NString, NString> texts;
		texts.insert(VendorComponent::GetItemName(name, true), NString("%artitem"));
		texts.insert(VendorComponent::GetItemDescription(name), NString("%desc"));
		texts.insert(displayName, NString("%item"));
		NUtilMap<NString, NString> icons;
		icons.insert(VendorComponent::GetItemIcon(name), NString("%icon"));

		NDefFileNode copy = templateRoot;
		VendorComponent::RewritePart(copy, scriptNodes, textKey, actions, texts, icons);
		// Taken after the rewrite, so the description holds this item's text and not the
		// placeholders.
		const NDefFileNode description = VendorComponent::DescriptionNode(copy);
		const bool hasDescription = copy.GetChildByName(EconomyNames::Get().Description).Children.Count > 0;

		const bool equippable = VendorComponent::IsEquippable(name);
		// An item that cannot be equipped gets "General" even when its entry is marked worn;
		// otherwise a worn one gets "Unequip" and a carried one "Equip".
		const char* blockName = !equippable ? "General" : (entry.bEquipped ? "Unequip" : "Equip");
		NDefFileNode block = copy.GetChildByName(Key(blockName));
		if (hasDescription)
			VendorComponent::RecAppendTag(block, EconomyNames::Get().Dialog, description);

		NDefFileNode option =
		    copy.GetChildByName(EconomyNames::Get().Listing).GetChildByName(EconomyNames::Get().Option);
		option.IsDummy = false;
		option.Name = EconomyNames::Get().Option;
		option.SetKeyValue(EconomyNames::Get().Text, VendorComponent::ItemLineText(displayName, entry));
		option.SetKeyValue(EconomyNames::Get().NoLoc, "true");
		if (hasDescription)
			option.AddChild(description);
		AppendChildren(option, block);
		collection.AddChild(option);
	}
	// The choice counts options, not list entries: three items that are all unsalable leave the
	// collection bare and give "Empty".
	AppendChildren(collection, templateRoot.GetChildByName(Key(collection.Children.Count > 0 ? "EndOfList" : "Empty")));
	return provider->BuildTree_Rec(collection, parent);
}
