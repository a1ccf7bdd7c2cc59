// Combat's rows: the weapon, damage, equipment and economy components; the verbs of attack rates,
// throws, default targets, damage rules, contact damage, loot drops and the boss shared out three
// times; the equipment and trade verbs (equip and unequip, the player's inventory, buying from and
// selling to a vendor, the swap of the secondary weapon for a picked-up one); and the questions of
// items, inventories and health.
#include "combat/CombatRows.h"

#include <cmath>

#include "base/GameHost.h"
#include "combat/AttachmentInformantComponent.h"
#include "combat/AutoCollectComponent.h"
#include "combat/BoomerangComponent.h"
#include "combat/BulletComponent.h"
#include "combat/CombatComponent.h"
#include "combat/ContactComponent.h"
#include "combat/DamageComponent.h"
#include "combat/EquipmentComponent.h"
#include "combat/LootComponent.h"
#include "combat/OstrikItemComponent.h"
#include "combat/SalableComponent.h"
#include "combat/SubWeapDirComponent.h"
#include "combat/TitleComponent.h"
#include "combat/VendorComponent.h"
#include "components/NAnimComponent.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "components/NGUIDComponent.h"
#include "components/NHealthComponent.h"
#include "components/NRNGComponent.h"
#include "components/NSpawnComponent.h"
#include "components/NTagComponent.h"
#include "core/NLog.h"
#include "entity/NDataComponent.h"
#include "entity/NLogicCore.h"
#include "entity/NScriptComponent.h"
#include "physics/NSpatialComponent.h"
#include "world/ScriptArgs.h"

namespace
{
// Places the entity at the point, at rest.
void PlaceAtRest(NSpatialComponent& spatial, const NVec3& at)
{
	// Velocity and acceleration are cleared along with the position, or the entity would arrive
	// still carrying its old motion. Init comes after the writes so that it runs on the new state.
	spatial.Game_Curr.Position = at;
	spatial.Game_Curr.Velocity = NVec3();
	spatial.Game_Curr.Acceleration = NVec3();
	spatial.Init();
}

// The type tag and the filled member must agree, as in IntValue below: whoever reads the value
// goes by the tag.
GenericData HandleValue(NHandle handle)
{
	GenericData data;
	data.Type = GenDataType_Handle;
	data.Data.Handle = handle;
	return data;
}

GenericData IntValue(int32_t value)
{
	GenericData data;
	data.Type = GenDataType_Int;
	data.Data.Int = value;
	return data;
}

// Index 0 of the tokens is left alone by every handler; arguments count from 1. HasArg is asked
// before the token is indexed, and a null result makes the calling verb do nothing.
EquipmentComponent* EquipmentArg(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!ScriptArgs::HasArg(tokens, 1))
		return nullptr;
	return NLogicCore::ResolveFromToken<EquipmentComponent>(tokens.Data[1], self, other);
}

// How many units "addtoinv" and "remfrominv" move: argument 2 when present, else 1.
int32_t UnitsArg(const NUtilVector<NString>& tokens)
{
	// A count of zero or less makes the callers' countdown loops run zero times, so nothing moves.
	return ScriptArgs::HasArg(tokens, 2) ? tokens.Data[2].GetInt() : 1;
}

// The velocity a dropped weapon is thrown with: 65 units per second away from the picker's side and
// 260 upward, two thirds of that for each earlier drop of the same weapon, down to (2/3)^5.
NVec3 DropThrow(int32_t direction, int32_t pickupCount)
{
	// Direction 2 throws towards positive x, 1 towards negative x, and any other value straight
	// up. Up is negative y.
	const float horizontal = direction == 2 ? 65.0f : (direction == 1 ? -65.0f : 0.0f);
	// The first drop (count 1) takes no step and keeps full speed. A count of 3 takes two steps, a
	// scale of 4/9, so about 28.9 sideways and 115.6 upward. Counts above 6 stay at five steps,
	// and counts below 1 are treated as 1.
	int32_t steps = pickupCount - 1;
	steps = steps < 0 ? 0 : (steps > 5 ? 5 : steps);
	const float scale = std::pow(2.0f / 3.0f, static_cast<float>(steps));
	return NVec3(horizontal * scale, -260.0f * scale, 0.0f);
}

// The component of class T of the entity argument 1 names; null without the argument.
template <class T> T* FromEntityArg(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	return ScriptArgs::HasArg(tokens, 1) ? NLogicCore::ResolveFromToken<T>(tokens.Data[1], self, other) : nullptr;
}

// The verbs and questions, on the argument rules every one shares.
class CombatVerbs : public ScriptArgs
{
public:
	static void Act_SetAttackRate(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_SetNextAttachment(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_SetDefTarget(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_DmgMod(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Contact(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_DropLoot(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_OrbisHack(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Equip(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Unequip(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_AddToInv(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_RemFromInv(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Buy(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_Sell(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static void Act_TrySecWeapSwap(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_IsEquippable(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_IsSalable(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_HasInventory(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_HasNoInventory(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_NeedsHealing(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_Dead(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_Stunned(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	static bool Que_HasPrimaryWeapon(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
};

// The table holds addresses only, so building it reads none of the rows and does not depend on the
// order in which the static rows of other source files are constructed.
const NComponentTableRow* const Components[] = {
    &BulletComponent::CreationRow,      &CombatComponent::CreationRow,     &AttachmentInformantComponent::CreationRow,
    &EquipmentComponent::CreationRow,   &TitleComponent::CreationRow,      &LootComponent::CreationRow,
    &AutoCollectComponent::CreationRow, &DamageComponent::CreationRow,     &VendorComponent::CreationRow,
    &SalableComponent::CreationRow,     &BoomerangComponent::CreationRow,  &ContactComponent::CreationRow,
    &SubWeapDirComponent::CreationRow,  &OstrikItemComponent::CreationRow,
};

// Each script word is paired with its handler. Two words may share one handler, as "setnextthrow"
// and "setnextatt" do, so a change to that handler changes both.
const ScriptVerbRow Verbs[] = {
    {"equip", &CombatVerbs::Act_Equip},
    {"unequip", &CombatVerbs::Act_Unequip},
    {"droploot", &CombatVerbs::Act_DropLoot},
    {"setattackrate", &CombatVerbs::Act_SetAttackRate},
    {"setnextthrow", &CombatVerbs::Act_SetNextAttachment},
    {"setnextatt", &CombatVerbs::Act_SetNextAttachment},
    {"setdeftarget", &CombatVerbs::Act_SetDefTarget},
    {"buy", &CombatVerbs::Act_Buy},
    {"sell", &CombatVerbs::Act_Sell},
    {"addtoinv", &CombatVerbs::Act_AddToInv},
    {"remfrominv", &CombatVerbs::Act_RemFromInv},
    {"orbishack", &CombatVerbs::Act_OrbisHack},
    {"dmgmod", &CombatVerbs::Act_DmgMod},
    {"trysecweapswap", &CombatVerbs::Act_TrySecWeapSwap},
    {"contact", &CombatVerbs::Act_Contact},
};

// The "hasno" questions have a handler of their own because they are not the plain negation of
// "hasinv": without an equipment component both answer false.
const ScriptQuestionRow Questions[] = {
    {"isequippable", &CombatVerbs::Que_IsEquippable}, {"issalable", &CombatVerbs::Que_IsSalable},
    {"hasinv", &CombatVerbs::Que_HasInventory},       {"hasinventory", &CombatVerbs::Que_HasInventory},
    {"hasnoinv", &CombatVerbs::Que_HasNoInventory},   {"hasnoinventory", &CombatVerbs::Que_HasNoInventory},
    {"needshealing", &CombatVerbs::Que_NeedsHealing}, {"dead", &CombatVerbs::Que_Dead},
    {"stunned", &CombatVerbs::Que_Stunned},           {"hasprimaryweapon", &CombatVerbs::Que_HasPrimaryWeapon},
};

} // namespace

// Acts on self, so the one argument is the rate and not an entity.
void CombatVerbs::Act_SetAttackRate(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NAnimComponent* anim = ResolveHandle<NAnimComponent>(self);
	if (anim == nullptr || !HasArg(tokens, 1))
		return;
	// Any kind of value converts: an integer or a boolean as its number, anything else as 0.
	const float rate = ValueArg(tokens, 1, self, other).GetFloat();
	// One rate goes to the windup, strike and cooldown of the high attack, on the ground and in
	// the air, and to the low attack, so the phases of a high attack keep the same rate. A
	// sequence that is not in this list keeps its own rate.
	const char* const sequences[] = {"AttackHighWindup",     "AttackHigh",     "AttackHighCooldown",    "AttackLow",
	                                 "AIR_AttackHighWindup", "AIR_AttackHigh", "AIR_AttackHighCooldown"};
	for (const char* sequence : sequences)
		anim->SetRate(NHashedString(sequence, false), rate);
}

// Argument 1 names the thrower and argument 2 what it throws or attaches next.
void CombatVerbs::Act_SetNextAttachment(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 2))
		return;
	NEntity* thrower = ResolveEntityArg(tokens, 1, self, other);
	AttachmentInformantComponent* informant = Resolve<AttachmentInformantComponent>(thrower);
	// A component found on the thrower proves that the thrower exists, so its handle is taken
	// below without a separate test.
	if (informant == nullptr)
		return;
	informant->SetNextEntity(tokens.Data[2], thrower->GetHandle(), Normal);
}

// Argument 1 names the entity that gets the target, argument 2 the target, and the optional
// argument 3 the priority.
void CombatVerbs::Act_SetDefTarget(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 2))
		return;
	CombatComponent* combat = NLogicCore::ResolveFromToken<CombatComponent>(tokens.Data[1], self, other);
	NEntity* target = ResolveEntityArg(tokens, 2, self, other);
	if (combat == nullptr || target == nullptr)
		return;
	// Without argument 3 the target goes into the list of priority 0, below every target with a
	// positive priority.
	const float priority = HasArg(tokens, 3) ? tokens.Data[3].GetFloat() : 0.0f;
	// The target is appended, so a later one of equal priority does not displace an earlier one
	// that still resolves. With A at 1 and then B at 1, A stays topmost; C at 2 then goes ahead of
	// both. Running the verb twice stores the target twice.
	combat->SetDefaultTargetEnemy(target->GetHandle(), priority);
}

// Argument 2 is the name of a damage rule and argument 3 whether it is active. The switch reaches
// every rule of that name, and a name that matches no rule changes nothing.
void CombatVerbs::Act_DmgMod(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 3))
		return;
	DamageComponent* damage = NLogicCore::ResolveFromToken<DamageComponent>(tokens.Data[1], self, other);
	if (damage == nullptr)
		return;
	damage->SetRuleActive(HashedArg(tokens, 2), tokens.Data[3].GetBool());
}

void CombatVerbs::Act_Contact(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 2))
		return;
	ContactComponent* contact = NLogicCore::ResolveFromToken<ContactComponent>(tokens.Data[1], self, other);
	if (contact == nullptr)
		return;
	// The words speak of contact damage while the flag speaks of suppressing it, so "enable"
	// clears the flag and "disable" sets it. Any other word leaves it as it was.
	if (ArgIs(tokens, 2, "enable"))
		contact->bSuppressContactDamage = false;
	else if (ArgIs(tokens, 2, "disable"))
		contact->bSuppressContactDamage = true;
}

// Takes no arguments: the loot comes from self's own component, and an entity without one drops
// nothing.
void CombatVerbs::Act_DropLoot(const NUtilVector<NString>&, NHandle self, NHandle)
{
	if (LootComponent* loot = ResolveHandle<LootComponent>(self))
		loot->DropLoot(nullptr, nullptr);
}

// Finds three tagged points, spawns two clones, spreads the boss and the clones over the points at
// random, stores the clones' handles in the boss's data, and runs the hurt function that fits the
// boss's hurt level on all three. The checks for components and points come before the first
// spawn, so a failure there leaves the world unchanged.
void CombatVerbs::Act_OrbisHack(const NUtilVector<NString>&, NHandle self, NHandle other)
{
	NEntity* boss = NLogicCore::GetEntityFromHandle(self);
	NSpawnComponent* spawner = Resolve<NSpawnComponent>(boss);
	NRNGComponent* random = Resolve<NRNGComponent>(boss);
	NSpatialComponent* bossSpatial = Resolve<NSpatialComponent>(boss);
	if (spawner == nullptr || random == nullptr || bossSpatial == nullptr)
		return;

	// The three places, in the entity factory's order; a point deleted for good does not count.
	const NHashedString spawnTag("OrbisSpawnPt", false);
	NSpatialComponent* points[3] = {};
	uint32_t found = 0;
	// The search ends at the third match, so further tagged entities are ignored.
	for (NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities); it.IsValid() && found < 3; it.next())
	{
		NEntity* entity = it.GetKey();
		NTagComponent* tags = Resolve<NTagComponent>(entity);
		if (tags == nullptr || !tags->HasTag(spawnTag))
			continue;
		// Both flags are needed to rule a point out: one that is deleted but not permanently still
		// counts.
		NDeleteComponent* deletion = Resolve<NDeleteComponent>(entity);
		if (deletion != nullptr && deletion->Deleted && deletion->Permanent)
			continue;
		// A point without a position cannot place anything: the boss is not shared out.
		NSpatialComponent* point = Resolve<NSpatialComponent>(entity);
		if (point == nullptr)
			return;
		points[found++] = point;
	}
	if (found < 3)
		return;

	// The result is used as an index into three places, so it must lie between 0 and 2. It is
	// drawn before the clones are spawned, so nothing their events do can change it.
	const int pick = random->GetInt(3, 0, spawner->RNG);
	const NHandle bossHandle = boss->GetHandle();
	// Each handle is taken right after its spawn, before the next step can remove the entity. A
	// spawn that fails leaves a default handle, and the work goes on with the others.
	NEntity* clone1 = spawner->DoAutonomousSpawn();
	const NHandle clone1Handle = clone1 != nullptr ? clone1->GetHandle() : NHandle();
	NEntity* clone2 = spawner->DoAutonomousSpawn();
	const NHandle clone2Handle = clone2 != nullptr ? clone2->GetHandle() : NHandle();
	// The spawns' own events may have removed the boss or the first clone.
	boss = Cast<NEntity>(bossHandle.Get());
	// Looking the entities up through their handles gives null for one that is gone, where the old
	// pointer would dangle. Without the boss there is nobody to place or to store the clones on.
	clone1 = Cast<NEntity>(clone1Handle.Get());
	if (boss == nullptr)
		return;

	// The pick goes to the boss, the two other indices in rising order to clone 1 and clone 2.
	NEntity* placed[3] = {};
	// With pick 1, clone 1 takes index 0, then next equals the pick and is raised to 2 for clone
	// 2. With pick 0 the clones take 1 and 2, with pick 2 they take 0 and 1, so next never indexes
	// past the array. A null clone still uses up its index.
	placed[pick] = boss;
	int next = 0;
	for (NEntity* clone : {clone1, clone2})
	{
		while (next == pick)
			++next;
		placed[next++] = clone;
	}
	for (int i = 0; i < 3; ++i)
	{
		// A missing clone, or one without a spatial component, is skipped and its point stays
		// empty.
		if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(placed[i]))
			PlaceAtRest(*spatial, points[i]->Game_Curr.Position);
	}

	// Without a data component the three stay placed, but no handle is stored and no hurt function
	// runs.
	NDataComponent* data = boss->GetComponent<NDataComponent>();
	if (data == nullptr)
		return;
	const NHashedString clone1Name("Clone1", false);
	const NHashedString clone2Name("Clone2", false);
	// The name is created before its value is set. The handle is stored even when the clone is
	// missing, so a script reading it must expect one that resolves to nothing.
	data->CreateMappedValue(clone1Name);
	(void)data->SetValue(clone1Name, HandleValue(clone1Handle));
	data->CreateMappedValue(clone2Name);
	(void)data->SetValue(clone2Name, HandleValue(clone2Handle));

	GenericData level;
	if (!data->GetValue(NHashedString("HurtLevel", false), level))
		return;
	// Level 1 runs "Hurt" and level 2 "HurtBad"; at any other level no function runs.
	const char* function = level.GetInt() == 1 ? "Hurt" : (level.GetInt() == 2 ? "HurtBad" : nullptr);
	if (function == nullptr)
		return;
	// Each run may remove entities: every party is looked up again through its handle.
	const NString name(function);
	// The two parties of one script call, kept as handles so that an entity removed by an earlier
	// run does not leave a stale pointer behind.
	struct Run
	{
		NHandle Self;
		NHandle Other;
	};
	// The clones run first, each with the boss as its other; the boss runs last, with the other
	// this verb was given.
	const Run runs[] = {{clone1Handle, self}, {clone2Handle, self}, {self, other}};
	for (const Run& run : runs)
	{
		// The lookup is made inside the loop, just before the call, so a party that an earlier run
		// removed is passed over.
		if (NScriptComponent* script = Resolve<NScriptComponent>(run.Self.Get()))
			script->RunFunction(name, run.Self, run.Other);
	}
}

// The item is always the later argument. In "equip self Sword" (three tokens) it is argument 2;
// with four tokens or more it is argument 3, and argument 2 is not read.
void CombatVerbs::Act_Equip(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	EquipmentComponent* equipment = EquipmentArg(tokens, self, other);
	const uint32_t itemArg = tokens.Count < 4 ? 2 : 3;
	if (equipment == nullptr || !HasArg(tokens, itemArg))
		return;
	equipment->Equip(ValueTextArg(tokens, itemArg, self, other));
}

// Unlike equip, the item is argument 2 however many tokens follow.
void CombatVerbs::Act_Unequip(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	EquipmentComponent* equipment = EquipmentArg(tokens, self, other);
	if (equipment == nullptr || !HasArg(tokens, 2))
		return;
	equipment->Unequip(ValueTextArg(tokens, 2, self, other));
}

// Works on the player whoever runs the script, so there is no entity argument: the item is
// argument 1 and the count argument 2. "addtoinv Potion 3" makes three calls, one for each unit.
void CombatVerbs::Act_AddToInv(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	EquipmentComponent* equipment = Resolve<EquipmentComponent>(GetPlayer());
	if (equipment == nullptr || !HasArg(tokens, 1))
		return;
	const NString item = tokens.Data[1];
	for (int32_t i = UnitsArg(tokens); i > 0; --i)
		equipment->AddToInventory(item);
}

// The counterpart of Act_AddToInv, also on the player. The count is not compared with what is
// held; each call is left to RemoveFromInventory.
void CombatVerbs::Act_RemFromInv(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	EquipmentComponent* equipment = Resolve<EquipmentComponent>(GetPlayer());
	if (equipment == nullptr || !HasArg(tokens, 1))
		return;
	const NString item = tokens.Data[1];
	for (int32_t i = UnitsArg(tokens); i > 0; --i)
		equipment->RemoveFromInventory(item);
}

// Run by the vendor (self) for the buyer (other), with the item as argument 1 and the price as
// argument 2.
void CombatVerbs::Act_Buy(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 2))
		return;
	const NString item = tokens.Data[1];
	// Three independent steps; the buyer's coins are never compared with the price.
	EquipmentComponent* equipment = ResolveHandle<EquipmentComponent>(other);
	// A consumable does not enter the inventory here, yet it is still paid for and still taken
	// from the vendor's stock below.
	if (equipment != nullptr && !VendorComponent::IsConsumable(item))
		equipment->AddToInventory(item);
	NDataComponent* data = ResolveHandle<NDataComponent>(other);
	if (data != nullptr)
		(void)data->DecValue(NHashedString("Coins", false), IntValue(tokens.Data[2].GetInt()));
	if (VendorComponent* vendor = ResolveHandle<VendorComponent>(self))
		vendor->TryDecrement(item);
	// The purchase in the log, with the buyer's coins after it (-1 without them).
	GenericData left;
	// The data test comes first, so the coins are read only when the buyer has a data component.
	const bool counted = data != nullptr && data->GetValue(NHashedString("Coins", false), left);
	NLogf("Bought %s for %d coins, %d left", item.getString(), tokens.Data[2].GetInt(), counted ? left.GetInt() : -1);
}

// The seller is other; self is not used. Inventory and data are both required before anything
// changes, so items are not removed from a seller that has nowhere to put the coins.
void CombatVerbs::Act_Sell(const NUtilVector<NString>& tokens, NHandle, NHandle other)
{
	NDataComponent* data = ResolveHandle<NDataComponent>(other);
	EquipmentComponent* equipment = ResolveHandle<EquipmentComponent>(other);
	if (data == nullptr || equipment == nullptr || !HasArg(tokens, 2))
		return;
	const NString item = tokens.Data[1];
	// Counted once, before the loop starts to remove units. "all" with nothing held sells nothing.
	// With 3 held, a count of 5 becomes 3, 2 stays 2, and 0 becomes 1.
	const int32_t held = equipment->InventoryCount(item);
	int32_t units = 1;
	if (ArgIs(tokens, 3, "all"))
		units = held;
	else if (HasArg(tokens, 3))
	{
		units = tokens.Data[3].GetInt();
		units = units < 1 ? 1 : (units > held ? held : units);
	}
	// This is the price of one unit, added once per unit: three units at 10 bring 30 coins.
	const GenericData price = IntValue(tokens.Data[2].GetInt());
	// A line without a number pays once even with nothing held.
	for (int32_t i = 0; i < units; ++i)
	{
		equipment->RemoveFromInventory(item);
		(void)data->IncValue(NHashedString("Coins", false), price);
	}
}

// Self is the pickup being taken and argument 1 names the picker. The same weapon as the one worn
// gives ammunition; a different one makes the worn weapon drop as a new pickup. Nothing here
// equips the picked weapon or takes off the worn one.
void CombatVerbs::Act_TrySecWeapSwap(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	EquipmentComponent* equipment = EquipmentArg(tokens, self, other);
	if (equipment == nullptr || !HasArg(tokens, 2))
		return;
	const NString picked = ValueTextArg(tokens, 2, self, other);
	const EquipmentLocation& secondary = equipment->GetEquipmentList(NHashedString("Secondary", false));
	// With no secondary weapon worn there is nothing to drop and no ammunition is given.
	if (secondary.Items.Count == 0)
		return;
	NEntity* picker = equipment->Owner;
	const NString worn = secondary.Items.Data[0];
	// On these strings ^ is a comparison, not a bit operation: true means that both name the same
	// weapon.
	if (worn ^ picked)
	{
		// The same weapon again: more ammunition, for a picker that keeps a count.
		if (NDataComponent* data = Resolve<NDataComponent>(picker))
			(void)data->IncValue(NHashedString("Ammo", false), IntValue(2));
		return;
	}

	// Both are needed to build and place the pickup, so they are checked first and a failure
	// leaves no stray entity.
	GameHost* game = GameHost::Installed();
	NSpatialComponent* pickerSpatial = Resolve<NSpatialComponent>(picker);
	if (game == nullptr || pickerSpatial == nullptr)
		return;
	// The file name is made from the worn weapon: "Axe" gives "Pickup (Axe).ndd", which the game
	// then resolves to its source.
	const NString definition = game->ResolveSource(NString("Pickup (") + worn + ").ndd");
	NEntity* dropped = NEntityFactory::BuildEntity<NEntity>(NHashedString(definition.getString(), false), NHandle(),
	                                                        NGUIDComponent::NoGUID);
	if (dropped == nullptr)
		return;
	game->AddDynamicEntity(dropped);

	if (NSpatialComponent* spatial = dropped->GetComponent<NSpatialComponent>())
	{
		// Only x and y come from the picker; z stays as the pickup was built.
		spatial->Game_Curr.Position.x = pickerSpatial->Game_Curr.Position.x;
		spatial->Game_Curr.Position.y = pickerSpatial->Game_Curr.Position.y;
		// A pickup without a direction keeps the velocity it was built with.
		if (SubWeapDirComponent* direction = dropped->GetComponent<SubWeapDirComponent>())
		{
			SubWeapDirComponent* taken = ResolveHandle<SubWeapDirComponent>(self);
			NFacingComponent* facing = Resolve<NFacingComponent>(picker);
			if (taken != nullptr && facing != nullptr)
			{
				// The count travels from the pickup taken to the one dropped. Taking one with
				// count 1 drops one with count 2, thrown at two thirds of full speed. Facing left
				// then gives direction 2, which DropThrow turns into a throw to positive x; a
				// facing that is neither left nor right keeps the built direction.
				direction->PickupCount = taken->PickupCount + 1;
				// Thrown behind the picker.
				if (facing->Facing == NFacingComponent::Facing_Left)
					direction->MyDir = 2;
				else if (facing->Facing == NFacingComponent::Facing_Right)
					direction->MyDir = 1;
			}
			// Outside the test above on purpose of the flow: without the taken pickup's direction
			// or the picker's facing, the throw uses the direction and count the dropped pickup
			// was built with.
			spatial->Game_Curr.Velocity = DropThrow(direction->MyDir, direction->PickupCount);
		}
		spatial->Init();
	}
	if (NScriptComponent* script = dropped->GetComponent<NScriptComponent>())
	{
		NEntity* selfEntity = NLogicCore::GetEntityFromHandle(self);
		// The dropped pickup runs its own function with the taken pickup as other, or an empty
		// handle when that one no longer exists.
		script->RunFunction(NString("ActivateDroppedTimers"), dropped->GetHandle(),
		                    selfEntity != nullptr ? selfEntity->GetHandle() : NHandle());
	}
}

// Judged by the item's name alone; no entity is looked at.
bool CombatVerbs::Que_IsEquippable(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	return HasArg(tokens, 1) && VendorComponent::IsEquippable(tokens.Data[1]);
}

bool CombatVerbs::Que_IsSalable(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	return HasArg(tokens, 1) && VendorComponent::IsSalable(tokens.Data[1]);
}

// Argument 1 names the entity and argument 2 the item; anything missing answers false.
bool CombatVerbs::Que_HasInventory(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	EquipmentComponent* equipment = FromEntityArg<EquipmentComponent>(tokens, self, other);
	return equipment != nullptr && HasArg(tokens, 2) && equipment->HasItem(tokens.Data[2]);
}

// Only an entity that has an equipment component can answer true, so a false here does not prove
// that the item is held.
bool CombatVerbs::Que_HasNoInventory(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	EquipmentComponent* equipment = FromEntityArg<EquipmentComponent>(tokens, self, other);
	return equipment != nullptr && HasArg(tokens, 2) && !equipment->HasItem(tokens.Data[2]);
}

// Asks about the player whatever the arguments say. Full health answers false, and so does a
// missing game, player or health component.
bool CombatVerbs::Que_NeedsHealing(const NUtilVector<NString>&, NHandle, NHandle)
{
	GameHost* game = GameHost::Installed();
	NHealthComponent* health = game != nullptr ? Resolve<NHealthComponent>(game->GetPlayer()) : nullptr;
	return health != nullptr && health->MaxHealth > health->Health;
}

// The shield counts as life: health 0 with shield 5 is not dead. An entity without a health
// component is not dead either, so false does not prove that it lives.
bool CombatVerbs::Que_Dead(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NHealthComponent* health = FromEntityArg<NHealthComponent>(tokens, self, other);
	return health != nullptr && health->Health + health->Shield <= 0.0f;
}

bool CombatVerbs::Que_Stunned(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NHealthComponent* health = FromEntityArg<NHealthComponent>(tokens, self, other);
	return health != nullptr && health->RemStunTime > 0.0f;
}

// Any item in the "Primary" list is enough; which one it is does not matter.
bool CombatVerbs::Que_HasPrimaryWeapon(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	EquipmentComponent* equipment = FromEntityArg<EquipmentComponent>(tokens, self, other);
	return equipment != nullptr && equipment->GetEquipmentList(NHashedString("Primary", false)).Items.Count > 0;
}

// The rows are put together on the first call and the same object is returned from then on, so
// callers may keep the reference.
const AreaRows& CombatRows()
{
	static const AreaRows rows{{}, Components, Verbs, Questions};
	return rows;
}
