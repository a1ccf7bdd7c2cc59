#pragma once

#include <cstdint>

#include "components/DamageInstance.h"
#include "core/NDelegate.h"
#include "core/NTickable.h"
#include "data/NDefFileNode.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NCollisionResult;
class NEntity;

// A health level that runs a function when a hit takes health from above it to at or below it.
struct DamageThreshold
{
	float Value = 0.0f;
	// A nameless node holding copies of the "Threshold" block's children.
	NDefFileNode Function;
};

// The entity's health, an optional shield spent first, a short invulnerability after each hit,
// knockback, a hurt state that flashes the sprite through palettes, and death. Alive means
// Health + Shield > 0. Attackers fill a DamageInstance and call Damage; the class-level
// dModifyDamage list sees every hit on every health component first.
//
// Ticks in the fixed step (the hurt and invulnerability timers) and the rendered frame (the blink
// and the palette cycle). Events: "OnDamaged", "OnDepleted", "OnDied", "OnRevived", "OnRefilled",
// each followed by its callback list; events and callbacks may re-enter Damage. Main thread only.
class NHealthComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(NHealthComponent, NSerialComponent)

public:
	// How a hit left the entity.
	enum HurtState : int32_t
	{
		HURT_NONE = 0,
		// After a hit.
		HURT_STUNNED = 1,
		// A boss that was depleted.
		HURT_DYING = 2,
	};

	// Also installs the physics layer's host of motion suppression and knockback (NPhysicsHealthHost).
	explicit NHealthComponent(EEnforcement);
	~NHealthComponent() override = default;

	// Health = min(MaxHealth, max(value, 0)). No event.
	void SetHealth(float value);
	// MaxHealth = value (any value, negative ones too), then Health = min(value, max(Health, 0)).
	void SetMaxHealth(float value);
	// Shield = max(value, 0).
	void SetShield(float value);

	// Applies one hit: modifiers, amount override, weak-point pass-through, CanBeDamagedBy, then on a
	// living victim knockback, invulnerability, god mode or the amount, thresholds, hurt state,
	// "OnDamaged" and, when the hit depleted, the body stops and "OnDepleted". Writes the hit's Damage,
	// bViaWeakPoint, bApplied and Knockback.
	void Damage(DamageInstance& hit);
	// Whether the hit may land: not invulnerable, an enemy instigator or causer, through a weak point
	// for a boss, not itself a weak point, CanDamage; dOverrideCanCauseDamage has the last word.
	bool CanBeDamagedBy(DamageInstance& hit);
	// The health that takes hits aimed at this one: up the chain of weak points to the first that is
	// not one (or whose attachment parent has no health). passedOn (may be null) tells whether it
	// moved.
	NHealthComponent* ResolveHealth(bool* passedOn);
	// Damage with the hit's Damage = Health + Shield and bIsKill set.
	void Kill(DamageInstance& hit);
	// Gives the hit's Damage back (whole-number mode: at least 1) up to MaxHealth; raises
	// "OnRevived" from 0 or below and "OnRefilled" on reaching the maximum. Sides, invulnerability
	// and god mode are not consulted; the hurt state stays.
	void Heal(DamageInstance& hit);
	// Heal by MaxHealth - Health with healer as causer.
	void ResetHealth(NHandle healer);

	// Starts or strengthens the knockback from the hit's Knockback along the x part of its normalised
	// Direction; writes |Knockback| (0 for a NaN) back into the hit.
	void ApplyKnockback(DamageInstance& hit);
	// One step of dt seconds of knockback, from the owning entity's commit pass: above 10 the speed is
	// added to the velocity's x (and collision slides), then it decays by dt * falloff and ends below 4.
	// Virtual so tests can record the owner's calls.
	virtual void KnockbackUpkeep(float dt);
	void KillKnockback();
	// Ends the knockback unless the contact's normal points along it (signs of x compared).
	void ConditionalKillKnockback(const NCollisionResult& contact);
	// |KnockbackSpeed| >= 4.
	bool IsBeingKnockedBack() const;
	// Whether a hurt state holds the entity still: any hurt state with bFreezeWhenStunned, otherwise
	// a hurt state of a depleted entity.
	bool SuppressMotion() const;

	// Enters or leaves a hurt state; nothing at all for an owner without a sprite component.
	void SetHurtState(HurtState state);
	// The fixed step's timers: the end of the invulnerability (collision and visibility back), the
	// hurt timer, and death when a depleted entity's hurt state ends.
	void UpdateHurtState(float dt);
	// The blink after a hit and the palette cycle of the hurt state at the engine time; dt unused.
	void UpdateHurtRenderState(float dt);

	// Fixed step (mask bit 2): UpdateHurtState, then UpdateHurtRenderState(0); rendered frame (bit
	// 4): UpdateHurtRenderState(dt).
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// Nothing.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;

	// Events, the definition keys ("Max", "Default", "HurtAnim", "HurtAnimLoop", "StunTime",
	// "DyingTime", "InvTime", "Freeze", "Boss", "BossDying", "WeakPoint", "Integer", "Threshold"
	// blocks), then the twenty saved keys, each only when present. A block that gives "Health" above
	// the maximum and no maximum ("Max" or "MaxHealth") raises the maximum to that health.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// The base's, then sorts Thresholds from the highest value down.
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Health".
	NHashedString GetSerialDataTag() override;
	// The twenty saved keys; not bInteger, HurtAnimLoop, the thresholds or the callbacks.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// -1 when a's value is greater, 1 when smaller, 0 when equal or either is null.
	static int CompareThresholds(const DamageThreshold* a, const DamageThreshold* b, void* context);

	// The action rows of "heal", "healcap", "setmaxhealth", "incmaxhealth", "kill", "sethurtanim",
	// "damage" and "incshield".
	static void AddActionRows();
	// "heal" entity [amount|max|cap|full].
	static void Act_Heal(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// "healcap" entity [increase [heal amount]]: the maximum rises by increase but not above 32.
	static void Act_HealCap(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// "setmaxhealth" entity value ["reset"].
	static void Act_SetMaxHealth(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// "incmaxhealth" entity value ["reset"].
	static void Act_IncMaxHealth(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// "kill" entity: maximum 1, refilled, then killed by other (instigator: other's outermost handler).
	static void Act_Kill(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// "sethurtanim" entity name.
	static void Act_SetHurtAnim(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// "damage" entity [value]: finds the health and reads the value, and deals nothing.
	static void Act_Damage(const NUtilVector<NString>& tokens, NHandle self, NHandle other);
	// "incshield" entity value: the shield raised (or lowered) by value, never below 0.
	static void Act_IncShield(const NUtilVector<NString>& tokens, NHandle self, NHandle other);

	// The engine's creation-table row: "Health".
	static const NComponentTableRow CreationRow;

	// The answers of the physics layer's host: the entity's health component's, when it has one.
	static bool SuppressMotionOf(NEntity* entity);
	static void ConditionalKillKnockbackOf(NEntity* entity, const NCollisionResult& contact);

	// Every hit on any health component passes through these first; the game appends its damage
	// rules at start-up.
	static NDelegate<VOID_TYPE, DamageInstance&> dModifyDamage;

	// (owner entity, causer, amount after the modifiers and override, via weak point, type).
	NDelegate<VOID_TYPE, NEntity*, NHandle, float, bool, NHashedString> dOnDamaged;
	NDelegate<VOID_TYPE, NEntity*, NHandle, float, bool, NHashedString> dOnDepleted;
	// (owner entity, killer or causer).
	NDelegate<VOID_TYPE, NEntity*, NHandle> dOnDied;
	NDelegate<VOID_TYPE, NEntity*, NHandle> dOnRevived;
	NDelegate<VOID_TYPE, NEntity*, NHandle> dOnRefilled;
	// Replaces each hit's amount when it holds entries (result 0 when none of them runs).
	NDelegate<float, NEntity*, NHandle, float, bool, NHashedString> dOverrideDamage;
	// Has the last word in CanBeDamagedBy when it holds entries: (owner, causer, verdict, via weak
	// point, type); false when none of them runs.
	NDelegate<bool, NEntity*, NHandle, bool, bool, NHashedString> dOverrideCanCauseDamage;

	float Health = 1.0f;
	float MaxHealth = 1.0f;
	float Shield = 0.0f;
	// Whole-number mode: amounts floored, and heals at least 1.
	bool bInteger = false;
	// Seconds.
	float MyInvDuration = 0.0f;
	float MyStunDuration = 0.0f;
	float MyDyingDuration = 0.0f;
	// Invulnerable while above 0; keeps falling below 0.
	float RemInvTime = 0.0f;
	float RemStunTime = 0.0f;
	// Saved and restored only.
	bool bStunned = false;
	bool bFreezeWhenStunned = false;
	bool bIsBoss = false;
	bool bIsWeakPoint = false;
	// Signed horizontal speed, and its decay per second.
	float KnockbackSpeed = 0.0f;
	float KnockbackFalloff = 0.0f;
	HurtState MyHurtState = HURT_NONE;
	// Palette and blink cycles per second, set by the hurt state.
	float HurtFlashFreq = 1.0f;
	// Length of the hurt state's palette cycle.
	int32_t NumHurtFrames = 0;
	// The entity that depleted the health.
	NHandle Killer;
	// The default hashed string: none.
	NHashedString MyHurtAnim;
	NHashedString HurtAnimLoop;
	bool bWantsBossDying = false;
	// Highest value first once PostLoad has run; every definition file adds to it.
	NUtilVector<DamageThreshold> Thresholds;

private:
	void RaiseDamageEvent(const char* event,
	                      const NDelegate<VOID_TYPE, NEntity*, NHandle, float, bool, NHashedString>& list,
	                      NHandle causer, float amount, bool viaWeakPoint, NHashedString type);
	// What the owner's other components do for the hurt states, split by build: a build without a
	// renderer has no sprite, renderable or delete components, so these answer as for an entity
	// without them.
	bool OwnerHasSprite();
	// Sets the sprite's sub-palette override and looks its colours up again.
	void SetOwnerPaletteOverride(NHashedString name);
	void SetOwnerVisibility(bool visible);
	// The delete component's TryDelete(true).
	void DeleteOwnerForGood();
	// The animation component's part of the hurt states.
	void PlayHurtAnim();
	void StopHurtAnims();
	void StopAllButHurtAnims();
};
