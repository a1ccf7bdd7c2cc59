// How the side-view player is hurt and dies, when it may not act, and its status screen.
#include "player/Player.h"

#include "combat/CombatComponent.h"
#include "combat/TitleComponent.h"
#include "components/DamageInstance.h"
#include "components/NHandlerComponent.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "objects/BGMusicComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/SwimComponent.h"
#include "base/GameHost.h"
#include "player/PlayerHost.h"

namespace
{
const NHashedString& FanfareTune()
{
	static const NHashedString name("DeathFanfareTune", false);
	return name;
}

// The usage of a tune that plays in place of the background music.
constexpr int32_t MusicUsage = 1;
} // namespace

// ResolveHealth may answer with another component than the player's own, and that one is judged.
// Shield counts as life: health 0 with shield 5 is not dying. An empty sum is not enough either,
// as the hurt state must also be HURT_DYING.
bool Player::IsDying()
{
	NHealthComponent* health = GetComponent<NHealthComponent>();
	health = health != nullptr ? health->ResolveHealth(nullptr) : nullptr;
	return health != nullptr && health->Health + health->Shield <= 0.0f &&
	       health->MyHurtState == NHealthComponent::HURT_DYING;
}

// While this is true, Tick_CalcUpdate returns before it reads a control or drives a dialog.
// Without an installed host, no menu counts as open.
bool Player::IsIndisposed()
{
	PlayerHost* game = PlayerHost::Installed();
	return IsDying() || IsTransitioning() || IsIntroShowing() || IsStagingHappening() ||
	       (game != nullptr && game->IsMenuOpen());
}

void Player::Die(NHandle instigator, NHashedString type)
{
	// A second call during the same death is dropped, so the kill is not repeated.
	if (IsDying())
		return;
	if (SwimComponent* swim = GetComponent<SwimComponent>())
		swim->Reset();
	if (NPhysicsComponent* physics = GetComponent<NPhysicsComponent>())
		physics->KillInertia();
	NHealthComponent* health = GetComponent<NHealthComponent>();
	health = health != nullptr ? health->ResolveHealth(nullptr) : nullptr;
	// A player without health is not killed, yet its swimming and inertia are still reset and a
	// running playback still ends.
	if (health != nullptr)
	{
		DamageInstance hit;
		hit.Causer = instigator;
		// The target is the owner of the resolved health, which need not be this player; a
		// component without an owner gives an empty handle.
		hit.Target = health->Owner != nullptr ? health->Owner->GetHandle() : NHandle();
		hit.Type = type;
		health->Kill(hit);
	}
	static const NHashedString attractMode("The Attract Mode", false);
	PlayerHost* game = PlayerHost::Installed();
	if (game != nullptr && game->IsSubroutineRunning(attractMode))
		game->EndInputPlayback();
}

void Player::ShowStatusScreen()
{
	if (PlayerHost* game = PlayerHost::Installed())
		game->OpenPlayerDialog(this, NString("Status.ndd"));
}

// Makes the attacker the combat target of the entity that was hurt, but only when it has a title.
// The handler is looked up first, because the projectile itself may have none; an untitled
// attacker leaves the current target alone.
void Player::OnHealthDamaged(NEntity* entity, NHandle instigator, float, bool, NHashedString)
{
	CombatComponent* combat = entity != nullptr ? entity->GetComponent<CombatComponent>() : nullptr;
	if (combat == nullptr)
		return;
	// A titled enemy's projectile counts as that enemy.
	if (NHandlerComponent* handler = Resolve<NHandlerComponent>(instigator.Get()))
		if (Resolve<TitleComponent>(handler->GetHandler().Get()) != nullptr)
			instigator = handler->GetHandler();
	if (Resolve<TitleComponent>(instigator.Get()) != nullptr)
		combat->SetTargetEnemy(instigator);
}

void Player::OnHealthDepleted(NEntity* entity, NHandle, float, bool, NHashedString)
{
	if (BGMusicComponent* music = entity != nullptr ? entity->GetComponent<BGMusicComponent>() : nullptr)
	{
		// Autoplay, the tune and its override are all cleared, so none of them is left set on this
		// component when the fanfare starts.
		music->SetAutoPlay(false);
		music->SetBGMusic(NString());
		music->SetBGMusicOverride(NString(), false);
	}
	// The game plays nothing without its multi-synth voice.
	if (GameHost* game = GameHost::Installed())
	{
		// Stop and play use the same name, so a fanfare still sounding from an earlier death is
		// ended before the new one begins.
		game->StopSynthTune(FanfareTune());
		game->PlayTune(game->ResolveSource(NString("sickle.nm2")), FanfareTune(), MusicUsage);
	}
}

void Player::OnDied(NEntity* entity, NHandle)
{
	if (entity == nullptr)
		return;
	if (NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>())
	{
		// Velocity and acceleration are both zeroed, since a leftover acceleration would build up
		// speed again. The knockback is ended separately below, and the death card starts only
		// after that.
		spatial->Game_Curr.Velocity = NVec3();
		spatial->Game_Curr.Acceleration = NVec3();
		spatial->Init();
	}
	if (NHealthComponent* health = entity->GetComponent<NHealthComponent>())
		health->KillKnockback();
	if (PlayerHost* game = PlayerHost::Installed())
		game->RunDeathCard(entity->GetHandle());
}

// Can only widen the verdict: a true one stays true, and a false one becomes true for the types
// "Respawn" and "InstaKill".
bool Player::OverrideCanCauseDamage(NEntity*, NHandle, bool verdict, bool, NHashedString type)
{
	static const NHashedString respawn("Respawn", false);
	static const NHashedString instaKill("InstaKill", false);
	return verdict || type == respawn || type == instaKill;
}

void Player::OnDialogClosed(NEntity*) {}
