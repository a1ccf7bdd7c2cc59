#pragma once

#include "entity/NSerialComponent.h"

// An empty component: no data, no keys, nothing saved. No definition tag names it.
class WeakComponent : public NSerialComponent
{
	NRTTI_DECLARE(WeakComponent, NSerialComponent)

public:
	explicit WeakComponent(EEnforcement);
	~WeakComponent() override = default;

	// "Weak".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;
};
