// The combat, presentation and motion-mode actions. Only "dmgmod" and "sethudvis" act so far; the
// others are accepted and do nothing until the components they drive can.
#include "tables/TavrinActionCallbacks.h"

#include "combat/DamageComponent.h"
#include "core/NEntity.h"
#include "crt/HUDComponent.h"
#include "entity/NLogicCore.h"
#include "world/TavrinGameServices.h"

void TavrinActionCallbacks::Act_SetAttackRate(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_Crawl(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_InitFlying(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_SetNextAttachment(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_SetDefTarget(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_SetBGMusicOverride(const NUtilVector<NString>&, NHandle, NHandle) {}

void TavrinActionCallbacks::Act_SetHUDVis(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	if (!HasArg(tokens, 1))
		return;
	TavrinGameServices* game = TavrinGameServices::Get();
	NEntity* player = game != nullptr ? game->GetPlayer() : nullptr;
	HUDComponent* hud = player != nullptr ? player->GetComponent<HUDComponent>() : nullptr;
	if (hud == nullptr)
		return;
	const NHashedString reason(HUDComponent::ActionSuppression);
	if (tokens.Data[1].GetBool())
		hud->RemoveSuppression(reason);
	else
		hud->AddSuppression(reason);
}

void TavrinActionCallbacks::Act_DmgMod(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 3))
		return;
	DamageComponent* damage = NLogicCore::ResolveFromToken<DamageComponent>(tokens.Data[1], self, other);
	if (damage == nullptr)
		return;
	damage->SetRuleActive(HashedArg(tokens, 2), tokens.Data[3].GetBool());
}
