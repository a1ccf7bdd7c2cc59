// The combat, presentation and motion-mode actions. Only "dmgmod" acts so far; the others are
// accepted and do nothing until the components they drive can.
#include "tables/TavrinActionCallbacks.h"

#include "combat/DamageComponent.h"
#include "entity/NLogicCore.h"

void TavrinActionCallbacks::Act_SetAttackRate(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_Crawl(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_InitFlying(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_SetNextAttachment(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_SetDefTarget(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_SetBGMusicOverride(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_SetHUDVis(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_DmgMod(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 3))
		return;
	DamageComponent* damage = NLogicCore::ResolveFromToken<DamageComponent>(tokens.Data[1], self, other);
	if (damage == nullptr)
		return;
	damage->SetRuleActive(HashedArg(tokens, 2), tokens.Data[3].GetBool());
}
