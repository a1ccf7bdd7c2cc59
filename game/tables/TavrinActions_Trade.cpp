// The equipment and trade actions: equip and unequip, the player's inventory, buying from and selling
// to a vendor, and the swap of the secondary weapon for a picked-up one.
#include "tables/TavrinActionCallbacks.h"

#include <cmath>

#include "app/NBaseGame.h"
#include "combat/EquipmentComponent.h"
#include "combat/SubWeapDirComponent.h"
#include "combat/VendorComponent.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "components/NGUIDComponent.h"
#include "core/NLog.h"
#include "entity/NScriptComponent.h"
#include "entity/NDataComponent.h"
#include "entity/NLogicCore.h"
#include "physics/NSpatialComponent.h"

namespace
{
using T = TavrinActionCallbacks;

GenericData IntValue(int32_t value)
{
	GenericData data;
	data.Type = GenDataType_Int;
	data.Data.Int = value;
	return data;
}

EquipmentComponent* EquipmentArg(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!T::HasArg(tokens, 1))
		return nullptr;
	return NLogicCore::ResolveFromToken<EquipmentComponent>(tokens.Data[1], self, other);
}

// How many units "addtoinv" and "remfrominv" move: argument 2 when present, else 1.
int32_t UnitsArg(const NUtilVector<NString>& tokens)
{
	return T::HasArg(tokens, 2) ? tokens.Data[2].GetInt() : 1;
}

// The velocity a dropped weapon is thrown with: 65 units per second away from the picker's side and
// 260 upward, two thirds of that for each earlier drop of the same weapon, down to (2/3)^5.
NVec3 DropThrow(int32_t direction, int32_t pickupCount)
{
	const float horizontal = direction == 2 ? 65.0f : (direction == 1 ? -65.0f : 0.0f);
	int32_t steps = pickupCount - 1;
	steps = steps < 0 ? 0 : (steps > 5 ? 5 : steps);
	const float scale = std::pow(2.0f / 3.0f, static_cast<float>(steps));
	return NVec3(horizontal * scale, -260.0f * scale, 0.0f);
}
} // namespace

void TavrinActionCallbacks::Act_Equip(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	EquipmentComponent* equipment = EquipmentArg(tokens, self, other);
	const uint32_t itemArg = tokens.Count < 4 ? 2 : 3;
	if (equipment == nullptr || !HasArg(tokens, itemArg))
		return;
	equipment->Equip(ValueTextArg(tokens, itemArg, self, other));
}

void TavrinActionCallbacks::Act_Unequip(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	EquipmentComponent* equipment = EquipmentArg(tokens, self, other);
	if (equipment == nullptr || !HasArg(tokens, 2))
		return;
	equipment->Unequip(ValueTextArg(tokens, 2, self, other));
}

void TavrinActionCallbacks::Act_AddToInv(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	EquipmentComponent* equipment = Resolve<EquipmentComponent>(GetPlayer());
	if (equipment == nullptr || !HasArg(tokens, 1))
		return;
	const NString item = tokens.Data[1];
	for (int32_t i = UnitsArg(tokens); i > 0; --i)
		equipment->AddToInventory(item);
}

void TavrinActionCallbacks::Act_RemFromInv(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	EquipmentComponent* equipment = Resolve<EquipmentComponent>(GetPlayer());
	if (equipment == nullptr || !HasArg(tokens, 1))
		return;
	const NString item = tokens.Data[1];
	for (int32_t i = UnitsArg(tokens); i > 0; --i)
		equipment->RemoveFromInventory(item);
}

void TavrinActionCallbacks::Act_Buy(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 2))
		return;
	const NString item = tokens.Data[1];
	// Three independent steps; the buyer's coins are never compared with the price.
	EquipmentComponent* equipment = ResolveHandle<EquipmentComponent>(other);
	if (equipment != nullptr && !VendorComponent::IsConsumable(item))
		equipment->AddToInventory(item);
	NDataComponent* data = ResolveHandle<NDataComponent>(other);
	if (data != nullptr)
		(void)data->DecValue(NHashedString("Coins", false), IntValue(tokens.Data[2].GetInt()));
	if (VendorComponent* vendor = ResolveHandle<VendorComponent>(self))
		vendor->TryDecrement(item);
	// The purchase in the log, with the buyer's coins after it (-1 without them).
	GenericData left;
	const bool counted = data != nullptr && data->GetValue(NHashedString("Coins", false), left);
	NLogf("Bought %s for %d coins, %d left", item.getString(), tokens.Data[2].GetInt(), counted ? left.GetInt() : -1);
}

void TavrinActionCallbacks::Act_Sell(const NUtilVector<NString>& tokens, NHandle, NHandle other)
{
	NDataComponent* data = ResolveHandle<NDataComponent>(other);
	EquipmentComponent* equipment = ResolveHandle<EquipmentComponent>(other);
	if (data == nullptr || equipment == nullptr || !HasArg(tokens, 2))
		return;
	const NString item = tokens.Data[1];
	const int32_t held = equipment->InventoryCount(item);
	int32_t units = 1;
	if (ArgIs(tokens, 3, "all"))
		units = held;
	else if (HasArg(tokens, 3))
	{
		units = tokens.Data[3].GetInt();
		units = units < 1 ? 1 : (units > held ? held : units);
	}
	const GenericData price = IntValue(tokens.Data[2].GetInt());
	// A line without a number pays once even with nothing held.
	for (int32_t i = 0; i < units; ++i)
	{
		equipment->RemoveFromInventory(item);
		(void)data->IncValue(NHashedString("Coins", false), price);
	}
}

void TavrinActionCallbacks::Act_TrySecWeapSwap(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	EquipmentComponent* equipment = EquipmentArg(tokens, self, other);
	if (equipment == nullptr || !HasArg(tokens, 2))
		return;
	const NString picked = ValueTextArg(tokens, 2, self, other);
	const EquipmentLocation& secondary = equipment->GetEquipmentList(NHashedString("Secondary", false));
	if (secondary.Items.Count == 0)
		return;
	NEntity* picker = equipment->Owner;
	const NString worn = secondary.Items.Data[0];
	if (worn ^ picked)
	{
		// The same weapon again: more ammunition, for a picker that keeps a count.
		if (NDataComponent* data = Resolve<NDataComponent>(picker))
			(void)data->IncValue(NHashedString("Ammo", false), IntValue(2));
		return;
	}

	NBaseGame* game = NBaseGame::GetInstance();
	NSpatialComponent* pickerSpatial = Resolve<NSpatialComponent>(picker);
	if (game == nullptr || pickerSpatial == nullptr)
		return;
	const NString definition = game->ResolveSource(NString("Pickup (") + worn + ").ndd");
	NEntity* dropped = NEntityFactory::BuildEntity<NEntity>(NHashedString(definition.getString(), false), NHandle(),
	                                                        NGUIDComponent::NoGUID);
	if (dropped == nullptr)
		return;
	game->DynamicEntities.push(dropped);

	if (NSpatialComponent* spatial = dropped->GetComponent<NSpatialComponent>())
	{
		spatial->Game_Curr.Position.x = pickerSpatial->Game_Curr.Position.x;
		spatial->Game_Curr.Position.y = pickerSpatial->Game_Curr.Position.y;
		// A pickup without a direction keeps the velocity it was built with.
		if (SubWeapDirComponent* direction = dropped->GetComponent<SubWeapDirComponent>())
		{
			SubWeapDirComponent* taken = ResolveHandle<SubWeapDirComponent>(self);
			NFacingComponent* facing = Resolve<NFacingComponent>(picker);
			if (taken != nullptr && facing != nullptr)
			{
				direction->PickupCount = taken->PickupCount + 1;
				// Thrown behind the picker.
				if (facing->Facing == NFacingComponent::Facing_Left)
					direction->MyDir = 2;
				else if (facing->Facing == NFacingComponent::Facing_Right)
					direction->MyDir = 1;
			}
			spatial->Game_Curr.Velocity = DropThrow(direction->MyDir, direction->PickupCount);
		}
		spatial->Init();
	}
	if (NScriptComponent* script = dropped->GetComponent<NScriptComponent>())
	{
		NEntity* selfEntity = NLogicCore::GetEntityFromHandle(self);
		script->RunFunction(NString("ActivateDroppedTimers"), dropped->GetHandle(),
		                    selfEntity != nullptr ? selfEntity->GetHandle() : NHandle());
	}
}
