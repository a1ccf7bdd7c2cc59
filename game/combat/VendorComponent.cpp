#include "combat/VendorComponent.h"

#include "data/NDefMgr.h"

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
