#pragma once

#include "core/NHandle.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// The entities its owner keeps stowed away, in cycling order, and which of them is in its hands.
// Cycling stows the carried entity and takes out the next or previous one. While the inventory,
// the carried entity counted, holds at most WrapLimit entities, cycling passes through empty
// hands; above it, it wraps from one end of the list to the other. The inventory owns its stowed
// entities and destroys them with itself. Nothing of it is saved.
//
// Entries are kept by handle: an entry whose entity was destroyed elsewhere is dropped at the next
// cycle and skipped on destruction.
class NInventoryComponent : public NSerialComponent
{
	NRTTI_DECLARE(NInventoryComponent, NSerialComponent)

public:
	explicit NInventoryComponent(EEnforcement);
	// Destroys every stowed entity that still exists, then empties the list.
	~NInventoryComponent() override;

	// "Inventory".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Stows carried's first entry (when there is one and it is not null) and takes out the next
	// (direction above 0) or previous stowed entity, or leaves the hands empty. direction is added to
	// CarriedIndex when stepping. A carried entity without a pickup component makes it do nothing.
	void Cycle(NUtilVector<NEntity*>& carried, int direction);
	void CycleNext(NUtilVector<NEntity*>& carried) { Cycle(carried, 1); }
	void CyclePrev(NUtilVector<NEntity*>& carried) { Cycle(carried, -1); }
	// The carried entity left the hands other than through Cycle (a throw): CarriedIndex -1.
	void ThrewCarried() { CarriedIndex = -1; }
	// WrapLimit rows, each a line break, the row number, " [", the stowed entity's address (low 32
	// bits, "0x%08x") or "Empty", and "]".
	NString HACK_GetInvString() const;

	// The stowed entity at index, or null when it no longer exists.
	NEntity* GetStowed(uint32_t index) const;

	// Up to this many entities the cycle passes through empty hands; also the text form's rows.
	int32_t WrapLimit = 4;
	// Where the carried entity was taken from; -1 when the hands hold nothing from the inventory.
	int32_t CarriedIndex = -1;
	// The stowed entities, in cycling order.
	NUtilVector<NHandle> Stowed;

	// The engine's creation-table row: "Inventory".
	static const NComponentTableRow CreationRow;

private:
	// Drops entries whose entity no longer exists, keeping CarriedIndex on the same slot.
	void DropLostEntries();
};
