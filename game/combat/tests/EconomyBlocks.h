#pragma once

#include "data/NDefFileNode.h"

class NEntity;

namespace economytest
{

// Reads root both as the economy classes' saved blocks and as the shop, healer and inventory
// templates: each top-level block named by a tag of an economy class ("Vendor", "Loot", "OstrikItem",
// "AutoCollect", "Equipment") is applied to that class's component of a fixture entity (a dialog
// provider, data, spatial, facing and a random stream beside them) as a saved block; their PostLoad
// runs; each saves into a block of its own; then the stock is priced for buying and selling, the
// healing priced, loot dropped from every table (nothing is built without a game), the burst stepped,
// and, with buildLists, the buy, sell, healer and inventory lists built from the templates the stream
// sources hold ("Vendor.ndd", "Healer.ndd", "InventoryList.ndd"; the callers write root's file under
// those names). Everything made is freed before it returns. The damaged-copies test and the fuzz
// target share it.
void ApplySaveAndBuild(const NDefFileNode& root, bool buildLists);

// The list builders' part of it, which comes with the dialog (EconomyBlocks_Lists.cpp; the headless
// build's stand-in does nothing): a dialog provider added to the fixture entity, and the buy, sell,
// other, healer and inventory lists built on it and freed.
void AddListProvider(NEntity& entity);
void BuildLists(NEntity& entity);

} // namespace economytest
