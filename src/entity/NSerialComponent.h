#pragma once

#include "core/NHashedString.h"
#include "entity/NDefinedComponent.h"

// A defined component that can write and read its state for saves under a tag.
class NSerialComponent : public NDefinedComponent
{
	NRTTI_DECLARE(NSerialComponent, NDefinedComponent)

public:
	explicit NSerialComponent(EEnforcement) : NDefinedComponent(EEnforcement_None) {}
	~NSerialComponent() override = default;

	// The tag its saved state is filed under; gNullStr for none.
	virtual NHashedString GetSerialDataTag() { return gNullStr; }
	// Writes the component's saved state; nothing here.
	virtual void CollateSerialData() {}
};
