#include "combat/EquipmentComponent.h"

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
	scriptNodes.push(Key("Action"));
	scriptNodes.push(Key("Expression"));
	NUtilVector<NHashedString> textKey;
	textKey.push(Key("Text"));
	NDefFileNode collection;
	collection.Name = Key("Collection");
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		const VendorInventoryItem& entry = list.Data[i];
		const NString& name = entry.Name;
		if (!VendorComponent::IsSalable(name))
			continue;
		const NString displayName = VendorComponent::GetItemName(name, false);
		NUtilMap<NString, NString> actions;
		actions.insert(name, NString("[ItemEntName]"));
		NUtilMap<NString, NString> texts;
		texts.insert(VendorComponent::GetItemName(name, true), NString("%artitem"));
		texts.insert(VendorComponent::GetItemDescription(name), NString("%desc"));
		texts.insert(displayName, NString("%item"));
		NUtilMap<NString, NString> icons;
		icons.insert(VendorComponent::GetItemIcon(name), NString("%icon"));

		NDefFileNode copy = templateRoot;
		VendorComponent::RecReplaceInAttributes(copy, scriptNodes, textKey, actions);
		VendorComponent::RecModifyLocStrings(copy, texts);
		VendorComponent::RecModifyIconStrings(copy, icons);
		const NDefFileNode description = VendorComponent::DescriptionNode(copy);
		const bool hasDescription = copy.GetChildByName(Key("Description")).Children.Count > 0;

		const bool equippable = VendorComponent::IsEquippable(name);
		const char* blockName = !equippable ? "General" : (entry.bEquipped ? "Unequip" : "Equip");
		NDefFileNode block = copy.GetChildByName(Key(blockName));
		if (hasDescription)
			VendorComponent::RecAppendTag(block, Key("Dialog"), description);

		NDefFileNode option = copy.GetChildByName(Key("Listing")).GetChildByName(Key("Option"));
		option.IsDummy = false;
		option.Name = Key("Option");
		option.SetKeyValue(Key("Text"), VendorComponent::ItemLineText(displayName, entry));
		option.SetKeyValue(Key("NoLoc"), "true");
		if (hasDescription)
			option.AddChild(description);
		AppendChildren(option, block);
		collection.AddChild(option);
	}
	AppendChildren(collection, templateRoot.GetChildByName(Key(collection.Children.Count > 0 ? "EndOfList" : "Empty")));
	return provider->BuildTree_Rec(collection, parent);
}
