#pragma once

#include "core/NHashedString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Marks an entity whose saved state carries over a level restart after a death that does not end the
// game, and names the blocks of its package that do not carry over. It has no behaviour of its own:
// the death sequence reads the "Rollover" block it leaves in the package.
class RolloverComponent : public NSerialComponent
{
	NRTTI_DECLARE(RolloverComponent, NSerialComponent)

public:
	explicit RolloverComponent(EEnforcement);
	~RolloverComponent() override = default;

	// The base, then the "Text" of every "Exception" child, in order, each added unless listed already
	// (definition and saved data merge). The "Rollover" key is not read.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "Rollover".
	NHashedString GetSerialDataTag() override;
	// "Rollover" = "True" (so the block is never empty), then one "Exception" child per entry.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;
	// True: a deleted entity's package still receives the block.
	bool PostDeleteRelevant() override { return true; }

	// Serial data tags whose blocks do not carry over, without duplicates, in the order first seen.
	NUtilVector<NHashedString> Exceptions;

	// The definition tag "Rollover".
	static const NComponentTableRow CreationRow;
};
