#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NTickable.h"
#include "core/NUtilMap.h"
#include "core/NUtilSet.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "physics/NCollisionResult.h"

class NCollisionInterface;

// The attacker's side of melee combat: the owner's attack state read from the sequences its
// animation component plays, the target enemy and the default targets by priority, who answers for
// a hit (ResolveInstigator), and, for a weapon (Role "weapon"), the weapon test of each fixed step:
// every primitive the hitbox touches is struck once per unbroken contact through the health
// component's Damage, the wielder bounces or recoils, and destructible tiles under the hitbox break.
// Ticks at priority -50. Main thread only; the weapon test's result lists are shared by every
// instance, so DoWeaponTest is not reentrant.
class CombatComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(CombatComponent, NSerialComponent)

public:
	explicit CombatComponent(EEnforcement);
	~CombatComponent() override = default;

	// Events, then "Role" ("weapon" in any case sets bIsWeapon; nothing clears it), "Damage",
	// "Knockback", "Falloff", "Type", the saved "TargetEnemy", and every "DefTargets" › "DefTarget"
	// holding both "TargetGUID" and "Priority" as a default target. Reads saved blocks too.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Combat".
	NHashedString GetSerialDataTag() override;
	// "TargetEnemy", and one "DefTargets" › "DefTarget" ("Priority" "%f", "TargetGUID") per default
	// target that still resolves, by ascending priority and list order.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Fixed step only: drops the default targets that no longer resolve, and the lists they empty.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Fixed step of a weapon only: DoWeaponTest with the wielder's motion over dt (its attachment
	// parent's v dt + a dt^2 / 2; zero without a parent or its spatial component).
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// TargetEnemy when it resolves, else GetTopmostDefaultTargetEnemy.
	NHandle GetTargetEnemy();
	// Stores the handle, resolving or not.
	void SetTargetEnemy(NHandle target);
	// Appends a resolving target to the list of priority (duplicates kept); others are ignored.
	void SetDefaultTargetEnemy(NHandle target, float priority);
	// The first handle of the highest-priority list whose first handle resolves; else a handle that
	// resolves to nothing.
	NHandle GetTopmostDefaultTargetEnemy();

	// Whether the owner's animation component plays one of the query's sequences (current or not);
	// false without an animation component.
	bool IsAttacking();
	bool IsCoolingDown();
	bool IsStabUp();
	bool IsUpThrust();
	bool IsDownThrust();
	// Down thrust, up thrust or upward stab.
	bool IsVerticalAttack();

	// Who answers for what who names: followed through handler components (their handler) and
	// else attachment parents until an object leads to itself. A chain that comes back to an
	// object met before ends at the last object before the repeat.
	static NHandle ResolveInstigator(const NHandle& who);

	// The sweep filter of the owner's collision component; 1 without one.
	uint32_t GetCollisionFilter();

	// One step of the weapon test, with the wielder's displacement over the step; dt is not read.
	// Without a spatial or collision component (or an active primitive) nothing is struck and every
	// held contact is released.
	void DoWeaponTest(float dt, const NVec3& displacement);

	// Set by Role "weapon": the commit tick runs the weapon test.
	bool bIsWeapon = false;
	// Primitives struck in their current unbroken contact.
	NUtilSet<NCollisionInterface*> HitPrimitives;
	// Primitives touched in this step; never shrinks.
	NUtilVector<NCollisionInterface*> TouchedPrimitives;
	// Scratch list of the primitives leaving HitPrimitives; never shrinks.
	NUtilVector<NCollisionInterface*> ReleasedPrimitives;
	// The target chosen explicitly; may name nothing.
	NHandle TargetEnemy;
	// Default targets: priority to an ordered list of handles, each of which may stop resolving.
	NUtilMap<NUtilVector<NHandle>, float> DefaultTargets;
	// What one hit of this weapon deals: health units, knockback speed, its decay rate, its type.
	float Damage = 0.0f;
	float Knockback = 0.0f;
	float Falloff = 1.0f;
	NHashedString Type;

	// The definition tag "Combat".
	static const NComponentTableRow CreationRow;

private:
	// Whether the owner's animation component plays any of the names.
	bool PlaysAny(const NHashedString* names, uint32_t count);
};
