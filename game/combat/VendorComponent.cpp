#include "combat/VendorComponent.h"

#include "data/NDefMgr.h"
#include "entity/NLogicCore.h"
#include "world/TavrinGameServices.h"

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
	for (NDefFileNodeIterator it = root.IterBegin(Key("Salable")); it; it.Advance())
	{
		if (const NString* value = it.Get().KeyValues(key))
			found = value;
	}
	return found;
}

bool SalableFlag(const NString& item, const char* key)
{
	const NString* value = SalableFact(item, Key(key));
	return value != nullptr && value->GetBool();
}

float SalableNumber(const NString& item, const char* key)
{
	const NString* value = SalableFact(item, Key(key));
	return value != nullptr ? value->GetFloat() : 0.0f;
}

// The "Strings" text of a block's "Section" and "Text" (a missing "Section" is the empty name); the
// empty text without a game to ask.
NString LocalizedText(const NDefFileNode& block)
{
	TavrinGameServices* game = TavrinGameServices::Get();
	if (game == nullptr)
		return NString();
	const NHashedString section(block.GetKeyValue(Key("Section")).getString(), false);
	const NHashedString text(block.GetKeyValue(Key("Text")).getString(), false);
	return game->ResolveLocSource("Strings", section, text);
}

VendorComponent::StockItem* FindIgnoringCase(NUtilVector<VendorComponent::StockItem>& stock, const NString& name)
{
	for (uint32_t i = 0; i < stock.Count; ++i)
	{
		if (stock.Data[i].Name ^ name)
			return &stock.Data[i];
	}
	return nullptr;
}
} // namespace

const NComponentTableRow VendorComponent::CreationRow{&NComponentTableRow::Handle<VendorComponent>, {"Vendor"}};

VendorComponent::VendorComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void VendorComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	const NHashedString entityKey = Key("Entity");
	const NHashedString stockKey = Key("Stock");
	for (NDefFileNodeIterator inventory = node.IterBegin(Key("Inventory")); inventory; inventory.Advance())
	{
		for (NDefFileNodeIterator it = inventory.Get().IterBegin(Key("Item")); it; it.Advance())
		{
			const NDefFileNode& item = it.Get();
			if (!item.HasKey(entityKey) || !item.HasKey(stockKey))
				continue;
			const NString& name = item.GetKeyValue(entityKey);
			const int32_t count = item.GetKeyValue(stockKey).GetInt();
			if (StockItem* existing = FindIgnoringCase(Stock, name))
			{
				existing->Count += count;
				continue;
			}
			StockItem entry;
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
			if (StockItem* existing = FindIgnoringCase(Stock, delta.GetKeyValue(entityKey)))
			{
				existing->Count = delta.GetKeyValue(stockKey).GetInt();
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
		if (!Stock.Data[i].bChanged)
			continue;
		NDefFileNode delta;
		delta.Name = Key("StockDelta");
		delta.SetKeyValue(Key("Entity"), Stock.Data[i].Name);
		delta.SetKeyValue(Key("Stock"), static_cast<int>(Stock.Data[i].Count));
		deltas.AddChild(delta);
	}
	if (deltas.Children.Count > 0)
		block.AddChild(deltas);
}

void VendorComponent::TryDecrement(const NString& item)
{
	for (uint32_t i = 0; i < Stock.Count; ++i)
	{
		StockItem& entry = Stock.Data[i];
		if (entry.Name == item && entry.Count > 0)
		{
			--entry.Count;
			entry.bChanged = true;
		}
	}
}

const NDefFileNode& VendorComponent::GetEquipmentDefinition(const NString& item)
{
	return NDefMgr::GetInstance()->GetDefByName(NHashedString(item.getString(), false));
}

bool VendorComponent::IsSalable(const NString& item)
{
	return SalableFlag(item, "Salable");
}

bool VendorComponent::IsConsumable(const NString& item)
{
	return SalableFlag(item, "Consumable");
}

bool VendorComponent::IsEquippable(const NString& item)
{
	return SalableFlag(item, "Equippable");
}

NHashedString VendorComponent::GetLocationForEquipment(const NString& item)
{
	const NString* value = SalableFact(item, Key("Location"));
	return value != nullptr ? NHashedString(value->getString(), false) : gEmptyStr;
}

float VendorComponent::GetItemBaseValue(const NString& item)
{
	return SalableNumber(item, "BaseValue");
}

float VendorComponent::GetListPriorityForEquipment(const NString& item)
{
	return SalableNumber(item, "ListPriority");
}

NString VendorComponent::GetItemIcon(const NString& item)
{
	NString icon;
	const NDefFileNode& root = GetEquipmentDefinition(item);
	for (NDefFileNodeIterator salable = root.IterBegin(Key("Salable")); salable; salable.Advance())
	{
		for (NDefFileNodeIterator it = salable.Get().IterBegin(Key("Icon")); it; it.Advance())
		{
			if (const NString* name = it.Get().KeyValues(Key("Name")))
				icon = *name;
		}
	}
	return icon;
}

NString VendorComponent::GetItemDescription(const NString& item)
{
	NString description;
	const NDefFileNode& root = GetEquipmentDefinition(item);
	for (NDefFileNodeIterator salable = root.IterBegin(Key("Salable")); salable; salable.Advance())
	{
		for (NDefFileNodeIterator it = salable.Get().IterBegin(Key("Desc")); it; it.Advance())
		{
			if (it.Get().HasKey(Key("Text")))
				description = LocalizedText(it.Get());
		}
	}
	return description;
}

NString VendorComponent::GetItemName(const NString& item, bool bArticle)
{
	NString name;
	const NDefFileNode& root = GetEquipmentDefinition(item);
	for (NDefFileNodeIterator title = root.IterBegin(Key("Title")); title; title.Advance())
	{
		const NDefFileNode& block = title.Get();
		if (!block.HasKey(Key("Text")))
			continue;
		name = LocalizedText(block);
		if (!bArticle)
			continue;
		// Without an article's text the lookup would answer its miss text, which is no article.
		const NDefFileNode& article = block.GetChildByName(Key("Article"));
		if (article.IsDummy || !article.HasKey(Key("Text")))
			continue;
		const NString articleText = LocalizedText(article);
		if (articleText.GetLength() > 0)
			name = articleText + NString(" ") + name;
	}
	return name;
}

void VendorComponent::GetSalableClasses(const NString& item, NUtilVector<NHashedString>& out)
{
	out.setSize(0);
	const NDefFileNode& root = GetEquipmentDefinition(item);
	for (NDefFileNodeIterator salable = root.IterBegin(Key("Salable")); salable; salable.Advance())
	{
		for (NDefFileNodeIterator it = salable.Get().IterBegin(Key("Class")); it; it.Advance())
		{
			const NString* name = it.Get().KeyValues(Key("Name"));
			if (name == nullptr)
				continue;
			const NHashedString hashed(name->getString(), false);
			bool known = false;
			for (uint32_t i = 0; i < out.Count && !known; ++i)
				known = out.Data[i] == hashed;
			if (!known)
				out.push(hashed);
		}
	}
}

bool VendorComponent::MeetsCanBuyReqs(const NString& item, VendorAction, const VendorTraits&, NHandle customer)
{
	// A copy: a condition's queries may load further definitions while this one is walked.
	const NDefFileNode root = GetEquipmentDefinition(item);
	for (NDefFileNodeIterator salable = root.IterBegin(Key("Salable")); salable; salable.Advance())
	{
		for (NDefFileNodeIterator rules = salable.Get().IterBegin(Key("Rules")); rules; rules.Advance())
		{
			for (NDefFileNodeIterator canBuy = rules.Get().IterBegin(Key("CanBuy")); canBuy; canBuy.Advance())
			{
				const NDefFileNode& condition = canBuy.Get().GetChildByName(Key("Condition"));
				if (!NLogicCore::QueryConditionNode(condition, customer, customer))
					return false;
			}
		}
	}
	return true;
}
