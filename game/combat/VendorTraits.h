#pragma once

#include <cstdint>

#include "core/NHashedString.h"
#include "core/NUtilMap.h"

// What a price is asked for: 1 buying from the vendor, 2 selling to it; 0 (or anything else) applies
// no factor.
typedef int32_t VendorAction;
constexpr VendorAction VendorAction_None = 0;
constexpr VendorAction VendorAction_Buy = 1;
constexpr VendorAction VendorAction_Sell = 2;

// A pair of price factors, one for buying and one for selling.
struct VendorRates
{
	float BuyRate = 1.0f;
	float SellRate = 1.0f;
};

// A vendor's price factors: the global pair, then pairs by item name, by salable class and by the
// name of a value the customer's data component holds (raised to that value's power).
struct VendorTraits
{
	float BuyRate = 1.0f;
	float SellRate = 1.0f;
	NUtilMap<VendorRates, NHashedString> ItemRates;
	NUtilMap<VendorRates, NHashedString> ClassRates;
	NUtilMap<VendorRates, NHashedString> DynamicRates;
};
