/*
 * Builds the shop, healer and inventory trees for one entity, which supplies the provider and
 * stands as the customer too, and frees each tree at once. AddListProvider comes first, since
 * BuildLists takes the provider from the entity's components.
 */
#include "EconomyBlocks.h"

#include "combat/EquipmentComponent.h"
#include "combat/VendorComponent.h"
#include "core/NEntity.h"
#include "ui/NDialogComponent.h"
#include "ui/NDialogProviderComponent.h"

namespace economytest
{

namespace
{
// The callback node of the "VendorInventory" builder for the list name.
NDefFileNode ListCallback(const char* list)
{
	NDefFileNode callback;
	callback.Name = NHashedString("Callback", false);
	NDefFileNode listNode;
	listNode.Name = NHashedString("List", false);
	listNode.SetKeyValue(NHashedString("Name", false), list);
	callback.AddChild(listNode);
	return callback;
}
} // namespace

void AddListProvider(NEntity& entity)
{
	entity.AddComponent<NDialogProviderComponent>();
}

void BuildLists(NEntity& entity)
{
	NDialogProviderComponent* provider = entity.GetComponent<NDialogProviderComponent>();
	const NHandle handle = entity.GetHandle();
	BaseNode parent;
	// "other" names neither of the shop's two lists, so the builder's way through an unknown name
	// is run as well.
	for (const char* list : {"buy", "sell", "other"})
		delete VendorComponent::OutputDialogTree(provider, handle, ListCallback(list), &parent);
	delete VendorComponent::OutputDialogTree_Healer(provider, handle, NDefFileNode(), &parent);
	delete EquipmentComponent::OutputDialogTree(provider, handle, NDefFileNode(), &parent);
}

} // namespace economytest
