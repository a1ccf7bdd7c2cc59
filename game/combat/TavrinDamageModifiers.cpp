#include "combat/TavrinDamageModifiers.h"

#include "core/NEntity.h"

void TavrinDamageModifiers::ModifyDamage(DamageInstance& damage)
{
	// Copies of the handles: a rule may not change them, but the order of the roles must hold.
	const NHandle instigator = damage.Instigator;
	const NHandle causer = damage.Causer;
	const NHandle target = damage.Target;
	TryModify(damage, instigator, EDamageRole_Instigator);
	TryModify(damage, causer, EDamageRole_Causer);
	TryModify(damage, target, EDamageRole_Target);
}

void TavrinDamageModifiers::TryModify(DamageInstance& damage, NHandle party, EDamageRole role)
{
	if (const DamageComponent* rules = Resolve<DamageComponent>(party.Get()))
		rules->ApplyRules(damage, role);
}
