#pragma once

#include "core/NDelegate.h"
#include "core/NMat4.h"
#include "core/NQuat.h"
#include "core/NTickable.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "physics/NCollisionInterface.h"

class NEntity;

// One full transform and motion state.
struct NSpatialState
{
	NVec3 Position;
	// The identity at construction.
	NQuat Rotation = NQuat(1.0f, NVec3());
	NVec3 Scale = NVec3(1.0f, 1.0f, 1.0f);
	// World units per second, and per second squared.
	NVec3 Velocity;
	NVec3 Acceleration;
};

// The entity's transform and motion, kept for the fixed step (previous and current) and for
// drawing (previous and current interpolated frame). The controller of the entity's collision
// primitives. Its own tick only interpolates the drawing state (group 4); the owning entity
// calls Integrate in its commit pass of the fixed step.
class NSpatialComponent : public NSerialComponent, public NCollisionInterfaceController, public NTickableGameFixed
{
	NRTTI_DECLARE(NSpatialComponent, NSerialComponent)

public:
	explicit NSpatialComponent(EEnforcement);
	~NSpatialComponent() override = default;

	// Copies Game_Curr into Game_Prev and both drawing states: the entity is placed, not moved.
	void Init();
	// One fixed step of motion over dt seconds: velocity-Verlet, the swept move, then the queued
	// pushes and the riders; CarriedDeltas are settled in every step, also with dt 0. Virtual so tests
	// can record the owner's calls.
	virtual void Integrate(float dt);
	// Moves the entity from `from` to `to` against the collision space and handles every contact.
	// May run inside another swept move's callbacks (each call has its own work lists).
	void DoSweptMove(const NVec3& from, const NVec3& to);
	// Render_Prev = Render_Curr; Render_Curr = Game_Prev blended toward Game_Curr by alpha.
	void Interpolate(float alpha);

	void Tick_CalcUpdate(float dt, unsigned char group) override;
	// With group bit 4: Interpolate by the clock's interpolation fraction.
	void Tick_CommitUpdate(float dt, unsigned char group) override;

	// Scale x rotation x translation of Render_Curr.
	NMat4 GetWorldMatrix();
	// Scale x rotation x m x translation of Render_Curr.
	NMat4 GetWorldMatrixRotInj(NMat4 m);
	// GetWorldMatrix with the translation's x and y snapped to whole units; phaseLocked first moves
	// them to the nearest value whose fraction is the reference's.
	NMat4 GetWorldMatrixQuantized(bool phaseLocked, NVec3 reference);
	// Rounds Game_Curr.Position x and y half up and moves every rider along.
	void HACK_RoundToInteger();
	// Adds delta to Game_Curr.Position here and, depth first, on every rider (each entity once).
	void HACK_ApplyRoundingDelta(const NVec3& delta);

	// Controller operations: the current game state; the owner is this component. The collision space
	// reads Game_Curr.Position directly when it checks a kept box, so the position is not overridden.
	NVec3 GetPosition() const final { return Game_Curr.Position; }
	NQuat GetRotation() const override { return Game_Curr.Rotation; }
	NVec3 GetScale() const override { return Game_Curr.Scale; }
	NRTTIBase* GetCollisionOwner() override { return this; }
	// Forwarded to the owner's physics component when there is one.
	void OverrideCollisionResult(NCollisionResult& result) override;
	void OverrideSlideAlphas(float& horizontal, float& vertical, bool velocityPass) override;

	// Child blocks "Position", "Velocity", "Acceleration", "Scale" (each a "Vector" whose keys
	// overwrite their coordinate, through AppendMotionVector) and "Rotation" ("Vector" with "Axis" and
	// "Angle"), then the saved "Game_Curr.*" entries (one with a part IsMotionNumber refuses is left out
	// whole, with a Dev Error line), then Init.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Spatial".
	NHashedString GetSerialDataTag() override;
	// The EZ entries "Game_Curr.Position", ".Velocity", ".Acceleration", ".Scale".
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Space", "Spatial".
	static const NComponentTableRow CreationRow;
	// The action row of "zeromovement".
	static void AddActionRows();

	NSpatialState Game_Prev;
	NSpatialState Game_Curr;
	NSpatialState Render_Prev;
	NSpatialState Render_Curr;
	// A swept move with contacts moves the entity to the sweep's end.
	bool bApplySweepPosition = true;
	// A swept move changes Game_Curr.Velocity for blocking contacts.
	bool bApplySweepResponse = true;
	// (owner, contact) for every contact of every swept move of this entity.
	NDelegate<VOID_TYPE, NEntity*, NCollisionResult const&> OnCollision;
	// (owner, new position, whether contacts were recorded) once a swept move has placed the entity.
	NDelegate<VOID_TYPE, NEntity*, NVec3 const&, bool> OnSetPosition;
	// Displacements pushes and bases gave this entity since its last Integrate.
	NUtilVector<NVec3> CarriedDeltas;

	// (moving entity, entity touched) for every contact of every swept move with an entity.
	static NDelegate<VOID_TYPE, NEntity*, NEntity*> OnGlobalCollision;

private:
	void ApplySlide(NVec3& velocity, const NVec3& normal, NCollisionInterface* primitive);
	// The rounding walk; visited holds the entities already moved, so a cycle of riders ends.
	void ApplyRoundingDelta(const NVec3& delta, NUtilVector<NEntity*>& visited);
};
