/*
 * Takes hits and heals, then lets timers play out their consequences. Damage is the centre: Kill
 * feeds into it, weak points forward to their attachment parent's Damage, and a hit that lands
 * sets the invulnerability time, the knockback and a hurt state. The fixed tick counts those times
 * down in UpdateHurtState, where the end of a depleted entity's hurt state deletes the owner and
 * raises "OnDied". UpdateHurtRenderState derives blink and palette from the engine time and
 * changes no timers. Heal works on Health directly and can revive.
 */
#include "components/NHealthComponent.h"

#include <cmath>
#include <limits>

#include "components/NAIComponent.h"
#include "components/NAllegianceComponent.h"
#include "components/NGodModeComponent.h"
#include "core/NEntity.h"
#include "core/NSort.h"
#include "data/NConfigFile.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NPhysicsClock.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NPhysicsHealthHost.h"
#include "physics/NSpatialComponent.h"

const NComponentTableRow NHealthComponent::CreationRow{&NComponentTableRow::Handle<NHealthComponent>, {"Health"}};

NDelegate<VOID_TYPE, DamageInstance&> NHealthComponent::dModifyDamage;

namespace
{
// The sum decides: Health 0 with Shield 2 is still alive.
bool Alive(float health, float shield)
{
	return health + shield > 0.0f;
}

// The integer part of value, truncated toward zero, when it fits in 32 bits; false for a NaN, an
// infinity or a value beyond the range, which name no frame.
bool TruncateToInt(double value, int64_t& out)
{
	// The range test is negated because comparisons with a NaN are false, so a NaN is turned away
	// here too, before a cast that would be undefined for it.
	if (!(value > -2147483648.0 && value < 2147483648.0))
		return false;
	out = static_cast<int64_t>(value);
	return true;
}

// The "Flashing" accessibility setting: 0 holds the hurt palette still, 1 cycles at full rate. The
// framework registers it with the default 1; while it is not registered it counts as that default.
float FlashingSetting()
{
	static const NHashedString section("Accessibility", false);
	static const NHashedString name("Flashing", false);
	ConfigVariable* variable = NConfigFile::GetInstance()->Access(section, name);
	// The type is checked before Value.Float is read; a variable of another type counts as 1.
	if (variable == nullptr || variable->Type != ConfigVarType_Float)
		return 1.0f;
	return variable->Value.Float;
}

NHandle OwnerHandle(NComponent* component)
{
	return component->Owner != nullptr ? component->Owner->GetHandle() : NHandle();
}

// The palettes of the hurt states by frame index; a null name clears the override (the sprite's own
// palette).
const NHashedString* HurtPalette(NHealthComponent::HurtState state, int64_t frame)
{
	static const NHashedString Stunned[4] = {NHashedString("Blue", false), NHashedString("Red", false),
	                                         NHashedString("Orange", false), NHashedString()};
	static const NHashedString Dying[3] = {NHashedString("Dying Boss 1", false), NHashedString("Dying Boss 2", false),
	                                       NHashedString("Dying Boss 3", false)};
	if (state == NHealthComponent::HURT_STUNNED && frame >= 0 && frame < 4)
		return &Stunned[frame];
	if (state == NHealthComponent::HURT_DYING && frame >= 0 && frame < 3)
		return &Dying[frame];
	// Null tells the caller to leave the palette alone, unlike the empty fourth stunned name,
	// which is applied and clears the override.
	return nullptr;
}

// The health components' answers to the physics: those of the entity's health component.
class NHealthComponentPhysicsHost final : public NPhysicsHealthHost
{
public:
	bool SuppressesMotion(NEntity* entity) override { return NHealthComponent::SuppressMotionOf(entity); }
	void KillKnockback(NEntity* entity, const NCollisionResult& contact) override
	{
		NHealthComponent::ConditionalKillKnockbackOf(entity, contact);
	}
};

// Static storage, so the pointer given to Install does not depend on the lifetime of the component
// that installed it.
NHealthComponentPhysicsHost PhysicsHost;
} // namespace

NHealthComponent::NHealthComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	// The physics sits below this layer: it reaches health components through this host, which
	// is in place whenever a health component exists.
	NPhysicsHealthHost::Install(&PhysicsHost);
}

void NHealthComponent::SetHealth(float value)
{
	// The maximum is applied last, so it wins over the floor of 0. std::fmax returns the operand
	// that is a number, so a NaN value counts as 0.
	Health = std::fmin(MaxHealth, std::fmax(value, 0.0f));
}

void NHealthComponent::SetMaxHealth(float value)
{
	MaxHealth = value;
	// Raising the maximum does not heal, but lowering it cuts: Health 8 with a new maximum of 6
	// becomes 6.
	Health = std::fmin(value, std::fmax(Health, 0.0f));
}

void NHealthComponent::SetShield(float value)
{
	Shield = std::fmax(value, 0.0f);
}

void NHealthComponent::RaiseDamageEvent(const char* event,
                                        const NDelegate<VOID_TYPE, NEntity*, NHandle, float, bool, NHashedString>& list,
                                        NHandle causer, float amount, bool viaWeakPoint, NHashedString type)
{
	NEntity* owner = Owner;
	RunEvent(NHashedString(event, false), OwnerHandle(this), causer);
	if (list.Functions.Count > 0)
		list(owner, causer, amount, viaWeakPoint, type);
}

void NHealthComponent::Damage(DamageInstance& hit)
{
	// Runs once for each component the hit visits: a weak point's hit meets the list here and
	// again in the parent's Damage.
	dModifyDamage(hit);

	if (dOverrideDamage.Functions.Count > 0)
	{
		const NHandle causer = hit.Causer;
		const float amount = hit.Damage;
		const bool viaWeakPoint = hit.bViaWeakPoint;
		const NHashedString type = hit.Type;
		hit.Damage = dOverrideDamage(Owner, causer, amount, viaWeakPoint, type);
	}

	if (bIsWeakPoint)
	{
		NAttachmentComponent* attachment = Resolve<NAttachmentComponent>(this);
		NEntity* parent = attachment != nullptr ? attachment->GetParent() : nullptr;
		NHealthComponent* parentHealth = parent != nullptr ? parent->GetComponent<NHealthComponent>() : nullptr;
		if (parentHealth == nullptr)
			return;
		// Set before forwarding, because CanBeDamagedBy on a boss parent refuses hits without this
		// flag.
		hit.bViaWeakPoint = true;
		parentHealth->Damage(hit);
		return;
	}

	if (!CanBeDamagedBy(hit))
		return;
	// A depleted entity takes no further hits, so they cannot restart its hurt timer and put off
	// its death.
	if (!Alive(Health, Shield))
		return;

	hit.bApplied = true;
	ApplyKnockback(hit);
	RemInvTime = MyInvDuration;
	const float previous = Health;

	NGodModeComponent* god = Resolve<NGodModeComponent>(this);
	// God mode skips just the amount and the thresholds. Knockback, invulnerability, the hurt
	// state and "OnDamaged" still follow, and a kill goes through in full.
	const bool bSpared = god != nullptr && god->bEnabled && !hit.bIsKill;
	if (!bSpared)
	{
		float amount = hit.Damage;
		// Whole-number mode turns 2.7 into 2 and 0.4 into 1, while 0 or less stays 0.
		if (bInteger)
			amount = amount <= 0.0f ? 0.0f : std::fmax(std::floor(amount), 1.0f);
		// The shield pays first and health pays the rest: Shield 2, Health 5 and amount 3 give
		// absorbed 2, Shield 0 and Health 4.
		const float absorbed = Shield > 0.0f ? std::fmin(Shield, amount) : 0.0f;
		Shield = std::fmax(Shield - absorbed, 0.0f);
		Health = std::fmax(Health - (amount - absorbed), 0.0f);
		if (bInteger)
		{
			Health = std::floor(Health);
			Shield = std::floor(Shield);
		}

		// Health is read again for each entry: a threshold's function may change it.
		for (uint32_t i = 0; i < Thresholds.Count; ++i)
		{
			const float value = Thresholds.Data[i].Value;
			// Runs on the crossing alone. A drop from 10 to 3 runs thresholds 7 and 3; the next
			// hit starts at 3 and does not run 3 again.
			if (previous > value && value >= Health)
			{
				// A copy: the function may add thresholds and move the list.
				const NDefFileNode function = Thresholds.Data[i].Function;
				RunFunction_Internal(function, GetHandle(), hit.Causer);
			}
		}
	}

	// A depleted entity without bWantsBossDying is stunned as well; UpdateHurtState ends its life
	// when that timer runs out, just as for the dying state.
	if (Alive(Health, Shield) || !bWantsBossDying)
		SetHurtState(HURT_STUNNED);
	else
		SetHurtState(HURT_DYING);

	const NHandle causer = hit.Causer;
	RaiseDamageEvent("OnDamaged", dOnDamaged, causer, hit.Damage, hit.bViaWeakPoint, hit.Type);

	// Tested again after "OnDamaged", so a function there that restores health or shield averts
	// the depletion.
	if (Alive(Health, Shield))
		return;
	if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(this))
		spatial->Game_Curr.Velocity = NVec3();
	if (NCollisionComponent* collision = Resolve<NCollisionComponent>(this))
		collision->SetCollision(false);
	if (NAIComponent* ai = Resolve<NAIComponent>(this))
		ai->Kill();
	StopAllButHurtAnims();
	NEntity* killer = Resolve<NEntity>(causer.Get());
	// Stored as the entity's own handle, or none if the causer no longer resolves, and kept until
	// "OnDied" reports it.
	Killer = killer != nullptr ? killer->GetHandle() : NHandle();
	RaiseDamageEvent("OnDepleted", dOnDepleted, causer, hit.Damage, hit.bViaWeakPoint, hit.Type);
}

bool NHealthComponent::CanBeDamagedBy(DamageInstance& hit)
{
	NAllegianceComponent* own = Resolve<NAllegianceComponent>(this);
	NAllegianceComponent* instigator = Resolve<NAllegianceComponent>(hit.Instigator.Get());
	NAllegianceComponent* causer = Resolve<NAllegianceComponent>(hit.Causer.Get());

	bool verdict = RemInvTime <= 0.0f;
	if (verdict)
	{
		const bool bInstigatorEnemy = instigator != nullptr && NAllegianceComponent::IsEnemy(own, instigator);
		const bool bCauserEnemy = !bInstigatorEnemy && causer != nullptr && NAllegianceComponent::IsEnemy(own, causer);
		// Without an allegiance component of its own the entity has no enemies here, and just the
		// override below can let a hit land.
		verdict = own != nullptr && (bInstigatorEnemy || bCauserEnemy);
	}
	verdict = verdict && (!bIsBoss || hit.bViaWeakPoint) && !bIsWeakPoint && hit.CanDamage;

	// The override is asked even after a refusal, so it can also admit a hit during
	// invulnerability.
	if (dOverrideCanCauseDamage.Functions.Count > 0)
		verdict = dOverrideCanCauseDamage(Owner, hit.Causer, verdict, hit.bViaWeakPoint, hit.Type);
	return verdict;
}

NHealthComponent* NHealthComponent::ResolveHealth(bool* passedOn)
{
	if (passedOn != nullptr)
		*passedOn = false;
	NHealthComponent* current = this;
	// A chain of weak points that loops back on itself stops where it started.
	for (uint32_t hops = 0; current != nullptr && current->bIsWeakPoint; ++hops)
	{
		NAttachmentComponent* attachment = Resolve<NAttachmentComponent>(current);
		NEntity* parent = attachment != nullptr ? attachment->GetParent() : nullptr;
		NHealthComponent* next = parent != nullptr ? parent->GetComponent<NHealthComponent>() : nullptr;
		// For a loop from A to B and back, the walk from A ends on B with passedOn true. The hop
		// limit ends loops that do not include the starting component.
		if (next == nullptr || next == this || hops > 1024)
			break;
		current = next;
		if (passedOn != nullptr)
			*passedOn = true;
	}
	return current;
}

void NHealthComponent::Kill(DamageInstance& hit)
{
	// Covers the shield too: Health 3 and Shield 2 make 5. The modifiers, the amount override and
	// CanBeDamagedBy still apply, so a kill can be refused.
	hit.Damage = Health + Shield;
	hit.bIsKill = true;
	Damage(hit);
}

void NHealthComponent::Heal(DamageInstance& hit)
{
	const float previous = Health;
	float amount = hit.Damage;
	if (bInteger)
		amount = std::fmax(std::floor(amount), 1.0f);
	Health = std::fmin(previous + amount, MaxHealth);
	if (bInteger)
		Health = std::floor(Health);

	const NHandle causer = hit.Causer;
	// Revival is judged against the health before the heal. The invulnerability starts after the
	// event and callbacks have run.
	if (previous <= 0.0f && Health > 0.0f)
	{
		NEntity* owner = Owner;
		RunEvent(NHashedString("OnRevived", false), OwnerHandle(this), causer);
		if (dOnRevived.Functions.Count > 0)
			dOnRevived(owner, causer);
		RemInvTime = MyInvDuration;
	}
	// The first test keeps a heal at full health silent. The second is relative, to absorb
	// rounding: at a maximum of 100 a gap of about 0.001 counts as full.
	if (MaxHealth > previous &&
	    std::fabs(Health - MaxHealth) <= 1e-5f * std::fmin(std::fabs(Health), std::fabs(MaxHealth)))
	{
		NEntity* owner = Owner;
		RunEvent(NHashedString("OnRefilled", false), OwnerHandle(this), causer);
		if (dOnRefilled.Functions.Count > 0)
			dOnRefilled(owner, causer);
	}
}

void NHealthComponent::ResetHealth(NHandle healer)
{
	DamageInstance heal;
	// At full health this is 0, which whole-number mode lifts to 1; the cap in Heal takes it away
	// again.
	heal.Damage = MaxHealth - Health;
	heal.Causer = healer;
	Heal(heal);
}

void NHealthComponent::ApplyKnockback(DamageInstance& hit)
{
	const float length = hit.Direction.length();
	const float inverse = 1.0f / length;
	// A zero Direction has an infinite inverse length, so scale becomes 0 and there is no push.
	// Direction (3, 4, 0) with Knockback 50 gives 3 * 0.2 * 50 = 30.
	const float scale = std::isfinite(inverse) ? inverse : 0.0f;
	hit.Knockback = std::isnan(hit.Knockback) ? 0.0f : std::fabs(hit.Knockback);
	const float push = hit.Direction.x * scale * hit.Knockback;
	// The larger magnitude wins whatever its sign: -30 replaces 20, but 10 does not.
	if (std::fabs(push) > std::fabs(KnockbackSpeed))
		KnockbackSpeed = push;
	// Taken from the latest hit even when its push was too weak to replace the speed.
	KnockbackFalloff = hit.Falloff;
}

void NHealthComponent::KnockbackUpkeep(float dt)
{
	// Between 4 and 10 the entity still counts as knocked back, but its velocity is no longer
	// changed.
	if (std::fabs(KnockbackSpeed) > 10.0f)
	{
		if (NSpatialComponent* spatial = Resolve<NSpatialComponent>(this))
			spatial->Game_Curr.Velocity.x += KnockbackSpeed;
		if (NCollisionComponent* collision = Resolve<NCollisionComponent>(this))
			collision->SetCollisionResponse(CollisionResponse_Slide);
	}
	// Speed 100, falloff 5 and dt 0.02 give decay 0.1 and leave 90. The limit of 1 keeps a long
	// step from reversing the speed.
	const float decay = std::fmin(std::fmax(dt * KnockbackFalloff, 0.0f), 1.0f);
	KnockbackSpeed *= 1.0f - decay;
	// Negated so that a NaN speed is reset to 0 as well.
	if (!(std::fabs(KnockbackSpeed) >= 4.0f))
		KnockbackSpeed = 0.0f;
}

void NHealthComponent::KillKnockback()
{
	KnockbackSpeed = 0.0f;
}

void NHealthComponent::ConditionalKillKnockback(const NCollisionResult& contact)
{
	const auto sign = [](float value) { return value > 0.0f ? 1 : (value < 0.0f ? -1 : 0); };
	// Speed 30 against a normal with x -1 ends, and so does speed 30 on a contact whose normal has
	// no x part.
	if (sign(contact.Normal.x) != sign(KnockbackSpeed))
		KnockbackSpeed = 0.0f;
}

bool NHealthComponent::IsBeingKnockedBack() const
{
	return std::fabs(KnockbackSpeed) >= 4.0f;
}

bool NHealthComponent::SuppressMotion() const
{
	if (bFreezeWhenStunned)
		return MyHurtState > HURT_NONE;
	return MyHurtState > HURT_NONE && !Alive(Health, Shield);
}

void NHealthComponent::SetHurtState(HurtState state)
{
	if (!OwnerHasSprite())
		return;
	// The animation starts on leaving HURT_NONE; a further hit or a change to dying restarts the
	// timer below, not the animation.
	if (state != HURT_NONE && MyHurtState == HURT_NONE)
		PlayHurtAnim();
	if (state == HURT_NONE)
	{
		if (MyHurtState == HURT_NONE)
			return;
		SetOwnerPaletteOverride(NHashedString());
		StopHurtAnims();
		MyHurtState = HURT_NONE;
		return;
	}
	if (state == HURT_STUNNED)
	{
		// At full flashing the four frames take 4/60 of a second; the dying cycle below takes
		// 3/24.
		HurtFlashFreq = 60.0f;
		NumHurtFrames = 4;
		RemStunTime = MyStunDuration;
	}
	else if (state == HURT_DYING)
	{
		HurtFlashFreq = 24.0f;
		NumHurtFrames = 3;
		RemStunTime = MyDyingDuration;
	}
	MyHurtState = state;
}

void NHealthComponent::UpdateHurtState(float dt)
{
	const float previous = RemInvTime;
	RemInvTime = previous - dt;
	// True in the one step that crosses 0, although RemInvTime goes on falling afterwards.
	if (previous > 0.0f && RemInvTime <= 0.0f)
	{
		if (NCollisionComponent* collision = Resolve<NCollisionComponent>(this))
			collision->SetCollision(true);
		if (Alive(Health, Shield) || RemStunTime > 0.0f)
			SetOwnerVisibility(true);
	}

	if (MyHurtState <= HURT_NONE || RemStunTime < 0.0f || !OwnerHasSprite())
		return;
	RemStunTime -= dt;
	// Exactly 0 still counts as running, so a duration of 0 ends on the next step with a positive
	// dt.
	if (RemStunTime >= 0.0f)
		return;
	// Left before the alive test, so an entity healed during its hurt state recovers its palette
	// and lives on.
	SetHurtState(HURT_NONE);
	if (Alive(Health, Shield))
		return;
	// The entity dies: deleted for good now, destroyed at the end of the fixed step.
	NEntity* owner = Owner;
	// Copied before the deletion, so the event and the callbacks report the killer as it stood at
	// death.
	const NHandle killer = Killer;
	DeleteOwnerForGood();
	RunEvent(NHashedString("OnDied", false), OwnerHandle(this), killer);
	if (dOnDied.Functions.Count > 0)
		dOnDied(owner, killer);
}

void NHealthComponent::UpdateHurtRenderState(float)
{
	const float time = NPhysicsClock::EngineTime();
	if (MyHurtState <= HURT_NONE)
	{
		if (RemInvTime > 0.0f && (Alive(Health, Shield) || RemStunTime > 0.0f))
		{
			// A rate that names no whole cycle (NaN, or beyond 32 bits) leaves the visibility as it is.
			int64_t cycle = 0;
			// Even cycles hide the entity and odd ones show it. The rate is the one the last hurt
			// state left in HurtFlashFreq.
			if (TruncateToInt(time * HurtFlashFreq, cycle))
				SetOwnerVisibility((cycle & 1) != 0);
		}
		return;
	}
	if (RemStunTime <= 0.0f || !OwnerHasSprite())
		return;
	// A cycle of no frames (a saved state this code does not write) or a rate or setting that names
	// no whole frame leaves the palette as it is.
	int64_t frame = 0;
	if (NumHurtFrames <= 0 || !TruncateToInt(time * HurtFlashFreq * FlashingSetting(), frame))
		return;
	frame %= NumHurtFrames;
	// Starts the stunned cycle two frames on: whole frame 121 gives 1, then 3, the sprite's own
	// palette. With flashing at 0 it rests on frame 2, "Orange".
	if (MyHurtState == HURT_STUNNED)
		frame = (frame + 2) % NumHurtFrames;
	if (const NHashedString* palette = HurtPalette(MyHurtState, frame))
		SetOwnerPaletteOverride(*palette);
}

void NHealthComponent::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & ETickGroup_GameFixed) != 0)
	{
		// Timers go first, so a hurt state that ends in this step gets no further palette from the
		// call below.
		UpdateHurtState(dt);
		UpdateHurtRenderState(0.0f);
	}
	if ((mask & ETickGroup_Render) != 0)
		UpdateHurtRenderState(dt);
}

void NHealthComponent::Tick_CommitUpdate(float, unsigned char) {}

bool NHealthComponent::SuppressMotionOf(NEntity* entity)
{
	// A null entity or one without a health component answers false.
	NHealthComponent* health = entity != nullptr ? entity->GetComponent<NHealthComponent>() : nullptr;
	return health != nullptr && health->SuppressMotion();
}

void NHealthComponent::ConditionalKillKnockbackOf(NEntity* entity, const NCollisionResult& contact)
{
	if (NHealthComponent* health = entity != nullptr ? entity->GetComponent<NHealthComponent>() : nullptr)
		health->ConditionalKillKnockback(contact);
}
