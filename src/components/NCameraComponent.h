#pragma once

#include "components/NCamera.h"
#include "core/NComponent.h"

// The entity-borne camera.
class NCameraComponent : public NComponent
{
	NRTTI_DECLARE(NCameraComponent, NComponent)

public:
	explicit NCameraComponent(EEnforcement) : NComponent(EEnforcement_None) {}
	~NCameraComponent() override = default;

	NCamera* GetCamera() { return &Camera; }

	NCamera Camera;
};
