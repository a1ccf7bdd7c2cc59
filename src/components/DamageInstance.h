#pragma once

#include "core/NHandle.h"
#include "core/NHashedString.h"
#include "core/NVector.h"

// One hit (or heal) on its way from the attacker to the victim's health component. The attacker
// fills it on its own stack; the class-level damage modifiers may change any field, the health
// component writes Damage, Knockback and the flags while applying it, and the attacker reads them
// back afterwards. Nothing keeps an instance beyond the call.
struct DamageInstance
{
	// The entity that started the hit (role 1).
	NHandle Instigator;
	// The object that delivered it (role 2); the "other" of every event the hit raises.
	NHandle Causer;
	// The entity being hit (role 3).
	NHandle Target;
	// Health units to take (or to give, for a heal).
	float Damage = 0.0f;
	// "Toxic", "Respawn", "InstaKill" …; the default hashed string when untyped.
	NHashedString Type;
	// Knockback magnitude; made non-negative in place when the hit is applied.
	float Knockback = 0.0f;
	// Knockback decay rate, per second.
	float Falloff = 0.0f;
	// Direction of the hit; only the x part of its normalised form pushes.
	NVec3 Direction;
	// A kill: takes effect under god mode.
	bool bIsKill = false;
	// Reached this health through a weak point; a boss takes only such hits.
	bool bViaWeakPoint = false;
	// Set when the hit passed every test on a living victim.
	bool bApplied = false;
	// Read back by the attacker only; damage rules may clear it.
	bool CanBounce = true;
	// False refuses the hit in CanBeDamagedBy.
	bool CanDamage = true;
};
