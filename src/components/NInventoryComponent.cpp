/*
 * Swaps the entity in the owner's hands with one from an ordered list of stowed entities. Cycle
 * clears out dead entries, puts the held entity back into the list, moves CarriedIndex and takes
 * out whatever stands there, telling the pickup component of each move. While an entity is out,
 * CarriedIndex marks the gap it left, so any change to the list has to keep that index in step.
 */
#include "components/NInventoryComponent.h"

#include <cstdint>
#include <cstdio>

#include "components/NEntityFactory.h"
#include "components/NPickupComponent.h"
#include "core/NEntity.h"

const NComponentTableRow NInventoryComponent::CreationRow{&NComponentTableRow::Handle<NInventoryComponent>,
                                                          {"Inventory"}};

NInventoryComponent::NInventoryComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NInventoryComponent::~NInventoryComponent()
{
	for (uint32_t i = 0; i < Stowed.Count; ++i)
	{
		if (NEntity* entity = GetStowed(i))
			NEntityFactory::DestroyEntity(entity);
	}
	Stowed.clear();
}

NHashedString NInventoryComponent::GetSerialDataTag()
{
	static const NHashedString tag("Inventory", false);
	return tag;
}

void NInventoryComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

NEntity* NInventoryComponent::GetStowed(uint32_t index) const
{
	return index < Stowed.Count ? Resolve<NEntity>(Stowed.Data[index].Get()) : nullptr;
}

void NInventoryComponent::DropLostEntries()
{
	// Runs from the end so that an erase shifts only entries already checked.
	for (uint32_t i = Stowed.Count; i-- > 0;)
	{
		if (GetStowed(i) != nullptr)
			continue;
		Stowed.erase(i, 1);
		// Losing an entry below the gap moves the gap down: with CarriedIndex 3 and entry 1 lost,
		// it becomes 2.
		if (CarriedIndex > static_cast<int32_t>(i))
			--CarriedIndex;
	}
}

void NInventoryComponent::Cycle(NUtilVector<NEntity*>& carried, int direction)
{
	DropLostEntries();
	const bool next = direction > 0;
	NEntity* owner = Owner;

	// Stow.
	NEntity* held = carried.Count > 0 ? carried.Data[0] : nullptr;
	bool stowed = false;
	if (held != nullptr)
	{
		NPickupComponent* pickup = held->GetComponent<NPickupComponent>();
		if (pickup == nullptr)
			return;
		// Reached only with a pickup component; without one, Cycle has returned before stowing
		// anything or moving CarriedIndex.
		pickup->SentToInventoryBy(owner);
		const int32_t count = static_cast<int32_t>(Stowed.Count);
		uint32_t at = 0;
		// An entity that did not come from the list joins at the end when going forward and at the
		// front when going back. Otherwise it returns to its gap, or to the end if the list has
		// become shorter than that.
		if (CarriedIndex == -1)
			at = next ? Stowed.Count : 0;
		else
			at = CarriedIndex < count ? static_cast<uint32_t>(CarriedIndex) : Stowed.Count;
		Stowed.insert(::GetHandle(held), at);
		stowed = true;
		const int32_t n = static_cast<int32_t>(Stowed.Count);
		if (CarriedIndex == -1 && n > WrapLimit)
			CarriedIndex = next ? 0 : n - 1;
	}

	// Choose.
	const int32_t n = static_cast<int32_t>(Stowed.Count);
	if (n == 0)
	{
		// Nothing stowed: also where a carried entity left without ThrewCarried is noticed.
		CarriedIndex = -1;
		return;
	}
	if (CarriedIndex == -1)
	{
		if (stowed)
			return;
		CarriedIndex = next ? 0 : n - 1;
	}
	else
	{
		// With three entries after stowing and CarriedIndex 2, a step forward gives 3, past the
		// end: the hands stay empty, and the next forward step takes entry 0. With five entries,
		// stepping from 4 goes straight to 0.
		CarriedIndex += direction;
		if (CarriedIndex < 0)
		{
			if (n <= WrapLimit)
			{
				CarriedIndex = -1;
				return;
			}
			CarriedIndex = n - 1;
		}
		else if (CarriedIndex >= n)
		{
			if (n <= WrapLimit)
			{
				CarriedIndex = -1;
				return;
			}
			CarriedIndex = 0;
		}
	}

	// Take out; CarriedIndex keeps the slot so the next cycle puts the entity back there.
	NEntity* out = GetStowed(static_cast<uint32_t>(CarriedIndex));
	Stowed.erase(static_cast<uint32_t>(CarriedIndex), 1);
	if (out == nullptr)
		return;
	if (NPickupComponent* pickup = out->GetComponent<NPickupComponent>())
		pickup->RetrievedFromInventoryBy(owner);
}

NString NInventoryComponent::HACK_GetInvString() const
{
	NString text;
	for (int32_t i = 0; i < WrapLimit; ++i)
	{
		char row[48];
		const NEntity* entity = GetStowed(static_cast<uint32_t>(i));
		// The test is on the count, not the pointer, so an entry whose entity is gone shows a zero
		// address and not "Empty".
		if (i < static_cast<int32_t>(Stowed.Count))
		{
			// Only the address's low 32 bits fit the field, on every build.
			const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entity));
			std::snprintf(row, sizeof(row), "\n%d [0x%08x]", static_cast<int>(i), static_cast<unsigned>(address));
		}
		else
			std::snprintf(row, sizeof(row), "\n%d [Empty]", static_cast<int>(i));
		text += row;
	}
	return text;
}
