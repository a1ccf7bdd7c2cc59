#pragma once

#include "data/NDefFileNode.h"

namespace weapontest
{

// Applies each top-level block of root named by a tag of a weapon or item class ("Combat", "Damage",
// "Contact", "Throw", "AttachmentInformant", "Bullet", "Boomerang", "Equipment", "Salable",
// "SubWeapDir") to that class's component of a fixture entity (spatial, facing, a collision box,
// animation and health beside the nine), as a saved block; runs their
// PostLoad, saves each into a block of its own, then takes one fixed step of the ticking ones, a weapon
// test, the damage rules of every role, the throw callbacks and an unequip and equip of the first "Primary" item.
// Everything made is freed before it returns. The damaged-copies test and the fuzz target share it.
void ApplySaveAndStep(const NDefFileNode& root);

} // namespace weapontest
