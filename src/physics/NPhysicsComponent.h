#pragma once

#include <cstdint>

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NBasingComponent;
class NCollisionResult;

// The entity's platformer motion: gravity, jumps and movement speed. Today only the calls the
// swept move, the spatial component and the collision component make; each answers as an entity
// without a physics component would be treated. Reads the events of its block; saves nothing yet.
class NPhysicsComponent : public NSerialComponent
{
	NRTTI_DECLARE(NPhysicsComponent, NSerialComponent)

public:
	explicit NPhysicsComponent(EEnforcement);
	~NPhysicsComponent() override = default;

	// Before and after the swept move of the entity's own step. Nothing yet.
	virtual void PreMove();
	virtual void PostMove();
	// May change a contact the sweep has just accepted. Leaves it unchanged.
	virtual void OverrideCollisionResult(NCollisionResult& result);
	// May change the slide blends. Leaves them unchanged.
	virtual void OverrideSlideAlphas(float& horizontal, float& vertical, bool velocityPass);
	// A blocking contact facing up, and one within 15 degrees of vertical. Nothing yet.
	virtual void Land(const NCollisionResult& contact);
	virtual void HitWall(const NCollisionResult& contact);
	// Whether a contact with this entity may base (mover, this entity). True.
	virtual bool AllowBasingCollision(NBasingComponent* mover, NBasingComponent* other,
	                                  const NCollisionResult& contact);
	// Whether shallow ledges let this entity through from above too. False.
	virtual bool IgnoreShallowLedges();

	// "Physics".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Physics", "Jump", "Gravity".
	static const NComponentTableRow CreationRow;

	// While set there are no landing or wall hooks.
	bool bSuppressPhysics = false;
	// Bounces still damped: above 0 counts down, 0 damps none, below 0 damps every bounce.
	int32_t BouncesRemaining = 0;
	// The factor of a damped bounce.
	float BounceDampening = 1.0f;
};
