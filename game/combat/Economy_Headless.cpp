// The headless build has no dialog: the shop's and the inventory's builders build nothing there, and
// a vendor registers none.
#include "combat/EquipmentComponent.h"
#include "combat/VendorComponent.h"

void VendorComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
}

BaseNode* VendorComponent::OutputDialogTree(NDialogProviderComponent*, NHandle, const NDefFileNode&, BaseNode*)
{
	return nullptr;
}

BaseNode* VendorComponent::OutputDialogTree_Healer(NDialogProviderComponent*, NHandle, const NDefFileNode&, BaseNode*)
{
	return nullptr;
}

BaseNode* EquipmentComponent::OutputDialogTree(NDialogProviderComponent*, NHandle, const NDefFileNode&, BaseNode*)
{
	return nullptr;
}
