#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NMat4.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "physics/NCollisionResult.h"
#include "render/NShaderParamInformant.h"

class NCollisionSphere;
class NRenderableInterface;

// A timed three-phase melee swing: wind-up (0.05 s), swing (0.125 s) and recovery (0.1 s). While it
// runs it fades the entity's attempted movement out and back in, plays "Throw" as the swing begins,
// sweeps a sphere of radius 0.8 along an arc about the entity's local x axis during the swing to find
// what the blow strikes, and supplies "wvpMat" of an optional blade renderable. Game code drives it:
// Attack starts a swing, OverrideMoveAttempt advances it (once per step), Tick runs the hit test.
// Reads no keys and saves nothing. Main thread only; Tick is not reentrant.
class NMeleeComponent : public NSerialComponent, public NShaderParamInformant
{
	NRTTI_DECLARE(NMeleeComponent, NSerialComponent)

public:
	// Creates the hit sphere (a trace primitive of the collision space).
	explicit NMeleeComponent(EEnforcement);
	// Removes the blade renderable from every render group and deletes it, then the hit sphere.
	~NMeleeComponent() override;

	// Starts a swing; ignored while one runs.
	void Attack();
	// Advances the swing by dt (at most one phase ends per call, without carrying the excess) and
	// scales move by 1 - the phase's damping. Nothing while idle.
	void OverrideMoveAttempt(float dt, NVec3& move);
	// The hit test at the current swing position; nothing outside the swing phase or without a
	// spatial component. Leaves what it struck in StruckHealth, StruckShield, StruckDirection and
	// bStruckShielded (cleared first); nothing acts on them here. dt is unused.
	void Tick(float dt);
	// The swing's pose for presentation: sweep, progress and extent by phase.
	void SetHandVars(float& sweep, float& progress, float& extent);
	// The blade's world matrix from the owner's drawn transform; zero scale outside the swing phase
	// and without a spatial component.
	NMat4 GetWorldMat();
	// "wvpMat": GetWorldMat x the view-projection of the owner's camera component's camera. Any other
	// name, and "wvpMat" without a camera, goes along the deferred-informant chain.
	bool SetParam(NShaderParamMapping* mapping, NHashedString name, NShaderParamInformant* informant) override;

	// Takes ownership of the renderable that draws the blade (deleting one held before) and makes its
	// informant defer to this component. Null drops the blade.
	void SetBladeRenderable(NRenderableInterface* renderable);

	// "Melee".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Melee".
	static const NComponentTableRow CreationRow;

	// 0 idle, 1 wind-up, 2 swing, 3 recovery.
	int32_t Phase = 0;
	// Seconds, by phase; entry 0 unused.
	float PhaseDuration[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	float PhaseElapsed[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	NRenderableInterface* BladeRenderable = nullptr;
	NCollisionSphere* HitSphere = nullptr;

	// Where the last swing-phase Tick's sweep ended.
	NVec3 SweepEnd;
	// What the last Tick struck: the health component's handle (null: nothing), its shield's, the
	// horizontal unit direction from it to the attacker (zero when they coincide or it has no
	// spatial component), and whether its shield faces that way.
	NHandle StruckHealth;
	NHandle StruckShield;
	NVec3 StruckDirection;
	bool bStruckShielded = false;

	// The one result list every melee sweep reuses; emptied without releasing its storage.
	static NUtilVector<NCollisionResult> HitResults;

private:
	// p, the swing reach factor c and the angle theta for the swing phase's progress.
	void SwingPose(float& reach, float& angle) const;
};
