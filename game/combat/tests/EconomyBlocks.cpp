/*
 * Pushes one parsed definition tree through the economy components of a throwaway entity: load,
 * post-load, save, then the actions a game would call on them. It returns no result and checks
 * none of the values, so what counts is that each step gets through whatever the tree holds.
 */
#include "EconomyBlocks.h"

#include <memory>

#include "combat/AutoCollectComponent.h"
#include "combat/EquipmentComponent.h"
#include "combat/LootComponent.h"
#include "combat/OstrikItemComponent.h"
#include "combat/VendorComponent.h"
#include "components/NFacingComponent.h"
#include "components/NRNGComponent.h"
#include "core/NEntity.h"
#include "entity/NDataComponent.h"
#include "physics/NSpatialComponent.h"

namespace economytest
{

namespace
{
void ApplyBlocks(const NDefFileNode& root, const char* tag, NSerialComponent& component)
{
	const NUtilVector<NString> strings;
	// Applies each top-level block with the tag in turn; a tree without one leaves the component
	// at its defaults.
	for (NDefFileNodeIterator it = root.IterBegin(NHashedString(tag, false)); it; it.Advance())
		component.ApplyDefinitionData(it.Get(), strings, true);
}

} // namespace

void ApplySaveAndBuild(const NDefFileNode& root, bool buildLists)
{
	// The pointer owns the entity, so it is freed on the way out.
	std::unique_ptr<NEntity> entity(new NEntity(EEnforcement_None));
	entity->AddComponent<NSpatialComponent>();
	entity->AddComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Left;
	entity->AddComponent<NDataComponent>();
	NRNGComponent* random = entity->AddComponent<NRNGComponent>();
	AddListProvider(*entity);
	VendorComponent* vendor = entity->AddComponent<VendorComponent>();
	LootComponent* loot = entity->AddComponent<LootComponent>();
	OstrikItemComponent* held = entity->AddComponent<OstrikItemComponent>();
	AutoCollectComponent* burst = entity->AddComponent<AutoCollectComponent>();
	EquipmentComponent* equipment = entity->AddComponent<EquipmentComponent>();
	ApplyBlocks(root, "Vendor", *vendor);
	ApplyBlocks(root, "Loot", *loot);
	ApplyBlocks(root, "OstrikItem", *held);
	ApplyBlocks(root, "AutoCollect", *burst);
	ApplyBlocks(root, "Equipment", *equipment);

	NSerialComponent* serial[] = {random, vendor, loot, held, burst, equipment};
	const NHandle handle = entity->GetHandle();
	// Each component finishes its post-load before the first one saves, so no save sees a
	// half-loaded neighbour.
	for (NSerialComponent* component : serial)
		component->PostLoad(handle, true);
	for (NSerialComponent* component : serial)
	{
		NDefFileNode saved;
		NUtilVector<NString> strings;
		component->CollateSerialData(saved, strings);
	}

	// The count is read again on each pass and the name taken by value, because TryDecrement works
	// on the stock being walked.
	for (uint32_t i = 0; i < vendor->Stock.Count; ++i)
	{
		const NString name = vendor->Stock.Data[i].Name;
		(void)vendor->CalculateItemCost(name, VendorAction_Buy, vendor->Traits, handle);
		(void)vendor->CalculateItemCost(name, VendorAction_Sell, vendor->Traits, handle);
		vendor->TryDecrement(name);
		equipment->AddToInventory(name);
	}
	(void)vendor->CalculateHealingCost(VendorAction_Buy, vendor->Traits, handle);
	loot->DropLoot(nullptr, nullptr);
	// One fixed step of 1/64 second is all the burst gets.
	burst->Tick_CalcUpdate(1.0f / 64.0f, ETickGroup_GameFixed);

	if (buildLists)
		BuildLists(*entity);
}

} // namespace economytest
