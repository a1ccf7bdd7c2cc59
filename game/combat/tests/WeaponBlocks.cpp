/*
 * Builds one throwaway entity, hands each of its nine combat components the blocks meant for it,
 * and then drives them through loading, saving, stepping and queries. The phases run in a fixed
 * order: all blocks are applied before any PostLoad, all PostLoads run before any save, and the
 * fixed step comes last. Results are discarded, because callers only care that the run gets
 * through whatever the blocks hold.
 */
#include "WeaponBlocks.h"

#include <memory>

#include "combat/AttachmentInformantComponent.h"
#include "combat/BoomerangComponent.h"
#include "combat/BulletComponent.h"
#include "combat/CombatComponent.h"
#include "combat/ContactComponent.h"
#include "combat/DamageComponent.h"
#include "combat/EquipmentComponent.h"
#include "combat/SalableComponent.h"
#include "combat/SubWeapDirComponent.h"
#include "components/DamageInstance.h"
#include "components/NAnimComponent.h"
#include "components/NFacingComponent.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "physics/NCollisionComponent.h"
#include "physics/NSpatialComponent.h"

namespace weapontest
{

namespace
{
NDefFileNode Child(const char* name)
{
	NDefFileNode node;
	node.Name = NHashedString(name, false);
	return node;
}

// A 16 x 8 box primitive, the default.
NDefFileNode BoxCollision()
{
	NDefFileNode extents = Child("Extents");
	NDefFileNode vector = Child("Vector");
	// Extents are half sizes: X 8 and Y 4 reach 8 and 4 units to either side of the centre, which
	// gives the 16 x 8 box.
	vector.SetKeyValue(NHashedString("X", false), "8");
	vector.SetKeyValue(NHashedString("Y", false), "4");
	extents.AddChild(vector);
	NDefFileNode primitive = Child("Primitive");
	primitive.SetKeyValue(NHashedString("Name", false), "Blade");
	primitive.SetKeyValue(NHashedString("Type", false), "Box");
	primitive.SetKeyValue(NHashedString("Default", false), "true");
	primitive.AddChild(extents);
	NDefFileNode collision = Child("Collision");
	collision.AddChild(primitive);
	return collision;
}

// Applies every child of root named tag to component.
void ApplyBlocks(const NDefFileNode& root, const char* tag, NSerialComponent& component)
{
	const NUtilVector<NString> strings;
	// The loop visits only the children with this tag, so a root without one leaves the component
	// as it was built. The final true marks the block as saved data, while the fixture's own
	// collision block is applied with false.
	for (NDefFileNodeIterator it = root.IterBegin(NHashedString(tag, false)); it; it.Advance())
		component.ApplyDefinitionData(it.Get(), strings, true);
}
} // namespace

void ApplySaveAndStep(const NDefFileNode& root)
{
	// The entity is held by a unique_ptr, so it is deleted on every way out of the function.
	std::unique_ptr<NEntity> entity(new NEntity(EEnforcement_None));
	const NUtilVector<NString> none;
	entity->AddComponent<NSpatialComponent>();
	entity->AddComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Right;
	entity->AddComponent<NCollisionComponent>()->ApplyDefinitionData(BoxCollision(), none, false);
	entity->AddComponent<NAnimComponent>();
	entity->AddComponent<NHealthComponent>();

	CombatComponent* combat = entity->AddComponent<CombatComponent>();
	DamageComponent* damage = entity->AddComponent<DamageComponent>();
	ContactComponent* contact = entity->AddComponent<ContactComponent>();
	AttachmentInformantComponent* informant = entity->AddComponent<AttachmentInformantComponent>();
	BulletComponent* bullet = entity->AddComponent<BulletComponent>();
	BoomerangComponent* boomerang = entity->AddComponent<BoomerangComponent>();
	EquipmentComponent* equipment = entity->AddComponent<EquipmentComponent>();
	SalableComponent* salable = entity->AddComponent<SalableComponent>();
	SubWeapDirComponent* direction = entity->AddComponent<SubWeapDirComponent>();
	ApplyBlocks(root, "Combat", *combat);
	ApplyBlocks(root, "Damage", *damage);
	ApplyBlocks(root, "Contact", *contact);
	// Two tags feed the same component: a "Throw" block is applied first and an
	// "AttachmentInformant" block lands on top of it.
	ApplyBlocks(root, "Throw", *informant);
	ApplyBlocks(root, "AttachmentInformant", *informant);
	ApplyBlocks(root, "Bullet", *bullet);
	ApplyBlocks(root, "Boomerang", *boomerang);
	ApplyBlocks(root, "Equipment", *equipment);
	ApplyBlocks(root, "Salable", *salable);
	ApplyBlocks(root, "SubWeapDir", *direction);

	NSerialComponent* serial[] = {combat, damage, contact, informant, bullet, boomerang, equipment, salable, direction};
	const NHandle handle = entity->GetHandle();
	for (NSerialComponent* component : serial)
		component->PostLoad(handle, true);
	// A second loop, so that no component is saved until every one has been through PostLoad. Each
	// gets an empty node and string list, which keeps one component's output out of the next
	// one's.
	for (NSerialComponent* component : serial)
	{
		NDefFileNode saved;
		NUtilVector<NString> strings;
		component->CollateSerialData(saved, strings);
	}

	const float dt = 1.0f / 64.0f;
	// Set after the blocks are applied, so a loaded value cannot switch the weapon test off for
	// the step below.
	combat->bIsWeapon = true;
	combat->Tick_CalcUpdate(dt, ETickGroup_GameFixed);
	combat->Tick_CommitUpdate(dt, ETickGroup_GameFixed);
	bullet->Tick_CalcUpdate(dt, ETickGroup_GameFixed);
	boomerang->Tick_CalcUpdate(dt, ETickGroup_GameFixed);
	(void)combat->GetTargetEnemy();
	for (const EDamageRole role : {EDamageRole_Instigator, EDamageRole_Causer, EDamageRole_Target})
	{
		// A new instance for each role, so what one role's rules change does not reach the next
		// role.
		DamageInstance hit;
		hit.Damage = 1.0f;
		damage->ApplyRules(hit, role);
	}
	NEntity* thrower = entity.get();
	(void)AttachmentInformantComponent::GetAttachmentEntity(thrower, gNullStr);
	(void)AttachmentInformantComponent::GetAttachmentVelocity(thrower, gNullStr, thrower);
	(void)AttachmentInformantComponent::GetAttachmentAngle(thrower, NHandle(), thrower);
	(void)AttachmentInformantComponent::GetAttachmentLeading(thrower, NHandle(), thrower);
	NHashedString resource;
	int amount = 0;
	AttachmentInformantComponent::GetAttachmentResource(thrower, gNullStr, resource, amount);
	// What the loaded equipment holds is asked and moved like the player's.
	const NString primary("Primary");
	const EquipmentLocation& worn = equipment->GetEquipmentList(NHashedString("Primary", false));
	if (worn.Items.Count > 0)
	{
		// Copied, because worn refers to the component's own list and Unequip may change that list
		// before Equip needs the name. The count check above covers blocks that leave "Primary"
		// empty.
		const NString first = worn.Items.Data[0];
		equipment->Unequip(first);
		equipment->Equip(first);
	}
	(void)equipment->InventoryCount(primary);
	(void)equipment->HasItem(primary);
}

} // namespace weapontest
