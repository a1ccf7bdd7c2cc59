#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NString.h"
#include "core/NUtilMap.h"
#include "core/NUtilVector.h"
#include "combat/VendorInventoryItem.h"
#include "combat/VendorTraits.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class BaseNode;
class NDialogProviderComponent;

// A shop or healer: its price factors (Traits), its stock with the counts purchases lower, and the
// dialog builders that turn both into the priced buy and sell lists and the healer's priced option
// when a conversation reaches them. Also the item facts read from an item's own definition (its
// "Salable" blocks), which the equipment, the trade verbs and the queries share, and the template
// rewriting the shop and inventory dialogs share.
class VendorComponent : public NSerialComponent
{
	NRTTI_DECLARE(VendorComponent, NSerialComponent)

public:
	explicit VendorComponent(EEnforcement);
	~VendorComponent() override = default;

	// The base, then every "Traits" > "Rate" ("Type" Global, Item, Class or Dynamic; "Specifier",
	// needed but for Global; both "BuyRate" and "SellRate"; a later pair for a target replaces an
	// earlier one), every "Inventory" > "Item" ("Entity", "Stock"; an entry whose name matches an
	// earlier one ignoring case adds to it) and every "StockDeltas" > "StockDelta" (the saved count of
	// the first entry of that name, ignoring case). Entries without their keys are skipped.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// The base's; then, when the entity has a dialog provider, its builders "VendorInventory"
	// (OutputDialogTree) and "HealerRestCostOption" (OutputDialogTree_Healer), each holding only that.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Vendor".
	NHashedString GetSerialDataTag() override;
	// A "StockDeltas" child with one "StockDelta" per changed entry, in stock order; nothing when no
	// entry changed.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Takes one unit of every stock entry named exactly item whose count is above 0.
	void TryDecrement(const NString& item);

	// ---- Pricing (VendorComponent_Pricing.cpp). Not reentrant: each keeps one factor list for the
	// program's life, emptied per call, so steady pricing allocates nothing ----

	// The item's price in coins for action under traits, with the customer's dynamic factors: the
	// global, item, class and dynamic factors' product times the base value, rounded half up; 0 for a
	// base value of 0 or less, else at least 1; a sell price never exceeds the buy price.
	int CalculateItemCost(const NString& item, VendorAction action, const VendorTraits& traits, NHandle customer);
	// The price of a rest: this vendor entity's "HealRate" times the global and dynamic factors,
	// rounded half up; 0 when the rate is 0 or less (or missing), else at least 1.
	int CalculateHealingCost(VendorAction action, const VendorTraits& traits, NHandle customer);

	// ---- Dialog builders (VendorComponent_Dialog.cpp), registered on the entity's provider ----

	// "VendorInventory": the callback node's "List" > "Name" ("buy": the stock in buying order; "sell":
	// the customer's items in selling order) as priced lines from "Vendor.ndd", then its "EndOfList",
	// or only its "Empty" when no line is shown. Returns the provider's live subtree.
	static BaseNode* OutputDialogTree(NDialogProviderComponent* provider, NHandle customer,
	                                  const NDefFileNode& callbackNode, BaseNode* parent);
	// "HealerRestCostOption": the first "Healing" > "Option" of "Healer.ndd" with the rest's price.
	static BaseNode* OutputDialogTree_Healer(NDialogProviderComponent* provider, NHandle customer,
	                                         const NDefFileNode& callbackNode, BaseNode* parent);

	// ---- Template rewriting (VendorComponent_Rewrite.cpp). A table's patterns apply in ascending
	// byte order, each to the text the earlier ones left ----

	// Every node with "File", "Section" and "Text" gets the looked-up string as "Text" and "NoLoc"
	// "True", and loses "File" and "Section"; the node first, then its children.
	static void RecAssignUnmodifiedLocStrings(NDefFileNode& node);
	// The table in the "Text" of every node with "Text", a true "NoLoc", and no "File" or "Section".
	static void RecModifyLocStrings(NDefFileNode& node, NUtilMap<NString, NString> table);
	// The table in the "Icon" of every node that has one.
	static void RecModifyIconStrings(NDefFileNode& node, NUtilMap<NString, NString> table);
	// The table in the keys named by keyNames of every node named by nodeNames.
	static void RecReplaceInAttributes(NDefFileNode& node, const NUtilVector<NHashedString>& nodeNames,
	                                   const NUtilVector<NHashedString>& keyNames, NUtilMap<NString, NString> table);
	// A copy of child appended to every node named tag (the children first, so appended copies are
	// not visited).
	static void RecAppendTag(NDefFileNode& node, NHashedString tag, const NDefFileNode& child);
	// RecReplaceInAttributes with attributes, RecModifyLocStrings with texts, then RecModifyIconStrings
	// with icons, the tables shared instead of copied (the builders call it per line).
	static void RewritePart(NDefFileNode& node, const NUtilVector<NHashedString>& nodeNames,
	                        const NUtilVector<NHashedString>& keyNames, const NUtilMap<NString, NString>& attributes,
	                        const NUtilMap<NString, NString>& texts, const NUtilMap<NString, NString>& icons);
	// text with each pattern of table replaced, in the table's order.
	static NString ApplyTable(const NString& text, const NUtilMap<NString, NString>& table);
	// A list line's name part: displayName with " <img>hud:equipped<img>" (resolved) for a worn entry,
	// else " \u00d7" and the count unless the count is negative.
	static NString ItemLineText(const NString& displayName, const VendorInventoryItem& entry);
	// text, blanks up to perceived column 24 less the coin text's length (none when the text is that
	// long already), then the coin text.
	static NString PadToCoinColumn(const NString& text, const NString& coinText);
	// "<img>hud:coin<img>" and the amount, resolved; zero-padded to four digits when aligned.
	static NString CoinText(long long amount, bool aligned);
	// A copy of the first child of the template's "Description"; an empty node when it has none (the
	// builders then add no description).
	static NDefFileNode DescriptionNode(const NDefFileNode& templateRoot);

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
	// The float keys "BaseValue" and "ListPriority"; 0 when no block has the key.
	static float GetItemBaseValue(const NString& item);
	static float GetListPriorityForEquipment(const NString& item);
	// "Icon" > "Name" of the "Salable" blocks, the last one; empty when none.
	static NString GetItemIcon(const NString& item);
	// The "Strings" text of the last "Salable" > "Desc" with "Text"; empty when none.
	static NString GetItemDescription(const NString& item);
	// The "Strings" text of the last root "Title" with "Text", with its "Article" and a blank before
	// it when withArticle is set and the article has a text; empty when none.
	static NString GetItemName(const NString& item, bool withArticle);
	// The distinct hashed "Salable" > "Class" > "Name"s, in order of first appearance.
	static void GetSalableClasses(const NString& item, NUtilVector<NHashedString>& classes);
	// Whether every "Salable" > "Rules" > "CanBuy" > "Condition" holds for the customer (a "CanBuy"
	// without one fails); true without any.
	static bool MeetsCanBuyReqs(const NString& item, VendorAction action, const VendorTraits& traits, NHandle customer);

	NUtilVector<VendorInventoryItem> Stock;
	VendorTraits Traits;

	// The definition tag "Vendor".
	static const NComponentTableRow CreationRow;
};
