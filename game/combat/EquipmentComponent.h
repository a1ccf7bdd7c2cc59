#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilSet.h"
#include "core/NUtilVector.h"
#include "combat/VendorInventoryItem.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class BaseNode;
class NDialogProviderComponent;

// A named place items are worn in, such as "Primary" and "Secondary".
struct EquipmentLocation
{
	// How many items the location holds; 0 for a location that was never declared.
	int32_t Capacity = 0;
	// The items worn there, oldest first.
	NUtilVector<NString> Items;
};

// Its entity's items by name: the carried ones (the inventory, one entry per unit), those worn in
// named locations and those worn without one. What an item is (its location, whether it is
// consumable) is read from the item's own definition through VendorComponent's item facts, and the
// item's "Equipment" > "Event" blocks run on this component when it is added, removed, equipped or
// unequipped. Item names compare exactly, except in InventoryCount. A fresh build wears its
// "Defaults"; a loaded one keeps what its save holds, added to what its definition lists.
class EquipmentComponent : public NSerialComponent
{
	NRTTI_DECLARE(EquipmentComponent, NSerialComponent)

public:
	explicit EquipmentComponent(EEnforcement);
	~EquipmentComponent() override = default;

	// The base, then every "Location" (with "Name" and "Capacity"; its "Equipment" children with a
	// "Definition" key are worn there, replacing a location of that name), "Slotless", "Unequipped"
	// and "Defaults" block, in file order, added to what the component holds. A save reads alike.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// Loaded from a save: the defaults are dropped. A fresh build carries each default (without
	// "OnAddedToInventory") and equips it, in order.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Equipment".
	NHashedString GetSerialDataTag() override;
	// One "Location" per location in key order ("Name", "Capacity", an "Equipment" {"Definition"} per
	// worn item), then "Slotless" and "Unequipped", each written even when empty. Defaults are not.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Appends one unit of item to the inventory, then fires its "OnAddedToInventory".
	void AddToInventory(const NString& item);
	// When the inventory holds item, removes its first unit and fires "OnRemovedFromInventory".
	void RemoveFromInventory(const NString& item);
	// Wears item in its location (pushing out the oldest worn item of a full one, which goes back to
	// the inventory), writes the sell-back values "HasItemForSellback" and "ItemForSellback" on the
	// entity's data component and fires "OnEquipped". A consumable stays in the inventory.
	void Equip(const NString& item);
	// Fires "OnUnequipped", then moves item from where it is worn back into the inventory.
	void Unequip(const NString& item);
	// Whether equipping item would push a worn item out; replaced names it (empty when false).
	bool ReplacesExisting(const NString& item, NString& replaced);
	// Whether item is carried or worn anywhere.
	bool HasItem(const NString& item) const;
	// The carried units of item, names compared ignoring case; worn items do not count.
	int InventoryCount(const NString& item) const;
	// The location of that name, or the shared empty location (never added).
	const EquipmentLocation& GetEquipmentList(NHashedString location) const;

	// ---- Item lists (EquipmentComponent_Lists.cpp): the lists the inventory screen and the vendor's
	// sell list show, and the three orders of every item list ----

	// Appends one entry per distinct carried name (its units as Count), in order of first occurrence.
	void GatherUnequipped(NUtilVector<VendorInventoryItem>& out) const;
	// Appends one worn entry (Count 1) per worn unit: the locations in key order, oldest first, then
	// the slotless items in byte order.
	void GatherEquipped(NUtilVector<VendorInventoryItem>& out) const;
	// out becomes the carried, then the worn items, in selling order (mode 2).
	void PublishInventoryListForSelling(NUtilVector<VendorInventoryItem>& out) const;
	// out becomes the worn, then the carried items, in equipping order (mode 3).
	void PublishInventoryListForEquipping(NUtilVector<VendorInventoryItem>& out) const;
	// The list order for mode (an int32_t: 1 buying, 2 selling, 3 equipping): negative puts a first,
	// 0 when every comparison of the mode ties (or for any other mode).
	static int CompareItems(const VendorInventoryItem* a, const VendorInventoryItem* b, void* mode);
	// The comparisons the orders are made of; each gives -1 (a first), 0 or 1.
	static int SortByEquipped(const VendorInventoryItem* a, const VendorInventoryItem* b);
	static int SortByUnequipped(const VendorInventoryItem* a, const VendorInventoryItem* b);
	static int SortByEquippability(const VendorInventoryItem* a, const VendorInventoryItem* b);
	// "Primary" (1000) before "Secondary" (100) before any other location (0).
	static int SortByLocation(const VendorInventoryItem* a, const VendorInventoryItem* b);
	// Dearer first; a NaN ties.
	static int SortByValue(const VendorInventoryItem* a, const VendorInventoryItem* b);
	// Cheaper first; a NaN ties.
	static int SortByReverseValue(const VendorInventoryItem* a, const VendorInventoryItem* b);
	// Higher priority first; a NaN ties.
	static int SortByListPriority(const VendorInventoryItem* a, const VendorInventoryItem* b);

	// The inventory screen's builder, "PlayerInventory" (EquipmentComponent_Dialog.cpp): the items of
	// the provider's entity's equipment (else the consumer's) in equipping order as options from
	// "InventoryList.ndd", unsalable ones left out, then its "EndOfList", or only its "Empty" when no
	// option is made (also without any equipment). Returns the provider's live subtree.
	static BaseNode* OutputDialogTree(NDialogProviderComponent* provider, NHandle other,
	                                  const NDefFileNode& callbackNode, BaseNode* parent);

	NUtilMap<EquipmentLocation, NHashedString> Locations;
	NUtilSet<NString> Slotless;
	NUtilVector<NString> Unequipped;
	// The items a fresh build starts wearing; never saved.
	NUtilVector<NString> Defaults;

	// The definition tag "Equipment".
	static const NComponentTableRow CreationRow;

private:
	// Runs item's "Equipment" > "Event" blocks named eventName (ignoring case) on this component.
	void FireItemEvent(const NString& item, const char* eventName);
	// Whether the item's location is none (the empty or the null name): worn in Slotless.
	static bool IsNoLocation(NHashedString location);
};
