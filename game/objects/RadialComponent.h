#pragma once

#include "core/NTickable.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Moves its entity on a circle around the place it stood when first placed (a position of exactly
// (0, 0) counts as not placed yet): radius Grow t + InitRadius, eased in from 0 over the first 0.2 s,
// angle Spin turns per second from Phase turns, its horizontal sense mirrored by the facing. Writes the
// position, and the velocity and acceleration of the circle. Saves nothing.
class RadialComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(RadialComponent, NSerialComponent)

public:
	explicit RadialComponent(EEnforcement);
	~RadialComponent() override = default;

	// Events, then "Grow", "Spin", "Phase", "InitRadius".
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// The base's, then UpdatePosition(true).
	void PostLoad(NHandle handle, bool bHadPackage) override;
	// "Radial".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Fixed step only: ElapsedTime advances, then UpdatePosition(false).
	void Tick_CalcUpdate(float dt, unsigned char mask) override;
	void Tick_CommitUpdate(float, unsigned char) override {}

	// Places the entity on its circle for ElapsedTime (taking the centre first when it has none);
	// with init the spatial history is reset. Nothing without a spatial or facing component.
	void UpdatePosition(bool init);

	float Grow = 0.0f;
	float Spin = 0.0f;
	float Phase = 0.0f;
	float InitRadius = 0.0f;
	bool bHasCenter = false;
	NVec3 Center;
	float ElapsedTime = 0.0f;

	static constexpr float EaseTime = 0.2f;
	static constexpr float FullTurn = 6.2831855f;

	// The definition tag "Radial".
	static const NComponentTableRow CreationRow;
};
