#pragma once

#include "entity/NDefinitionApplicator.h"
#include "presentation/NActorEntity.h"

// An actor entity with nothing of its own.
class NPlainEntity : public NActorEntity
{
	NRTTI_DECLARE(NPlainEntity, NActorEntity)

public:
	explicit NPlainEntity(EEnforcement) : NActorEntity(EEnforcement_None) {}
	~NPlainEntity() override = default;

	// The engine's entity-table row: "NPlainEntity".
	static const NEntityTableRow CreationRow;
};
