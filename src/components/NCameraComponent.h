#pragma once

#include "core/NMat4.h"
#include "core/NMathUtil.h"
#include "core/NTickable.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "render/NCamera.h"

// The engine's single screen shake: one record shared by every camera component, stepped at a
// fixed period of game time by whichever camera component commits first in a fixed step.
struct NCameraShake
{
	// Fraction of the intensity removed per second of elapsed game time at each update (capped at 1).
	float FadeRate = 3.0f;
	float XScale = 1.0f;
	float YScale = 1.0f;
	// Multiplies the depth offset at each update.
	float ZFactor = 0.0f;
	// Current strength; below 0.5 the shake is off.
	float Intensity = 0.0f;
	// Seconds of game time between updates.
	float Period = 1.0f / 24.0f;
	// Game time of the last update; -1 before the first.
	float LastUpdateTime = -1.0f;
	// Current offsets before scaling by the intensity.
	float OffsetX = 0.0f;
	float OffsetY = 0.0f;
	float OffsetZ = 0.0f;
};

// Ties an entity to the camera it is drawn with and owns the screen shake. Ticks in the fixed
// step (commit pass only) and in rendered frames (nothing), priority 0. Saves nothing: every
// application of its block, a saved one included, takes the game's default camera again.
class NCameraComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(NCameraComponent, NSerialComponent)

public:
	explicit NCameraComponent(EEnforcement);
	~NCameraComponent() override = default;

	// Events, then camera = the game's default camera for components, then "Adaptable".
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Camera".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Nothing.
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	// In the fixed step: catches the shake up with the game time, one update per period.
	void Tick_CommitUpdate(float dt, unsigned char mask) override;
	// One catch-up of the shake record to game time now (what the fixed-step commit runs).
	static void UpdateShake(float now);

	// The view-projection drawing hands to shaders: the identity without a camera; the viewport's
	// pixel space when Adaptable; the camera's view x shake translation x projection while the
	// intensity is at least 0.5; else the camera's view-projection.
	NMat4 GetModifiedViewProj();
	// The origin without a camera; else the camera's position, plus the scaled shake offset while
	// the intensity is at least 0.5.
	NVec3 GetModifiedPos();

	// The camera in use (not owned), or null.
	NCamera* GetCamera() { return camera; }
	void SetCamera(NCamera* newCamera) { camera = newCamera; }

	// S(x): the sine table read with linear interpolation, x in radians (0 to 2 pi and a little past).
	static float TableSine(float x);
	// The "ScreenShake" setting of "Accessibility"; 1 when it is not registered.
	static float ShakeScale();

	// The engine's creation-table row: "Cam", "Camera".
	static const NComponentTableRow CreationRow;

	static NCameraShake Shake;
	// The shared table of sin(2 pi i / 256) (gSineTable256).
	static constexpr const float* sintable = gSineTable256;

	// The camera the entity is drawn with; not owned.
	NCamera* camera = nullptr;
	bool Adaptable = false;
};
