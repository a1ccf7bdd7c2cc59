#pragma once

#include "core/NComponent.h"
#include "core/NVector.h"

// The entity's transform: its current position in world units.
class NSpatialComponent : public NComponent
{
	NRTTI_DECLARE(NSpatialComponent, NComponent)

public:
	explicit NSpatialComponent(EEnforcement) : NComponent(EEnforcement_None) {}
	~NSpatialComponent() override = default;

	const NVec3& GetPosition() const { return Position; }
	void SetPosition(const NVec3& position) { Position = position; }

	NVec3 Position;
};
