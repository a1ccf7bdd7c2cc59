/*
 * Runs the weapon hit test and keeps track of whom an entity fights. On each fixed step a weapon's
 * Tick_CommitUpdate works out its wielder's motion and passes it to DoWeaponTest, which queries
 * the collision space, damages the health components it reaches and answers with a bounce or
 * recoil on the wielder. HitPrimitives carries contacts from step to step, so one lasting contact
 * strikes once. Targets sit in TargetEnemy and, grouped by priority, in DefaultTargets, which
 * Tick_CalcUpdate prunes. Weapon and wielder can each have this component, and the weapon's then
 * reads and sets the wielder's.
 */
#include "combat/CombatComponent.h"

#include <cstdio>

#include "combat/TitleComponent.h"
#include "components/DamageInstance.h"
#include "components/NAnimComponent.h"
#include "components/NFacingComponent.h"
#include "components/NHandlerComponent.h"
#include "components/NHealthComponent.h"
#include "components/NNameComponent.h"
#include "core/NEntity.h"
#include "core/NLog.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "combat/TitleComponent.h"
#include "base/GameHost.h"
#include "world/TavrinPhysMats.h"
#include "world/TavrinWorld.h"

const NComponentTableRow CombatComponent::CreationRow{&NComponentTableRow::Handle<CombatComponent>, {"Combat"}};

namespace
{
// Held inside a function so that it exists when the first constructor asks for it, whatever order
// the program's static objects are built in.
const NHashedString& UnknownDamageType()
{
	static const NHashedString type("DAMAGE_TYPE_UNKNOWN", false);
	return type;
}

// Tile surfaces a weapon strikes; ladders, water, ledges and the other markers are only touched.
bool IsStrikableSurface(const NHashedString& surface)
{
	return surface == PM_XTT_Solid || surface == PM_XTT_Deadly || surface == PM_XTT_Ice || surface == PM_XTT_NoClimb ||
	       surface == PM_XTT_Soft || surface == PM_XTT_Hard || surface == PM_XTT_Crumbling;
}

// Compares addresses and never follows them, so the entries need not be alive.
bool Contains(const NUtilVector<NCollisionInterface*>& list, NCollisionInterface* primitive)
{
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		if (list.Data[i] == primitive)
			return true;
	}
	return false;
}

// The direction of a hit without a facing: towards the side of the weapon the target stands on.
NVec3 DirectionTowards(const NSpatialComponent& weapon, NEntity* target)
{
	const NSpatialComponent* other = Resolve<NSpatialComponent>(target);
	if (other == nullptr)
		return NVec3();
	// Equal x counts as the left side: a weapon at x 10 sends a target at 12 towards +x, and one
	// at 10 or 8 towards -x.
	return other->Game_Curr.Position.x > weapon.Game_Curr.Position.x ? NVec3(1.0f, 0.0f, 0.0f)
	                                                                 : NVec3(-1.0f, 0.0f, 0.0f);
}
} // namespace

CombatComponent::CombatComponent(EEnforcement) : NSerialComponent(EEnforcement_None), Type(UnknownDamageType())
{
	SetPriority(-50);
	// Both lists are emptied and refilled by every weapon test; keeping their storage spares
	// repeated allocations.
	TouchedPrimitives.setNoShrink(true);
	ReleasedPrimitives.setNoShrink(true);
}

void CombatComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                          bool bFromSave)
{
	static const NHashedString RoleKey("Role", false);
	static const NHashedString DamageKey("Damage", false);
	static const NHashedString KnockbackKey("Knockback", false);
	static const NHashedString FalloffKey("Falloff", false);
	static const NHashedString TypeKey("Type", false);
	static const NHashedString TargetEnemyKey("TargetEnemy", false);
	static const NHashedString DefTargetsBlock("DefTargets", false);
	static const NHashedString DefTargetBlock("DefTarget", false);
	static const NHashedString TargetGUIDKey("TargetGUID", false);
	static const NHashedString PriorityKey("Priority", false);
	static const NHashedString WeaponRole("weapon", false);

	NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);
	NHashedString role;
	// The role can only switch bIsWeapon on. Applying another definition without the key, or with
	// a different role, leaves a weapon a weapon.
	if (node.ReadKey(RoleKey, role) && role == WeaponRole)
		bIsWeapon = true;
	(void)node.ReadKey(DamageKey, Damage);
	(void)node.ReadKey(KnockbackKey, Knockback);
	(void)node.ReadKey(FalloffKey, Falloff);
	(void)node.ReadKey(TypeKey, Type);
	(void)DoEZLoad(node, TargetEnemyKey, TargetEnemy);

	// Entries of every list block are added to those already held. An entry needs both keys, and
	// SetDefaultTargetEnemy drops a handle that does not resolve at this moment, so a target has
	// to exist before this runs to be kept.
	for (NDefFileNodeIterator lists = node.IterBegin(DefTargetsBlock); lists; lists.Advance())
	{
		for (NDefFileNodeIterator it = lists.Get().IterBegin(DefTargetBlock); it; it.Advance())
		{
			const NDefFileNode& entry = it.Get();
			if (!entry.HasKey(TargetGUIDKey) || !entry.HasKey(PriorityKey))
				continue;
			SetDefaultTargetEnemy(StringToHandle(entry.GetKeyValue(TargetGUIDKey)),
			                      entry.GetKeyValue(PriorityKey).GetFloat());
		}
	}
}

NHashedString CombatComponent::GetSerialDataTag()
{
	static const NHashedString tag("Combat", false);
	return tag;
}

// Saves targets only. Damage, Knockback, Falloff, Type and the role are not written, so after a
// load they have to come from the definition. Default targets are flattened to one entry each: two
// live targets under priority 5 give two entries, both with "5.000000".
void CombatComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	static const NHashedString TargetEnemyKey("TargetEnemy", false);
	static const NHashedString DefTargetsBlock("DefTargets", false);
	static const NHashedString DefTargetBlock("DefTarget", false);
	static const NHashedString TargetGUIDKey("TargetGUID", false);
	static const NHashedString PriorityKey("Priority", false);

	DoEZSave(block, TargetEnemyKey, TargetEnemy);
	for (NUtilMapIter<NUtilVector<NHandle>, float> it(DefaultTargets); it.IsValid(); it.next())
	{
		const NUtilVector<NHandle>& list = it.GetValue();
		for (uint32_t i = 0; i < list.Count; ++i)
		{
			if (list.Data[i].Get() == nullptr)
				continue;
			NDefFileNode entry;
			entry.Name = DefTargetBlock;
			// Room for any finite float in this format: a sign, 39 digits, the point, six decimals
			// and the terminator make 48 characters.
			char priority[64];
			std::snprintf(priority, sizeof(priority), "%f", static_cast<double>(it.GetKey()));
			entry.SetKeyValue(PriorityKey, priority);
			entry.SetKeyValue(TargetGUIDKey, HandleToString(list.Data[i]));
			// Asked for only when there is a live target to write, inside the loop for that
			// reason.
			block.GetChildForOutput(DefTargetsBlock).AddChild(entry);
		}
	}
}

void CombatComponent::Tick_CalcUpdate(float, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0)
		return;
	// Removing entries while walking the map would disturb the walk: the emptied priorities are
	// collected first. A handful of priorities at most, so the scratch list stays small.
	static NUtilVector<float> emptied;
	emptied.setNoShrink(true);
	emptied.clear();
	for (NUtilMapIter<NUtilVector<NHandle>, float> it(DefaultTargets); it.IsValid(); it.next())
	{
		NUtilVector<NHandle>& list = it.GetValue();
		for (uint32_t i = 0; i < list.Count;)
		{
			// The index stays where it is after an erase, because another entry may now be in that
			// place.
			if (list.Data[i].Get() == nullptr)
				list.erase(i, 1);
			else
				++i;
		}
		if (list.Count == 0)
			emptied.push(it.GetKey());
	}
	for (uint32_t i = 0; i < emptied.Count; ++i)
		DefaultTargets.remove(emptied.Data[i]);
}

void CombatComponent::Tick_CommitUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) == 0 || !bIsWeapon)
		return;
	// Stays zero without a wielder that has a spatial component; the weapon is then tested only
	// where it stands.
	NVec3 displacement;
	NAttachmentComponent* attachment = Resolve<NAttachmentComponent>(Owner);
	NEntity* wielder = attachment != nullptr ? attachment->GetParent() : nullptr;
	if (const NSpatialComponent* spatial = Resolve<NSpatialComponent>(wielder))
	{
		const NVec3& v = spatial->Game_Curr.Velocity;
		const NVec3& a = spatial->Game_Curr.Acceleration;
		// The distance covered in dt under constant acceleration: a velocity of 60, an
		// acceleration of 600 and a dt of 0.1 give 6 + 3 = 9 units. It is the wielder's motion;
		// the weapon's own velocity plays no part.
		displacement =
		    NVec3(v.x * dt + 0.5f * a.x * dt * dt, v.y * dt + 0.5f * a.y * dt * dt, v.z * dt + 0.5f * a.z * dt * dt);
	}
	DoWeaponTest(dt, displacement);
}

// The explicit target wins while it resolves. Once it is gone the default targets take over, with
// no need to clear TargetEnemy.
NHandle CombatComponent::GetTargetEnemy()
{
	if (TargetEnemy.Get() != nullptr)
		return TargetEnemy;
	return GetTopmostDefaultTargetEnemy();
}

void CombatComponent::SetTargetEnemy(NHandle target)
{
	TargetEnemy = target;
}

// Targets of equal priority share one list in the order they were added, and
// GetTopmostDefaultTargetEnemy looks only at its first entry. Duplicates are not filtered: a
// target given twice is held twice.
void CombatComponent::SetDefaultTargetEnemy(NHandle target, float priority)
{
	if (target.Get() == nullptr)
		return;
	DefaultTargets[priority].push(target);
}

// Walks from the highest priority down, taking the first entry of each list until one resolves.
// With live targets under priorities 1 and 5, the first one under 5 is returned. The result may
// resolve to nothing, so callers must check it.
NHandle CombatComponent::GetTopmostDefaultTargetEnemy()
{
	using Tree = NUtilMap<NUtilVector<NHandle>, float>::Tree;
	NHandle found;
	for (auto* node = Tree::IsNode(DefaultTargets.Root) ? Tree::Rightmost(DefaultTargets.Root) : nullptr;
	     Tree::IsNode(node); node = node->prev())
	{
		if (found.Get() != nullptr)
			break;
		if (node->Value.Count > 0)
			found = node->Value.Data[0];
	}
	return found;
}

// Attack state is not stored here but read from the owner's animation, so it ends when the
// sequence does. Without an animation component the answer is false.
bool CombatComponent::PlaysAny(const NHashedString* names, uint32_t count)
{
	NAnimComponent* anim = Resolve<NAnimComponent>(Owner);
	if (anim == nullptr)
		return false;
	for (uint32_t i = 0; i < count; ++i)
	{
		if (anim->IsPlayingSequence(names[i], false))
			return true;
	}
	return false;
}

// Windups already count as attacking; cooldowns do not and belong to IsCoolingDown. The names must
// match the sequence names of the animations, or an attack goes unnoticed.
bool CombatComponent::IsAttacking()
{
	static const NHashedString names[] = {NHashedString("AttackHighWindup", false),
	                                      NHashedString("AttackHigh", false),
	                                      NHashedString("AIR_AttackHighWindup", false),
	                                      NHashedString("AIR_AttackHigh", false),
	                                      NHashedString("AttackLow", false),
	                                      NHashedString("DownThrust", false),
	                                      NHashedString("UpThrust", false),
	                                      NHashedString("StabUp", false)};
	return PlaysAny(names, sizeof(names) / sizeof(names[0]));
}

bool CombatComponent::IsCoolingDown()
{
	static const NHashedString names[] = {NHashedString("AttackHighCooldown", false),
	                                      NHashedString("AIR_AttackHighCooldown", false)};
	return PlaysAny(names, sizeof(names) / sizeof(names[0]));
}

bool CombatComponent::IsStabUp()
{
	static const NHashedString name("StabUp", false);
	return PlaysAny(&name, 1);
}

bool CombatComponent::IsUpThrust()
{
	static const NHashedString name("UpThrust", false);
	return PlaysAny(&name, 1);
}

bool CombatComponent::IsDownThrust()
{
	static const NHashedString name("DownThrust", false);
	return PlaysAny(&name, 1);
}

// DoWeaponTest asks this of the wielder's component, not the weapon's. A true answer rules out
// recoil and allows a bounce instead.
bool CombatComponent::IsVerticalAttack()
{
	return IsDownThrust() || IsUpThrust() || IsStabUp();
}

// Climbs from an object to the one that answers for it. A handler component is followed first; an
// attachment parent counts only for an object without one. A sword attached to a knight gives the
// knight, if nothing holds the knight in turn. Where A leads to B and B back to A, a walk from A
// ends at B.
NHandle CombatComponent::ResolveInstigator(const NHandle& who)
{
	// A definition or a save can make handlers or parents point round in a circle, so the chain is
	// walked with a record of the objects passed instead of recursively. Chains are a few links long.
	static NUtilVector<NRTTIBase*> passed;
	passed.setNoShrink(true);
	passed.clear();
	NHandle current = who;
	passed.push(current.Get());
	for (;;)
	{
		NRTTIBase* object = current.Get();
		NHandle next = current;
		if (const NHandlerComponent* handler = Resolve<NHandlerComponent>(object))
			next = handler->GetHandler();
		else if (NAttachmentComponent* attachment = Resolve<NAttachmentComponent>(object))
		{
			if (NEntity* parent = attachment->GetParent())
				next = ::GetHandle(parent);
		}
		NRTTIBase* nextObject = next.Get();
		// No link leads further, so this is the end of the chain.
		if (nextObject == object)
			return next;
		for (uint32_t i = 0; i < passed.Count; ++i)
		{
			if (passed.Data[i] == nextObject)
				return current;
		}
		passed.push(nextObject);
		current = next;
	}
}

// DoWeaponTest gets here only with a collision component, so the fallback of 1 does not arise
// there.
uint32_t CombatComponent::GetCollisionFilter()
{
	const NCollisionComponent* collision = Resolve<NCollisionComponent>(Owner);
	return collision != nullptr ? collision->SweepFilter : 1u;
}

// Works in stages: gather contacts, strike the new ones, answer the wielder, break tiles, release
// contacts that ended. The touch callbacks run for every usable result, while damage is limited to
// primitives not yet in HitPrimitives.
void CombatComponent::DoWeaponTest(float, const NVec3& displacement)
{
	static const NHashedString CausedDamageEvent("OnCausedDamage", false);
	TouchedPrimitives.clear();
	NSpatialComponent* S = Resolve<NSpatialComponent>(Owner);
	NFacingComponent* F = Resolve<NFacingComponent>(Owner);
	NCollisionComponent* C = Resolve<NCollisionComponent>(Owner);
	NAttachmentComponent* A = Resolve<NAttachmentComponent>(Owner);
	// A weapon whose collision has no active primitive has no hitbox: it strikes nothing, and the
	// contacts it held are released below.
	NCollisionInterface* P = C != nullptr ? C->GetActivePrimitive() : nullptr;
	if (S != nullptr && P != nullptr)
	{
		// Shared by every weapon: emptied each call and never shrunk, so a steady step allocates nothing.
		static NUtilVector<NCollisionResult> scratch;
		static NUtilVector<NCollisionResult> results;
		scratch.setNoShrink(true);
		results.setNoShrink(true);
		scratch.clear();
		results.clear();
		const uint32_t flags = 0;
		const uint32_t mask = GetCollisionFilter();
		NCollisionSpace* space = NCollisionSpace::GetInstance();
		const NVec3 from = S->Game_Curr.Position;

		{
			// Nothing runs between the queries but the sweep's own callbacks, which may not move
			// primitives: the three share the kept boxes. Boxes whose primitives are unchanged since the
			// last weapon test are kept from it, and the queries visit only the primitives near the hitbox.
			NCollisionSpace::KeptBoxScope keptBoxes(*space);
			(void)space->Intersects(scratch, P, from, flags, mask);
			// Results are joined in the order start, end, sweep. A primitive found by several
			// queries is struck by its first strikable result, so this order decides which
			// Fraction counts.
			results.append(scratch);
			scratch.clear();
			// Motion in z alone does not count; the queries at the end position and along the path
			// are then skipped.
			if (displacement.x * displacement.x + displacement.y * displacement.y > 0.0f)
			{
				const NVec3 to(from.x + displacement.x, from.y + displacement.y, from.z + displacement.z);
				(void)space->Intersects(scratch, P, to, flags, mask);
				results.append(scratch);
				// Emptied before the sweep so that the entry dropped after it can only be one of
				// the sweep's own, never a contact from the end position.
				scratch.clear();
				(void)space->Sweep(scratch, P, from, to, flags, mask);
				// The sweep's last entry marks where it ended, not a contact.
				if (scratch.Count > 0)
					scratch.erase(scratch.Count - 1, 1);
				results.append(scratch);
				scratch.clear();
			}
		}

		const NHandle self = GetHandle();
		// Below any struck contact's value as tested later: a Fraction of 0 is a strike, -1 means
		// none was made.
		float bestFraction = -1.0f;
		bool lastLanded = false;
		bool lastBounce = false;
		for (uint32_t r = 0; r < results.Count; ++r)
		{
			const NCollisionResult& result = results.Data[r];
			NCollisionInterface* O = Cast<NCollisionInterface>(result.HitPrimitive.Get());
			// Callbacks and damage events of earlier results can destroy a primitive, so each
			// handle is resolved only when its turn comes.
			if (O == nullptr)
				continue;
			(void)P->IHitOther(P, O, result);
			(void)O->OtherHitMe(O, P, result);
			// Only primitives with the tile bit are judged by surface; all others can be struck.
			const bool bStrikable =
			    (O->GetCollisionFilterType() & 2u) == 0 || IsStrikableSurface(result.Feature.Surface);
			// Recorded before the strike test, so that a primitive struck in an earlier step
			// counts as still touched and is not released. Duplicates do no harm, as the list is
			// only searched.
			TouchedPrimitives.push(O);
			if (!bStrikable || HitPrimitives.contains(O))
				continue;
			// Contacts are held per primitive, not per entity: two primitives that lead to the
			// same health each deal a hit. It is entered before the health lookup, so a wall is
			// held as well.
			HitPrimitives.insert(O);
			if (result.Fraction > bestFraction)
				bestFraction = result.Fraction;

			NHealthComponent* own = Resolve<NHealthComponent>(O);
			bool bPassedOn = false;
			NHealthComponent* health = own != nullptr ? own->ResolveHealth(&bPassedOn) : nullptr;
			// A struck primitive without health, such as a wall, still counts in bestFraction and
			// can cause recoil below.
			if (health == nullptr)
				continue;
			NEntity* target = Resolve<NEntity>(health);
			DamageInstance hit;
			hit.Instigator = ResolveInstigator(self);
			hit.Causer = self;
			hit.Target = ::GetHandle(target);
			hit.Damage = Damage;
			hit.Type = Type;
			hit.Knockback = Knockback;
			hit.Falloff = Falloff;
			hit.Direction = F != nullptr ? F->GetFacingVector() : DirectionTowards(*S, target);
			hit.bIsKill = false;
			// Set when the struck primitive's own health component passed the hit on to another
			// one.
			hit.bViaWeakPoint = bPassedOn;
			hit.bApplied = false;
			hit.CanBounce = true;
			hit.CanDamage = true;
			// The hit's events may destroy the target: after Damage it is reached through handles only.
			const NHandle healthHandle = ::GetHandle(health);
			// The name is taken before the damage, because the target may be gone when the log
			// line is written.
			const NNameComponent* struck = Resolve<NNameComponent>(target);
			const char* struckName = struck != nullptr ? struck->MyName.getString() : nullptr;
			const NString named(struckName != nullptr ? struckName : "?");
			health->Damage(hit);
			// Damage answers through hit. Each damaged target overwrites these two, so with
			// several in one step the last one decides between bounce and recoil.
			lastLanded = hit.bApplied;
			lastBounce = hit.CanBounce;
			if (hit.bApplied)
			{
				if (const NHealthComponent* left = Cast<NHealthComponent>(healthHandle.Get()))
					NLogf("Hit: %s, %.1f health left", named.getString(), static_cast<double>(left->Health));
				else
					NLogf("Hit: %s, gone", named.getString());
				RunEvent(CausedDamageEvent, self, hit.Target);
			}
			// Resolved again because the damage and the event just run may have destroyed either
			// one; both can be null from here on.
			health = Cast<NHealthComponent>(healthHandle.Get());
			target = Cast<NEntity>(hit.Target.Get());

			// The wielder's target follows the titled enemies its weapons strike. The health's own
			// verdict is asked after the hit, so it sees the target's state as the hit left it.
			if (const NHandlerComponent* handler = Resolve<NHandlerComponent>(Owner))
			{
				CombatComponent* wielderCombat = Resolve<CombatComponent>(handler->GetOutermostHandler().Get());
				// The test does not ask for bApplied: a hit that was not applied can still turn
				// the wielder's target, if the health accepts it and the target has a title
				// component.
				if (wielderCombat != nullptr && health != nullptr && target != nullptr && health->CanBeDamagedBy(hit) &&
				    Resolve<TitleComponent>(target) != nullptr)
					wielderCombat->SetTargetEnemy(::GetHandle(target));
			}
		}

		NEntity* W = A != nullptr ? A->GetParent() : nullptr;
		NHealthComponent* wielderOwnHealth = Resolve<NHealthComponent>(W);
		NHealthComponent* wielderHealth =
		    wielderOwnHealth != nullptr ? wielderOwnHealth->ResolveHealth(nullptr) : nullptr;
		// The wielder reacts only to a new strike in this step. A contact held from earlier steps
		// leaves bestFraction at -1, so resting against a wall does not push again and again.
		if (bestFraction >= 0.0f && W != nullptr && F != nullptr && wielderHealth != nullptr)
		{
			CombatComponent* wielderCombat = Resolve<CombatComponent>(W);
			if (wielderCombat != nullptr && wielderCombat->IsVerticalAttack())
			{
				NPhysicsComponent* physics = Resolve<NPhysicsComponent>(W);
				NSpatialComponent* spatial = Resolve<NSpatialComponent>(W);
				// Up is -y, so a down thrust sends the wielder up at jump speed, while an up
				// thrust or stab just stops its vertical motion. lastBounce is false when no
				// health was reached, so walls give no bounce.
				if (lastBounce && physics != nullptr && spatial != nullptr)
					spatial->Game_Curr.Velocity.y = wielderCombat->IsDownThrust() ? -physics->CANON_JUMP_UP : 0.0f;
			}
			else if (!lastLanded)
			{
				// An attack that is not vertical and whose last hit was not applied, or that met
				// only things without health, pushes the wielder back.
				DamageInstance recoil;
				recoil.Target = ::GetHandle(Resolve<NEntity>(wielderHealth));
				// Grows with the largest Fraction struck: 0 gives 32, 0.5 gives 64 and 1 gives 96.
				recoil.Knockback = 32.0f + 64.0f * bestFraction;
				recoil.Falloff = 10.0f;
				const NVec3 facing = F->GetFacingVector();
				recoil.Direction = NVec3(-facing.x, -facing.y, -facing.z);
				// Goes through ApplyKnockback and not Damage, so the recoil is not dealt as a hit.
				wielderHealth->ApplyKnockback(recoil);
			}
		}

		// Every call with the tile bit breaks what lies under the hitbox, strikes or not.
		if ((C->SweepFilter & 2u) != 0)
		{
			const NAABB box = P->GetStandardTraversalAABB(from, from, 3);
			// Turns the corners into the centre and half size that Destroy takes: a box from (10,
			// 4) to (30, 8) becomes centre (20, 6) and half size (10, 2).
			const NVec2 centre(0.5f * (box.Min.x + box.Max.x), 0.5f * (box.Min.y + box.Max.y));
			const NVec2 halfSize(box.Max.x - centre.x, box.Max.y - centre.y);
			GameHost* game = GameHost::Installed();
			if (TavrinWorld* world = game != nullptr ? game->GetWorld() : nullptr)
				world->Destroy(centre, halfSize, false);
		}
	}

	// Outside the hitbox test on purpose of the contacts: with no hitbox TouchedPrimitives is
	// empty, so everything held is released and can be struck afresh at the next touch.
	ReleasedPrimitives.clear();
	for (NUtilSetIter<NCollisionInterface*> it(HitPrimitives); it.IsValid(); it.next())
	{
		if (!Contains(TouchedPrimitives, it.GetKey()))
			ReleasedPrimitives.push(it.GetKey());
	}
	// Removed only after the walk above has ended, since taking entries out of the set would
	// disturb its iterator.
	for (uint32_t i = 0; i < ReleasedPrimitives.Count; ++i)
		HitPrimitives.remove(ReleasedPrimitives.Data[i]);
}
