/*
 * Runs an actor's fixed step in two halves: the calc half turns the AI's wishes into a prepared
 * motion and the commit half carries it out. Both look the components up afresh and use the same
 * test to choose the crawler, so a change to that test in one half needs the same change in the
 * other. The physics functions run in the order of their numbers, 1 to 3 in calc and 4 to 7 in
 * commit.
 */
#include "player/TavrinEntity.h"

#include "components/NAIComponent.h"
#include "components/NHealthComponent.h"
#include "objects/FlyingComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "player/CrawlComponent.h"

const NEntityTableRow TavrinEntity::CreationRow{"TavrinEntity", &NEntityTableRow::Construct<TavrinEntity>};

namespace
{
// The fixed game step's bit of a tick mask.
constexpr unsigned char FixedStepMask = 2;

bool PhysicsOff(NPhysicsComponent* physics)
{
	return physics == nullptr || physics->bSuppressPhysics;
}
} // namespace

TavrinEntity::TavrinEntity(EEnforcement) : NActorEntity(EEnforcement_None) {}

void TavrinEntity::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & FixedStepMask) == 0)
		return;
	NPhysicsComponent* physics = GetComponent<NPhysicsComponent>();
	if (CrawlComponent* crawl = GetComponent<CrawlComponent>(); crawl != nullptr && PhysicsOff(physics))
	{
		crawl->PrepareMove(dt);
		return;
	}
	// A suppressed physics without a crawler still runs its steps: they hold the motion themselves.
	if (physics == nullptr)
		return;
	physics->Function1_GravityUpkeep(false);
	// These stay zero and false on the non-sentient path, and Function3 still receives them.
	NVec3 move;
	bool jump = false;
	NAIComponent* ai = GetComponent<NAIComponent>();
	if (ai == nullptr || ai->bFakingNonSentience)
		physics->Function2_NonSentient();
	else
	{
		move = ai->GetMoveAttempt();
		jump = ai->GetJumpAttempt();
		NHealthComponent* health = GetComponent<NHealthComponent>();
		// Suppression clears the wishes but does not skip the move step, which then runs with no
		// input.
		if (health != nullptr && health->SuppressMotion())
		{
			move = NVec3();
			jump = false;
		}
		// The jump attempt is both the press and the hold.
		physics->Function2_ApplyMoveAttempt(move, jump, jump, false, dt, false);
	}
	physics->Function3_PrepareIntegration(move, jump, false);
}

void TavrinEntity::Tick_CommitUpdate(float dt, unsigned char mask)
{
	if ((mask & FixedStepMask) == 0)
		return;
	NPhysicsComponent* physics = GetComponent<NPhysicsComponent>();
	NSpatialComponent* spatial = GetComponent<NSpatialComponent>();
	if (CrawlComponent* crawl = GetComponent<CrawlComponent>(); crawl != nullptr && PhysicsOff(physics))
	{
		crawl->Integrate(dt);
		return;
	}
	NHealthComponent* ownHealth = GetComponent<NHealthComponent>();
	NHealthComponent* health = ownHealth != nullptr ? ownHealth->ResolveHealth(nullptr) : nullptr;
	// Tested after the crawler, so an entity with both components crawls while physics is off.
	if (FlyingComponent* flying = GetComponent<FlyingComponent>(); flying != nullptr && PhysicsOff(physics))
	{
		// A dead flyer drifts no further by knockback.
		if (flying->bActive && health != nullptr && health->Health + health->Shield > 0.0f)
			health->KnockbackUpkeep(dt);
		// An inactive or dead flyer still has its transform integrated; only the knockback is
		// skipped.
		if (spatial != nullptr)
			spatial->Integrate(dt);
		return;
	}
	if (physics == nullptr)
	{
		if (spatial != nullptr)
			spatial->Integrate(dt);
		return;
	}
	physics->Function4_CommitUpkeep(dt);
	if (health != nullptr)
		health->KnockbackUpkeep(dt);
	// Knockback is brought up to date before this integration, and the terminal velocity is
	// applied after it.
	physics->Function5_Integrate(dt);
	physics->Function6_ApplyTerminalVelocity();
	physics->Function7_TickGracePeriods(dt);
}

bool TavrinEntity::SetParam(NShaderParamMapping* mapping, NHashedString pass, NShaderParamInformant* informant)
{
	return NShaderParamInformant::SetParam(mapping, pass, informant);
}
