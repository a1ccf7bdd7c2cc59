#include "combat/VendorComponent.h"
#include "combat/EconomyNames.h"

#include <cmath>
#include <cstdint>

#include "core/NEntity.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"

namespace
{
// A list that keeps its storage for the program's life: emptied, never shrunk.
template <typename T> NUtilVector<T>& KeptList(NUtilVector<T>& list)
{
	list.setNoShrink(true);
	list.clear();
	return list;
}

// The named value as a float. Without a read hook the stored value is read in place: copying it
// would copy its text part, and steady pricing must not allocate.
bool ReadFloat(NDataComponent& data, const NHashedString& name, float& out)
{
	if (data.dGetHook.Functions.Count == 0)
	{
		const GenericData* stored = data.DataMap(name);
		if (stored == nullptr)
			return false;
		out = stored->GetFloat();
		return true;
	}
	GenericData value;
	if (!data.GetValue(name, value))
		return false;
	out = value.GetFloat();
	return true;
}

// Appends one pair per dynamic factor whose value the customer's data component holds, each rate
// raised to that value's power (in double, stored as float), in ascending id order of the names.
void AppendDynamicFactors(const VendorTraits& traits, NHandle customer, NUtilVector<VendorRates>& factors)
{
	NDataComponent* data = Resolve<NDataComponent>(customer.Get());
	if (data == nullptr)
		return;
	for (NUtilMapIter<VendorRates, NHashedString> it(traits.DynamicRates); it.IsValid(); it.next())
	{
		float value = 0.0f;
		if (!ReadFloat(*data, it.GetKey(), value))
			continue;
		const double power = value;
		VendorRates pair;
		pair.BuyRate = static_cast<float>(std::pow(static_cast<double>(it.GetValue().BuyRate), power));
		pair.SellRate = static_cast<float>(std::pow(static_cast<double>(it.GetValue().SellRate), power));
		factors.push(pair);
	}
}

// floor(F x base + 0.5) of the factors' product for action, as a price: 0 for a base of 0 or less,
// else at least 1. A NaN (a negative rate raised to a fractional power) counts as 0 and a product
// beyond the 32-bit range is held at its edge, so the conversion is always defined.
int PriceOf(const NUtilVector<VendorRates>& factors, VendorAction action, float base)
{
	if (!(base > 0.0f))
		return 0;
	double product = 1.0;
	for (uint32_t i = 0; i < factors.Count; ++i)
	{
		if (action == VendorAction_Buy)
			product *= factors.Data[i].BuyRate;
		else if (action == VendorAction_Sell)
			product *= factors.Data[i].SellRate;
	}
	double rounded = std::floor(product * static_cast<double>(base) + 0.5);
	if (std::isnan(rounded))
		rounded = 0.0;
	if (rounded <= 0.0)
		return 1;
	if (rounded >= static_cast<double>(INT32_MAX))
		return INT32_MAX;
	return static_cast<int>(rounded);
}
} // namespace

int VendorComponent::CalculateItemCost(const NString& item, VendorAction action, const VendorTraits& traits,
                                       NHandle customer)
{
	static NUtilVector<VendorRates> itemFactors;
	static NUtilVector<NHashedString> classes;
	NUtilVector<VendorRates>& factors = KeptList(itemFactors);
	const float base = GetItemBaseValue(item);

	VendorRates global;
	global.BuyRate = traits.BuyRate;
	global.SellRate = traits.SellRate;
	factors.push(global);
	const NHashedString itemName(item.getString(), false);
	if (const VendorRates* pair = traits.ItemRates(itemName))
		factors.push(*pair);

	// The item's distinct classes, inline as GetSalableClasses gathers them, without its allocation.
	NUtilVector<NHashedString>& itemClasses = KeptList(classes);
	const NDefFileNode& root = GetEquipmentDefinition(item);
	for (NDefFileNodeIterator salable = root.IterBegin(EconomyNames::Get().Salable); salable; salable.Advance())
	{
		for (NDefFileNodeIterator it = salable.Get().IterBegin(EconomyNames::Get().Class); it; it.Advance())
		{
			if (it.Get().HasKey(EconomyNames::Get().Name))
				itemClasses.pushUniqueElement(
				    NHashedString(it.Get().GetKeyValue(EconomyNames::Get().Name).getString(), false));
		}
	}
	for (uint32_t i = 0; i < itemClasses.Count; ++i)
	{
		if (const VendorRates* pair = traits.ClassRates(itemClasses.Data[i]))
			factors.push(*pair);
	}
	AppendDynamicFactors(traits, customer, factors);

	const int price = PriceOf(factors, action, base);
	if (action != VendorAction_Sell)
		return price;
	// The factors are multiplied out: the buy price may reuse the list.
	const int buyPrice = CalculateItemCost(item, VendorAction_Buy, traits, customer);
	return buyPrice < price ? buyPrice : price;
}

int VendorComponent::CalculateHealingCost(VendorAction action, const VendorTraits& traits, NHandle customer)
{
	static NUtilVector<VendorRates> healingFactors;
	NUtilVector<VendorRates>& factors = KeptList(healingFactors);
	float rate = 0.0f;
	static const NHashedString HealRate("HealRate", false);
	if (NDataComponent* own = Resolve<NDataComponent>(this))
		(void)ReadFloat(*own, HealRate, rate);
	VendorRates global;
	global.BuyRate = traits.BuyRate;
	global.SellRate = traits.SellRate;
	factors.push(global);
	AppendDynamicFactors(traits, customer, factors);
	return PriceOf(factors, action, rate);
}
