/*
 * Keeps a vendor's rates and stock, and answers questions about items from their definitions.
 * ApplyDefinitionData fills Traits and Stock, TryDecrement marks what has been sold, and
 * CollateSerialData saves just the marked entries for the next load to apply over the defined
 * stock. The item queries are separate from that state: they start at GetEquipmentDefinition and
 * walk the item's "Salable" or title blocks, later blocks overriding earlier ones for single
 * values. MeetsCanBuyReqs instead requires every condition it finds to hold.
 */
#include "combat/VendorComponent.h"
#include "combat/EconomyNames.h"

#include "data/NDefMgr.h"
#include "data/NLocMgr.h"
#include "entity/NLogicCore.h"
#include "ui/NDialogHost.h"

namespace
{
NHashedString Key(const char* name)
{
	return NHashedString(name, false);
}

// The value of key in the item's last "Salable" block that holds it; null when none does.
const NString* SalableFact(const NString& item, const NHashedString& key)
{
	const NDefFileNode& root = VendorComponent::GetEquipmentDefinition(item);
	const NString* found = nullptr;
	for (NDefFileNodeIterator it = root.IterBegin(EconomyNames::Get().Salable); it; it.Advance())
	{
		// A block without the key does not reset an earlier find. The pointer refers into the
		// definition tree, so callers convert the value at once instead of keeping it.
		if (const NString* value = it.Get().KeyValues(key))
			found = value;
	}
	return found;
}

bool SalableFlag(const NString& item, const NHashedString& key)
{
	const NString* value = SalableFact(item, key);
	// A missing fact counts as false.
	return value != nullptr && value->GetBool();
}

// Returns a pointer into the stock array, to be used before anything is pushed, as a push may move
// the elements.
VendorInventoryItem* FindIgnoringCase(NUtilVector<VendorInventoryItem>& stock, const NString& name)
{
	for (uint32_t i = 0; i < stock.Count; ++i)
	{
		if (stock.Data[i].Name ^ name)
			return &stock.Data[i];
	}
	return nullptr;
}
// One "Rate" entry into traits; entries without their keys or of another type change nothing.
void ReadRate(const NDefFileNode& rate, VendorTraits& traits)
{
	if (!rate.HasKey(Key("Type")))
		return;
	const NString& type = rate.GetKeyValue(Key("Type"));
	const bool hasSpecifier = rate.HasKey(Key("Specifier"));
	// Only a global rate may omit "Specifier", since the other kinds need it to name their target.
	if (!hasSpecifier && !(type ^ "global"))
		return;
	// Both rates are required, so a half-written entry cannot replace one rate and leave the
	// other.
	if (!rate.HasKey(Key("BuyRate")) || !rate.HasKey(Key("SellRate")))
		return;
	VendorRates pair;
	pair.BuyRate = rate.GetKeyValue(Key("BuyRate")).GetFloat();
	pair.SellRate = rate.GetKeyValue(Key("SellRate")).GetFloat();
	const NHashedString kind(type.getString(), false);
	const NHashedString target(rate.GetKeyValue(Key("Specifier")).getString(), false);
	// A later entry of the same kind and target replaces the earlier pair; a global entry replaces
	// the vendor-wide rates.
	if (kind == Key("Global"))
	{
		traits.BuyRate = pair.BuyRate;
		traits.SellRate = pair.SellRate;
	}
	else if (kind == Key("Item"))
		traits.ItemRates[target] = pair;
	else if (kind == EconomyNames::Get().Class)
		traits.ClassRates[target] = pair;
	else if (kind == Key("Dynamic"))
		traits.DynamicRates[target] = pair;
}

// The "Strings" text of block's "Section" and "Text" (a missing "Section" is the empty name), as the
// game resolves it (the campaign's and the kernel's tables); the plain table without a game.
NString LocalText(const NDefFileNode& block)
{
	const NHashedString section(block.GetKeyValue(EconomyNames::Get().Section).getString(), false);
	const NHashedString text(block.GetKeyValue(EconomyNames::Get().Text).getString(), false);
	// Prefers the game's resolver; the direct table look-up serves only when no dialog host is
	// installed.
	if (NDialogHost::Installed() != nullptr)
		return NDialogHost::CallResolveLocSource("Strings", section, text);
	return NLocMgr::GetInstance()->GetString(EconomyNames::Get().Strings, section, text);
}
} // namespace

const NComponentTableRow VendorComponent::CreationRow{&NComponentTableRow::Handle<VendorComponent>, {"Vendor"}};

VendorComponent::VendorComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void VendorComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	for (NDefFileNodeIterator traits = node.IterBegin(Key("Traits")); traits; traits.Advance())
	{
		for (NDefFileNodeIterator it = traits.Get().IterBegin(Key("Rate")); it; it.Advance())
			ReadRate(it.Get(), Traits);
	}
	const NHashedString entityKey = Key("Entity");
	const NHashedString stockKey = Key("Stock");
	// The inventory must be read before the stock deltas, because a delta changes only items
	// already in the stock.
	for (NDefFileNodeIterator inventory = node.IterBegin(Key("Inventory")); inventory; inventory.Advance())
	{
		for (NDefFileNodeIterator it = inventory.Get().IterBegin(Key("Item")); it; it.Advance())
		{
			const NDefFileNode& item = it.Get();
			if (!item.HasKey(entityKey) || !item.HasKey(stockKey))
				continue;
			const NString& name = item.GetKeyValue(entityKey);
			const int32_t count = item.GetKeyValue(stockKey).GetInt();
			// Names that match ignoring case merge into one entry: counts of 3 and 2 become a
			// single entry of 5, under the first spelling.
			if (VendorInventoryItem* existing = FindIgnoringCase(Stock, name))
			{
				existing->Count += count;
				continue;
			}
			VendorInventoryItem entry;
			entry.Name = name;
			entry.Count = count;
			Stock.push(entry);
		}
	}
	for (NDefFileNodeIterator deltas = node.IterBegin(Key("StockDeltas")); deltas; deltas.Advance())
	{
		for (NDefFileNodeIterator it = deltas.Get().IterBegin(Key("StockDelta")); it; it.Advance())
		{
			const NDefFileNode& delta = it.Get();
			if (!delta.HasKey(entityKey) || !delta.HasKey(stockKey))
				continue;
			if (VendorInventoryItem* existing = FindIgnoringCase(Stock, delta.GetKeyValue(entityKey)))
			{
				// Despite the block's name, the value is an absolute count, not a difference. An
				// item defined with 5 and saved at 3 is first read as 5, then set to 3.
				existing->Count = delta.GetKeyValue(stockKey).GetInt();
				// Marked again so that the next save writes the count even if nothing more is
				// sold; otherwise the item would return to its defined stock.
				existing->bChanged = true;
			}
		}
	}
}

NHashedString VendorComponent::GetSerialDataTag()
{
	static const NHashedString tag("Vendor", false);
	return tag;
}

void VendorComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	NDefFileNode deltas;
	deltas.Name = Key("StockDeltas");
	for (uint32_t i = 0; i < Stock.Count; ++i)
	{
		// Unchanged items are left out, so their counts come from the definition on the next load.
		if (!Stock.Data[i].bChanged)
			continue;
		NDefFileNode delta;
		delta.Name = Key("StockDelta");
		delta.SetKeyValue(Key("Entity"), Stock.Data[i].Name);
		delta.SetKeyValue(Key("Stock"), static_cast<int>(Stock.Data[i].Count));
		deltas.AddChild(delta);
	}
	// An untouched vendor adds no empty block to the save.
	if (deltas.Children.Count > 0)
		block.AddChild(deltas);
}

void VendorComponent::TryDecrement(const NString& item)
{
	for (uint32_t i = 0; i < Stock.Count; ++i)
	{
		VendorInventoryItem& entry = Stock.Data[i];
		// Needs the exact spelling, unlike the merging on load. A count of 0 or less stays as it
		// is and is not marked as changed.
		if (entry.Name == item && entry.Count > 0)
		{
			--entry.Count;
			entry.bChanged = true;
		}
	}
}

const NDefFileNode& VendorComponent::GetEquipmentDefinition(const NString& item)
{
	return NDefMgr::GetInstance()->GetDefByName(item.GetHashed());
}

bool VendorComponent::IsSalable(const NString& item)
{
	// The flag is a key with the same name as the block that holds it, so having a "Salable" block
	// is not enough.
	return SalableFlag(item, EconomyNames::Get().Salable);
}

bool VendorComponent::IsConsumable(const NString& item)
{
	return SalableFlag(item, EconomyNames::Get().Consumable);
}

bool VendorComponent::IsEquippable(const NString& item)
{
	return SalableFlag(item, EconomyNames::Get().Equippable);
}

NHashedString VendorComponent::GetLocationForEquipment(const NString& item)
{
	const NString* value = SalableFact(item, EconomyNames::Get().Location);
	// An item without a location gives the empty name, which callers must be ready for.
	return value != nullptr ? NHashedString(value->getString(), false) : gEmptyStr;
}

float VendorComponent::GetItemBaseValue(const NString& item)
{
	const NString* value = SalableFact(item, EconomyNames::Get().BaseValue);
	return value != nullptr ? value->GetFloat() : 0.0f;
}

float VendorComponent::GetListPriorityForEquipment(const NString& item)
{
	const NString* value = SalableFact(item, EconomyNames::Get().ListPriority);
	return value != nullptr ? value->GetFloat() : 0.0f;
}

NString VendorComponent::GetItemIcon(const NString& item)
{
	NString icon;
	const NDefFileNode& root = GetEquipmentDefinition(item);
	// Both loops run to the end, so the last icon of the last block that has one is returned;
	// without any, the result is empty.
	for (NDefFileNodeIterator salable = root.IterBegin(EconomyNames::Get().Salable); salable; salable.Advance())
	{
		for (NDefFileNodeIterator it = salable.Get().IterBegin(EconomyNames::Get().Icon); it; it.Advance())
			icon = it.Get().GetKeyValue(EconomyNames::Get().Name);
	}
	return icon;
}

NString VendorComponent::GetItemDescription(const NString& item)
{
	// The definition manager never moves a loaded definition, so the reference outlives the look-ups.
	const NDefFileNode& root = GetEquipmentDefinition(item);
	NString description;
	for (NDefFileNodeIterator salable = root.IterBegin(EconomyNames::Get().Salable); salable; salable.Advance())
	{
		for (NDefFileNodeIterator it = salable.Get().IterBegin(EconomyNames::Get().Desc); it; it.Advance())
		{
			// Blocks without a text are skipped, so they neither erase an earlier description nor
			// bring in the look-up's miss text.
			if (it.Get().HasKey(EconomyNames::Get().Text))
				description = LocalText(it.Get());
		}
	}
	return description;
}

NString VendorComponent::GetItemName(const NString& item, bool withArticle)
{
	const NDefFileNode& root = GetEquipmentDefinition(item);
	NString name;
	for (NDefFileNodeIterator it = root.IterBegin(EconomyNames::Get().Title); it; it.Advance())
	{
		const NDefFileNode& title = it.Get();
		if (!title.HasKey(EconomyNames::Get().Text))
			continue;
		// Each title with a text starts the name afresh, so an article belongs only to its own
		// title. With the article "the" and the text "Lantern" the result is "the Lantern".
		name = LocalText(title);
		if (!withArticle)
			continue;
		// A title without an article (or an article without a text) has none: the look-up's miss
		// text would otherwise stand before the name.
		const NDefFileNode& article = title.GetChildByName(EconomyNames::Get().Article);
		if (article.IsDummy || !article.HasKey(EconomyNames::Get().Text))
			continue;
		const NString articleText = LocalText(article);
		if (!articleText.IsEmpty())
			name = articleText + " " + name;
	}
	return name;
}

void VendorComponent::GetSalableClasses(const NString& item, NUtilVector<NHashedString>& classes)
{
	// Emptied first, so the result holds this item's classes only, whatever the caller passed in.
	classes.clear();
	const NDefFileNode& root = GetEquipmentDefinition(item);
	for (NDefFileNodeIterator salable = root.IterBegin(EconomyNames::Get().Salable); salable; salable.Advance())
	{
		for (NDefFileNodeIterator it = salable.Get().IterBegin(EconomyNames::Get().Class); it; it.Advance())
		{
			if (!it.Get().HasKey(EconomyNames::Get().Name))
				continue;
			// Classes gather across all "Salable" blocks instead of the last one winning; a class
			// named twice is listed once.
			classes.pushUniqueElement(NHashedString(it.Get().GetKeyValue(EconomyNames::Get().Name).getString(), false));
		}
	}
}

// The action and the traits play no part in the answer; only the item's own rules and the customer
// do.
bool VendorComponent::MeetsCanBuyReqs(const NString& item, VendorAction, const VendorTraits&, NHandle customer)
{
	const NDefFileNode& root = GetEquipmentDefinition(item);
	for (NDefFileNodeIterator salable = root.IterBegin(EconomyNames::Get().Salable); salable; salable.Advance())
	{
		for (NDefFileNodeIterator rules = salable.Get().IterBegin(EconomyNames::Get().Rules); rules; rules.Advance())
		{
			for (NDefFileNodeIterator canBuy = rules.Get().IterBegin(EconomyNames::Get().CanBuy); canBuy;
			     canBuy.Advance())
			{
				// A copy of the condition: its logic may change definition trees while it is asked.
				const NDefFileNode condition = canBuy.Get().GetChildByName(EconomyNames::Get().Condition);
				// The customer fills both object arguments of the query. The first condition that
				// fails ends the search, so later ones are not evaluated.
				if (!NLogicCore::QueryConditionNode(condition, customer, customer))
					return false;
			}
		}
	}
	// Also reached by an item with no "CanBuy" rules, which anyone may therefore buy as far as
	// this check goes.
	return true;
}
