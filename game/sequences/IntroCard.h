#pragma once

#include "core/NEntity.h"
#include "entity/NDefinitionApplicator.h"

// A card of the intro sequence and the ending. Only the class is here so far: its definition gives
// it everything it has.
class IntroCard : public NEntity
{
	NRTTI_DECLARE(IntroCard, NEntity)

public:
	explicit IntroCard(EEnforcement);
	~IntroCard() override = default;

	// The game's entity-table row: "IntroCard".
	static const NEntityTableRow CreationRow;
};
