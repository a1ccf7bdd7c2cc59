/*
 * Builds flat item lists from the component's containers and orders them for buying, selling or
 * equipping. The two Publish methods empty the list, gather carried and worn entries and sort them
 * with CompareItems, which picks a chain of comparisons by mode and lets the first one that does
 * not tie decide. Apart from the worn flag, the comparisons look their facts up by item name
 * through VendorComponent.
 */
#include "combat/EquipmentComponent.h"
#include "combat/EconomyNames.h"

#include <cstdint>

#include "combat/VendorComponent.h"

namespace
{
typedef int (*ItemComparison)(const VendorInventoryItem*, const VendorInventoryItem*);

// Only the order of the ranks matters, since SortByLocation compares them and never adds them up.
int LocationRank(const NString& item)
{
	const NHashedString location = VendorComponent::GetLocationForEquipment(item);
	if (location == EconomyNames::Get().Primary)
		return 1000;
	if (location == EconomyNames::Get().Secondary)
		return 100;
	return 0;
}

// -1 when a > b, 1 when a < b, 0 otherwise (a NaN on either side ties).
int Descending(float a, float b)
{
	if (a > b)
		return -1;
	if (a < b)
		return 1;
	return 0;
}

// Equal flags tie, which leaves the decision to the next comparison of the chain.
int Flag(bool aFirst, bool bFirst)
{
	if (aFirst && !bFirst)
		return -1;
	if (bFirst && !aFirst)
		return 1;
	return 0;
}
} // namespace

void EquipmentComponent::GatherUnequipped(NUtilVector<VendorInventoryItem>& out) const
{
	// Merged apart from out, so entries already in out are never counted into. Carrying {potion,
	// sword, potion} appends potion with Count 2, then sword with Count 1.
	NUtilVector<VendorInventoryItem> merged;
	for (uint32_t i = 0; i < Unequipped.Count; ++i)
	{
		bool found = false;
		for (uint32_t j = 0; j < merged.Count && !found; ++j)
		{
			if (merged.Data[j].Name == Unequipped.Data[i])
			{
				++merged.Data[j].Count;
				found = true;
			}
		}
		if (found)
			continue;
		VendorInventoryItem entry;
		entry.Name = Unequipped.Data[i];
		entry.Count = 1;
		merged.push(entry);
	}
	out.append(merged);
}

void EquipmentComponent::GatherEquipped(NUtilVector<VendorInventoryItem>& out) const
{
	// Only the name changes during the walk. Worn units are not merged: an item worn twice gives
	// two entries.
	VendorInventoryItem entry;
	entry.Count = 1;
	entry.bEquipped = true;
	for (NUtilMapIter<EquipmentLocation, NHashedString> it(Locations); it.IsValid(); it.next())
	{
		const NUtilVector<NString>& items = it.GetValue().Items;
		for (uint32_t i = 0; i < items.Count; ++i)
		{
			entry.Name = items.Data[i];
			out.push(entry);
		}
	}
	for (NUtilSetIter<NString> it(Slotless); it.IsValid(); it.next())
	{
		entry.Name = it.GetKey();
		out.push(entry);
	}
}

void EquipmentComponent::PublishInventoryListForSelling(NUtilVector<VendorInventoryItem>& out) const
{
	out.clear();
	GatherUnequipped(out);
	GatherEquipped(out);
	// CompareItems reads the mode through a void pointer as an int32_t, so the variable must keep
	// that type.
	int32_t mode = 2;
	if (out.Count > 1)
		out.sort(&CompareItems, &mode, true);
}

void EquipmentComponent::PublishInventoryListForEquipping(NUtilVector<VendorInventoryItem>& out) const
{
	out.clear();
	GatherEquipped(out);
	GatherUnequipped(out);
	int32_t mode = 3;
	if (out.Count > 1)
		out.sort(&CompareItems, &mode, true);
}

int EquipmentComponent::CompareItems(const VendorInventoryItem* a, const VendorInventoryItem* b, void* mode)
{
	static const ItemComparison BuyingFunctions[] = {&SortByListPriority, &SortByEquippability, &SortByLocation,
	                                                 &SortByReverseValue};
	static const ItemComparison SellingFunctions[] = {&SortByUnequipped, &SortByEquippability, &SortByLocation,
	                                                  &SortByValue};
	static const ItemComparison EquippingFunctions[] = {&SortByEquipped, &SortByEquippability, &SortByLocation,
	                                                    &SortByValue};
	const ItemComparison* functions = nullptr;
	switch (mode != nullptr ? *static_cast<const int32_t*>(mode) : 0)
	{
	case 1:
		functions = BuyingFunctions;
		break;
	case 2:
		functions = SellingFunctions;
		break;
	case 3:
		functions = EquippingFunctions;
		break;
	default:
		return 0;
	}
	// The bound is the length of each table, so they must grow together with it. In mode 3 a worn
	// "Secondary" item precedes a carried "Primary" one: the first comparison gives -1 and the
	// location is never asked.
	for (int i = 0; i < 4; ++i)
	{
		if (const int order = functions[i](a, b))
			return order;
	}
	return 0;
}

int EquipmentComponent::SortByEquipped(const VendorInventoryItem* a, const VendorInventoryItem* b)
{
	return Flag(a->bEquipped, b->bEquipped);
}

int EquipmentComponent::SortByUnequipped(const VendorInventoryItem* a, const VendorInventoryItem* b)
{
	// With a carried and b worn this is Flag(true, false), which gives -1.
	return Flag(!a->bEquipped, !b->bEquipped);
}

int EquipmentComponent::SortByEquippability(const VendorInventoryItem* a, const VendorInventoryItem* b)
{
	return Flag(VendorComponent::IsEquippable(a->Name), VendorComponent::IsEquippable(b->Name));
}

int EquipmentComponent::SortByLocation(const VendorInventoryItem* a, const VendorInventoryItem* b)
{
	const int rankA = LocationRank(a->Name);
	const int rankB = LocationRank(b->Name);
	return rankA > rankB ? -1 : (rankA < rankB ? 1 : 0);
}

int EquipmentComponent::SortByValue(const VendorInventoryItem* a, const VendorInventoryItem* b)
{
	// Count plays no part, so a stack ranks by the value of one unit.
	return Descending(VendorComponent::GetItemBaseValue(a->Name), VendorComponent::GetItemBaseValue(b->Name));
}

int EquipmentComponent::SortByReverseValue(const VendorInventoryItem* a, const VendorInventoryItem* b)
{
	// The sign flip keeps ties at 0: for values 5 and 20 Descending gives 1, so this gives -1 and
	// the cheaper a leads.
	return -Descending(VendorComponent::GetItemBaseValue(a->Name), VendorComponent::GetItemBaseValue(b->Name));
}

int EquipmentComponent::SortByListPriority(const VendorInventoryItem* a, const VendorInventoryItem* b)
{
	return Descending(VendorComponent::GetListPriorityForEquipment(a->Name),
	                  VendorComponent::GetListPriorityForEquipment(b->Name));
}
