#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// What a purchase or sale is, to the purchase conditions (which do not consult it).
enum VendorAction : int32_t
{
	VendorAction_None = 0,
	VendorAction_Buy = 1,
	VendorAction_Sell = 2,
};

// What a vendor is, to the purchase conditions (which do not consult it).
struct VendorTraits
{
};

// A shop or healer. So far: its stock with the counts purchases lower, and the item facts read from
// an item's own definition (its "Salable" blocks and root "Title"), which the equipment, the trade
// verbs and the queries share.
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
	// The keys "BaseValue" (the price before factors) and "ListPriority" (the lists' sort key); 0
	// when no block has the key.
	static float GetItemBaseValue(const NString& item);
	static float GetListPriorityForEquipment(const NString& item);
	// The key "Name" of the last "Icon" child of a "Salable" block; empty when none has one.
	static NString GetItemIcon(const NString& item);
	// The "Strings" text of the last "Desc" child with a "Text" key ("Section" its section); empty
	// when none has one.
	static NString GetItemDescription(const NString& item);
	// The "Strings" text of the last root "Title" with a "Text" key; with bArticle the text of its
	// first "Article" child and one blank before it, unless that child is missing, has no "Text" or
	// resolves to the empty text. Empty without such a "Title".
	static NString GetItemName(const NString& item, bool bArticle);
	// Fills out with the distinct hashed "Name"s of the "Class" children of the "Salable" blocks, in
	// order of first appearance (emptied first).
	static void GetSalableClasses(const NString& item, NUtilVector<NHashedString>& out);
	// Whether the customer meets every "Salable" > "Rules" > "CanBuy" block's first "Condition" (the
	// customer both parties), stopping at the first that fails; a "CanBuy" without a "Condition"
	// fails. True without any. The action and the traits are not consulted.
	static bool MeetsCanBuyReqs(const NString& item, VendorAction action, const VendorTraits& traits, NHandle customer);

	NUtilVector<StockItem> Stock;

	// The definition tag "Vendor".
	static const NComponentTableRow CreationRow;
};
