#pragma once

#include "core/NHashedString.h"

// The hashed names the shops, the item facts and the item lists look up, each hashed once: the lists
// ask them per line and per comparison.
struct EconomyNames
{
	const NHashedString Salable{"Salable", false};
	const NHashedString Consumable{"Consumable", false};
	const NHashedString Equippable{"Equippable", false};
	const NHashedString Location{"Location", false};
	const NHashedString BaseValue{"BaseValue", false};
	const NHashedString ListPriority{"ListPriority", false};
	const NHashedString Icon{"Icon", false};
	const NHashedString Name{"Name", false};
	const NHashedString Desc{"Desc", false};
	const NHashedString Text{"Text", false};
	const NHashedString Section{"Section", false};
	const NHashedString Title{"Title", false};
	const NHashedString Article{"Article", false};
	const NHashedString Class{"Class", false};
	const NHashedString Rules{"Rules", false};
	const NHashedString CanBuy{"CanBuy", false};
	const NHashedString Condition{"Condition", false};
	const NHashedString Strings{"Strings", false};
	const NHashedString Listing{"Listing", false};
	const NHashedString Option{"Option", false};
	const NHashedString Description{"Description", false};
	const NHashedString Dialog{"Dialog", false};
	const NHashedString Action{"Action", false};
	const NHashedString Expression{"Expression", false};
	const NHashedString NoLoc{"NoLoc", false};
	const NHashedString File{"File", false};
	const NHashedString Collection{"Collection", false};
	const NHashedString List{"List", false};
	const NHashedString Coins{"Coins", false};
	const NHashedString HealRate{"HealRate", false};
	const NHashedString Primary{"Primary", false};
	const NHashedString Secondary{"Secondary", false};

	// The one set, made on first use.
	static const EconomyNames& Get()
	{
		static const EconomyNames names;
		return names;
	}
};
