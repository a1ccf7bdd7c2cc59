// The combat, presentation and motion-mode actions: attack rates, throws, default targets, damage
// rules, the music override, the HUD's visibility, crawling and a flyer's bobbing phase.
#include "tables/TavrinActionCallbacks.h"

#include "combat/AttachmentInformantComponent.h"
#include "combat/CombatComponent.h"
#include "combat/DamageComponent.h"
#include "components/NAnimComponent.h"
#include "core/NEntity.h"
#include "crt/HUDComponent.h"
#include "entity/NLogicCore.h"
#include "objects/BGMusicComponent.h"
#include "objects/FlyingComponent.h"
#include "player/CrawlComponent.h"
#include "base/GameHost.h"

void TavrinActionCallbacks::Act_SetAttackRate(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	NAnimComponent* anim = ResolveHandle<NAnimComponent>(self);
	if (anim == nullptr || !HasArg(tokens, 1))
		return;
	// Any kind of value converts: an integer or a boolean as its number, anything else as 0.
	const float rate = ValueArg(tokens, 1, self, other).GetFloat();
	// The same rate goes to a fixed list of seven sequences: windup, strike and cooldown of the
	// high attack with and without the AIR_ prefix, and the single low attack. This action leaves
	// the rate of any other sequence alone.
	const char* const sequences[] = {"AttackHighWindup",     "AttackHigh",     "AttackHighCooldown",    "AttackLow",
	                                 "AIR_AttackHighWindup", "AIR_AttackHigh", "AIR_AttackHighCooldown"};
	for (const char* sequence : sequences)
		anim->SetRate(NHashedString(sequence, false), rate);
}

void TavrinActionCallbacks::Act_Crawl(const NUtilVector<NString>& tokens, NHandle self, NHandle)
{
	CrawlComponent* crawl = ResolveHandle<CrawlComponent>(self);
	if (crawl == nullptr)
		return;
	// The two flags are passed as opposites: "anywhere" gives false and true, anything else true
	// and false.
	if (ArgIs(tokens, 1, "anywhere"))
		crawl->StartCrawling(false, true);
	else
		crawl->StartCrawling(true, false);
}

void TavrinActionCallbacks::Act_InitFlying(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 1))
		return;
	// The token picks whose component is initialised, so a line can address an entity other than
	// self.
	if (FlyingComponent* flying = NLogicCore::ResolveFromToken<FlyingComponent>(tokens.Data[1], self, other))
		flying->DoPhaseShiftInit();
}

void TavrinActionCallbacks::Act_SetNextAttachment(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 2))
		return;
	NEntity* thrower = ResolveEntityArg(tokens, 1, self, other);
	AttachmentInformantComponent* informant = Resolve<AttachmentInformantComponent>(thrower);
	// This test also has to cover a null thrower, which is dereferenced below without a check of
	// its own.
	if (informant == nullptr)
		return;
	informant->SetNextEntity(tokens.Data[2], thrower->GetHandle(), Normal);
}

void TavrinActionCallbacks::Act_SetDefTarget(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (!HasArg(tokens, 2))
		return;
	CombatComponent* combat = NLogicCore::ResolveFromToken<CombatComponent>(tokens.Data[1], self, other);
	NEntity* target = ResolveEntityArg(tokens, 2, self, other);
	if (combat == nullptr || target == nullptr)
		return;
	// The priority is converted straight from the token's text, while the attack rate goes through
	// ValueArg with self and other. A line that ends after the target passes 0.
	const float priority = HasArg(tokens, 3) ? tokens.Data[3].GetFloat() : 0.0f;
	combat->SetDefaultTargetEnemy(target->GetHandle(), priority);
}

void TavrinActionCallbacks::Act_SetBGMusicOverride(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	BGMusicComponent* music = Resolve<BGMusicComponent>(GetPlayer());
	if (music == nullptr)
		return;
	// Without argument 1 the tune stays as constructed and the override is still set, so a bare
	// line is not ignored.
	NString tune;
	if (HasArg(tokens, 1))
		tune = NLogicCore::GetData(self, other, tokens.Data[1]).GetString();
	music->SetBGMusicOverride(tune, ArgIs(tokens, 2, "suppresspause"));
}

void TavrinActionCallbacks::Act_SetHUDVis(const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	if (!HasArg(tokens, 1))
		return;
	GameHost* game = GameHost::Installed();
	NEntity* player = game != nullptr ? game->GetPlayer() : nullptr;
	HUDComponent* hud = player != nullptr ? player->GetComponent<HUDComponent>() : nullptr;
	if (hud == nullptr)
		return;
	// Both branches share one reason, so that a true can lift what an earlier false put on. The
	// argument speaks of visibility and the component of suppression, hence true removes and false
	// adds.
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
	// Argument 1 picks the entity, argument 2 the rule and argument 3 its state. All three are
	// mandatory, so leaving the state out changes nothing.
	damage->SetRuleActive(HashedArg(tokens, 2), tokens.Data[3].GetBool());
}
