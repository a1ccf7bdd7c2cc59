#pragma once

#include "core/NEntity.h"
#include "entity/NDefinitionApplicator.h"

// The backdrop drawn behind the world at depth.
class NDepthBackdrop : public NEntity
{
	NRTTI_DECLARE(NDepthBackdrop, NEntity)

public:
	explicit NDepthBackdrop(EEnforcement) : NEntity(EEnforcement_None) {}
	~NDepthBackdrop() override = default;

	// The engine's entity-table row: "NDepthBackdrop".
	static const NEntityTableRow CreationRow;
};
