#pragma once

#include "entity/NSerialComponent.h"

// The empty model of a component: no data, no keys, nothing saved. No definition tag names it.
class _SampleComponent : public NSerialComponent
{
	NRTTI_DECLARE(_SampleComponent, NSerialComponent)

public:
	explicit _SampleComponent(EEnforcement);
	~_SampleComponent() override = default;

	// The base's only.
	void PostLoad(NHandle creator, bool hadSavedData) override;
	// "_Sample".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;
};
