/*
 * Moves an entity's items between the inventory, the named locations and Slotless, firing the
 * item's own events on the way. Equip drives the rest: it asks ReplacesExisting what must go,
 * hands that to Unequip, then takes the new item out of the inventory and places it. Events run
 * definition logic in the middle of such moves, so a location looked up before an event must be
 * looked up again after it. Saving writes out what ApplyDefinitionData reads back, except the
 * defaults, which PostLoad equips or drops.
 */
#include "combat/EquipmentComponent.h"

#include "combat/VendorComponent.h"
#include "core/NEntity.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"

namespace
{
NHashedString Key(const char* name)
{
	return NHashedString(name, false);
}

bool RemoveFirst(NUtilVector<NString>& list, const NString& item)
{
	// Stops at the first match, so one unit goes per call: {a, b, a} loses only its leading a.
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		if (list.Data[i] == item)
		{
			list.erase(i, 1);
			return true;
		}
	}
	return false;
}
} // namespace

const NComponentTableRow EquipmentComponent::CreationRow{&NComponentTableRow::Handle<EquipmentComponent>,
                                                         {"Equipment"}};

EquipmentComponent::EquipmentComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void EquipmentComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                             bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	const NHashedString equipmentKey = Key("Equipment");
	const NHashedString definitionKey = Key("Definition");
	// Of two "Location" blocks with one name the later wins, while the other lists grow with each
	// block. Slotless is a set and holds a repeated name once; Unequipped and Defaults keep one
	// entry per mention.
	for (uint32_t i = 0; i < node.Children.Count; ++i)
	{
		const NDefFileNode& child = node.Children.Data[i];
		if (child.Name == Key("Location"))
		{
			if (!child.HasKey(Key("Name")) || !child.HasKey(Key("Capacity")))
				continue;
			// A block replaces the whole location of its name: a save's worn items stand in for the
			// definition's instead of joining them beyond the capacity.
			EquipmentLocation location;
			location.Capacity = child.GetKeyValue(Key("Capacity")).GetInt();
			for (NDefFileNodeIterator it = child.IterBegin(equipmentKey); it; it.Advance())
			{
				if (it.Get().HasKey(definitionKey))
					location.Items.push(it.Get().GetKeyValue(definitionKey));
			}
			Locations[NHashedString(child.GetKeyValue(Key("Name")).getString(), false)] = location;
		}
		else if (child.Name == Key("Slotless"))
		{
			for (NDefFileNodeIterator it = child.IterBegin(equipmentKey); it; it.Advance())
				Slotless.insert(it.Get().GetKeyValue(definitionKey));
		}
		else if (child.Name == Key("Unequipped"))
		{
			for (NDefFileNodeIterator it = child.IterBegin(equipmentKey); it; it.Advance())
				Unequipped.push(it.Get().GetKeyValue(definitionKey));
		}
		else if (child.Name == Key("Defaults"))
		{
			for (NDefFileNodeIterator it = child.IterBegin(equipmentKey); it; it.Advance())
				Defaults.push(it.Get().GetKeyValue(definitionKey));
		}
	}
}

void EquipmentComponent::PostLoad(NHandle handle, bool bHadPackage)
{
	NSerialComponent::PostLoad(handle, bHadPackage);
	if (bHadPackage)
	{
		// The save already lists what was worn and carried; equipping the defaults too would hand
		// them out again.
		Defaults.setSize(0);
		return;
	}
	// A copy: the items' events may run verbs on this component while the defaults are walked.
	const NUtilVector<NString> defaults = Defaults;
	for (uint32_t i = 0; i < defaults.Count; ++i)
	{
		// Pushed straight into the list so that Equip finds a unit to take out. A default that
		// finds no room in its location stays carried.
		Unequipped.push(defaults.Data[i]);
		Equip(defaults.Data[i]);
	}
}

NHashedString EquipmentComponent::GetSerialDataTag()
{
	static const NHashedString tag("Equipment", false);
	return tag;
}

namespace
{
void AddItem(NDefFileNode& parent, const NString& item)
{
	NDefFileNode equipment;
	equipment.Name = Key("Equipment");
	equipment.SetKeyValue(Key("Definition"), item);
	parent.AddChild(equipment);
}
} // namespace

void EquipmentComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	for (NUtilMapIter<EquipmentLocation, NHashedString> it(Locations); it.IsValid(); it.next())
	{
		const EquipmentLocation& worn = it.GetValue();
		NDefFileNode location;
		location.Name = Key("Location");
		location.SetKeyValue(Key("Name"), it.GetKey());
		// A location without this key would be skipped on loading, and its worn items with it.
		location.SetKeyValue(Key("Capacity"), static_cast<int>(worn.Capacity));
		for (uint32_t i = 0; i < worn.Items.Count; ++i)
			AddItem(location, worn.Items.Data[i]);
		block.AddChild(location);
	}
	NDefFileNode& slotless = block.GetChildForOutput(Key("Slotless"));
	for (NUtilSetIter<NString> it(Slotless); it.IsValid(); it.next())
		AddItem(slotless, it.GetKey());
	NDefFileNode& unequipped = block.GetChildForOutput(Key("Unequipped"));
	for (uint32_t i = 0; i < Unequipped.Count; ++i)
		AddItem(unequipped, Unequipped.Data[i]);
}

void EquipmentComponent::FireItemEvent(const NString& item, const char* eventName)
{
	// A copy: an event's logic may load further definitions while this one is walked.
	const NDefFileNode definition = VendorComponent::GetEquipmentDefinition(item);
	// Taken before any logic runs: the check in the loop resolves this local and reads no member,
	// so it still works once an event has destroyed the component.
	const NHandle own = GetHandle();
	for (NDefFileNodeIterator equipment = definition.IterBegin(Key("Equipment")); equipment; equipment.Advance())
	{
		for (NDefFileNodeIterator event = equipment.Get().IterBegin(Key("Event")); event; event.Advance())
		{
			const NDefFileNode& block = event.Get();
			if (!block.HasKey(Key("Name")) || !(block.GetKeyValue(Key("Name")) ^ eventName))
				continue;
			// The event's logic may destroy this component's entity: stop once it is gone.
			if (own.Get() != this)
				return;
			RunFunction_Internal(block, own, own);
		}
	}
}

bool EquipmentComponent::IsNoLocation(NHashedString location)
{
	return location == gEmptyStr || location == gNullStr;
}

void EquipmentComponent::AddToInventory(const NString& item)
{
	Unequipped.push(item);
	FireItemEvent(item, "OnAddedToInventory");
}

void EquipmentComponent::RemoveFromInventory(const NString& item)
{
	// An item that is not carried fires nothing, so Equip can also wear one that was never in the
	// inventory.
	if (!RemoveFirst(Unequipped, item))
		return;
	FireItemEvent(item, "OnRemovedFromInventory");
}

void EquipmentComponent::Unequip(const NString& item)
{
	// Fired before the move, while a worn item is still listed as worn. The location is looked up
	// only afterwards, so the event's changes cannot leave a stale pointer.
	FireItemEvent(item, "OnUnequipped");
	const NHashedString location = VendorComponent::GetLocationForEquipment(item);
	if (IsNoLocation(location))
	{
		if (Slotless.contains(item))
		{
			Slotless.remove(item);
			AddToInventory(item);
		}
		return;
	}
	EquipmentLocation* worn = Locations(location);
	if (worn != nullptr && RemoveFirst(worn->Items, item))
		AddToInventory(item);
}

bool EquipmentComponent::ReplacesExisting(const NString& item, NString& replaced)
{
	replaced = NString();
	const NHashedString location = VendorComponent::GetLocationForEquipment(item);
	if (IsNoLocation(location))
	{
		// An item without a location can only push out itself: equipping one already in Slotless
		// takes it off first, and the events of that move fire too.
		if (!Slotless.contains(item))
			return false;
		replaced = item;
		return true;
	}
	const EquipmentLocation* worn = Locations(location);
	// Capacity 2 with one item worn gives 2 > 1, so there is room and nothing is replaced. With
	// two worn, 2 > 2 fails and the first, oldest item is named.
	if (worn == nullptr || worn->Items.Count == 0 || worn->Capacity > static_cast<int32_t>(worn->Items.Count))
		return false;
	replaced = worn->Items.Data[0];
	return true;
}

void EquipmentComponent::Equip(const NString& item)
{
	const bool consumable = VendorComponent::IsConsumable(item);
	const NHashedString location = VendorComponent::GetLocationForEquipment(item);
	NString replaced;
	// The old item leaves first to free its place. The answer is kept for the sell-back values, as
	// the location will have changed by then.
	const bool had = ReplacesExisting(item, replaced);
	if (had)
		Unequip(replaced);

	if (IsNoLocation(location))
	{
		if (!consumable)
		{
			RemoveFromInventory(item);
			Slotless.insert(item);
		}
	}
	else
	{
		// An undeclared location gets an entry of capacity 0 here, which has no room. An overfull
		// one can stay full as well: capacity 2 with four worn drops to three, and 2 > 3 fails.
		EquipmentLocation& worn = Locations[location];
		if (worn.Capacity == 1)
		{
			// A consumable is listed in the location while its unit stays in Unequipped, so it
			// appears in both.
			if (!consumable)
				RemoveFromInventory(item);
			// RemoveFromInventory's events may have changed the locations: look the entry up again.
			EquipmentLocation& slot = Locations[location];
			slot.Items.setSize(0);
			slot.Items.push(item);
		}
		else if (worn.Capacity > static_cast<int32_t>(worn.Items.Count))
		{
			if (!consumable)
				RemoveFromInventory(item);
			Locations[location].Items.push(item);
		}
		else if (!consumable)
		{
			// The location is full: nothing is placed, written or fired.
			return;
		}
	}

	// An equip that replaced nothing overwrites the previous answer with false and an empty name.
	// Writing before "OnEquipped" lets that event's logic read both values.
	if (NDataComponent* data = Resolve<NDataComponent>(Owner))
	{
		GenericData hasItem;
		hasItem.Type = GenDataType_Bool;
		hasItem.Data.Bool = had;
		data->CreateMappedValue(Key("HasItemForSellback"));
		(void)data->SetValue(Key("HasItemForSellback"), hasItem);
		GenericData name;
		name.Type = GenDataType_String;
		name.Data.String = replaced;
		data->CreateMappedValue(Key("ItemForSellback"));
		(void)data->SetValue(Key("ItemForSellback"), name);
	}
	FireItemEvent(item, "OnEquipped");
}

bool EquipmentComponent::HasItem(const NString& item) const
{
	for (uint32_t i = 0; i < Unequipped.Count; ++i)
	{
		if (Unequipped.Data[i] == item)
			return true;
	}
	for (NUtilMapIter<EquipmentLocation, NHashedString> it(Locations); it.IsValid(); it.next())
	{
		const EquipmentLocation& location = it.GetValue();
		for (uint32_t i = 0; i < location.Items.Count; ++i)
		{
			if (location.Items.Data[i] == item)
				return true;
		}
	}
	return Slotless.contains(item);
}

int EquipmentComponent::InventoryCount(const NString& item) const
{
	int count = 0;
	for (uint32_t i = 0; i < Unequipped.Count; ++i)
	{
		// Case is ignored here but not in HasItem: with only "Potion" carried, "potion" counts 1
		// here while HasItem answers false.
		if (Unequipped.Data[i] ^ item)
			++count;
	}
	return count;
}

const EquipmentLocation& EquipmentComponent::GetEquipmentList(NHashedString location) const
{
	// Static, so the returned reference outlives the call; with capacity 0 and no items it reads
	// like an empty location.
	static const EquipmentLocation DummyLocation;
	const EquipmentLocation* found = Locations(location);
	return found != nullptr ? *found : DummyLocation;
}
