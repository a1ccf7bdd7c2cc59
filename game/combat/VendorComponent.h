#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A shop or healer. So far: its stock with the counts purchases lower, and the item facts read from
// an item's own definition (its "Salable" blocks), which the equipment, the trade verbs and the
// queries share.
class VendorComponent : public NSerialComponent
{
	NRTTI_DECLARE(VendorComponent, NSerialComponent)

public:
	// One item the vendor sells.
	struct StockItem
	{
		// The item's name as the definition writes it.
		NString Name;
		// Units left; 0 sold out; negative without limit (never lowered).
		int32_t Count = 0;
		// Set once a purchase lowered the count or a save restored it; such counts are saved.
		bool bChanged = false;
	};

	explicit VendorComponent(EEnforcement);
	~VendorComponent() override = default;

	// The base, then every "Inventory" > "Item" ("Entity", "Stock"; an entry whose name matches an
	// earlier one ignoring case adds to it) and every "StockDeltas" > "StockDelta" (the saved count of
	// the first entry of that name, ignoring case). Entries without both keys are skipped.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Vendor".
	NHashedString GetSerialDataTag() override;
	// A "StockDeltas" child with one "StockDelta" per changed entry, in stock order; nothing when no
	// entry changed.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Takes one unit of every stock entry named exactly item whose count is above 0.
	void TryDecrement(const NString& item);

	// ---- Item facts: an item's definition (found by its name) and its "Salable" blocks, the last
	// block with the key deciding ----

	// The item's definition root; the dummy node for a name without one.
	static const NDefFileNode& GetEquipmentDefinition(const NString& item);
	// The boolean keys "Salable", "Consumable" and "Equippable"; false when no block has the key.
	static bool IsSalable(const NString& item);
	static bool IsConsumable(const NString& item);
	static bool IsEquippable(const NString& item);
	// The key "Location", hashed; the empty hashed name when no block has it.
	static NHashedString GetLocationForEquipment(const NString& item);

	NUtilVector<StockItem> Stock;

	// The definition tag "Vendor".
	static const NComponentTableRow CreationRow;
};
