#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilSet.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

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
