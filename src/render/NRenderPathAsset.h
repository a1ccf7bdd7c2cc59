#pragma once

#include "core/NRTTIBase.h"

// The base of everything a render path can name: passes, groups, renderables, materials and render
// targets. Adds no data.
class NRenderPathAsset : public NRTTIBase
{
	NRTTI_DECLARE(NRenderPathAsset, NRTTIBase)

public:
	explicit NRenderPathAsset(EEnforcement) : NRTTIBase(EEnforcement_None) {}
	~NRenderPathAsset() override = default;
};
