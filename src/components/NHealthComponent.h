#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NCollisionResult;
class NEntity;

// The entity's health, maximum health and shield. Reads the events of its block; saves nothing yet.
// Today only the calls the physics makes, each answering "no effect".
class NHealthComponent : public NSerialComponent
{
	NRTTI_DECLARE(NHealthComponent, NSerialComponent)

public:
	// How a hit left the entity.
	enum HurtState : int32_t
	{
		HURT_NONE = 0,
		HURT_STUNNED = 1,
		HURT_DYING = 2,
	};

	// Also installs the physics layer's look-ups of motion suppression and knockback.
	explicit NHealthComponent(EEnforcement);
	~NHealthComponent() override = default;

	// Whether a knockback or stun holds the entity still this step. False.
	bool SuppressMotion();
	// The knockback's per-step upkeep, from the owner's commit pass. Nothing yet.
	void KnockbackUpkeep(float dt);
	// Ends a running knockback when the entity hits a wall while standing. Nothing yet.
	void ConditionalKillKnockback(const NCollisionResult& contact);

	// "Health".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The health component that takes hits aimed at this one: this one until weak points exist.
	NHealthComponent* ResolveHealth(bool* passedOn);
	// Current hurt state, and the sequence played on entering one (the default name: none).
	HurtState MyHurtState = HURT_NONE;
	NHashedString MyHurtAnim;

	// The engine's creation-table row: "Health".
	static const NComponentTableRow CreationRow;

	// The look-ups the physics layer calls through: the entity's health component, when it has one.
	static bool SuppressMotionOf(NEntity* entity);
	static void ConditionalKillKnockbackOf(NEntity* entity, const NCollisionResult& contact);
};
