#pragma once

#include "combat/DamageComponent.h"
#include "components/DamageInstance.h"
#include "core/NHandle.h"

// The game's say on every hit: the damage rules of the hit's three parties, in the order instigator,
// causer, target, each on the values the one before left, so the target's rules have the last word.
// Registered last among the game's tables; static functions only, main thread only.
class TavrinDamageModifiers
{
public:
	// Applies the three parties' rules to the hit in place.
	static void ModifyDamage(DamageInstance& damage);
	// The rules of role of the DamageComponent that belongs with the object party names (an entity, a
	// component or a collision primitive); nothing when there is none.
	static void TryModify(DamageInstance& damage, NHandle party, EDamageRole role);
};
