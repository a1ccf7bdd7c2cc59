#pragma once

#include "core/NHandle.h"
#include "core/NString.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A checkpoint the entity offers: its hints go, one call each, to the game's checkpoint hook, which
// decides what a checkpoint stores. The component itself saves nothing.
class NCheckpointComponent : public NSerialComponent
{
	NRTTI_DECLARE(NCheckpointComponent, NSerialComponent)

public:
	explicit NCheckpointComponent(EEnforcement);
	~NCheckpointComponent() override = default;

	// Runs the game's checkpoint hook once per hint, in order, with this component's handle and other;
	// nothing without hints.
	void DoCheckpointWith(NHandle other);
	// The action row of "checkpoint".
	static void AddActionRows();

	// Events, then appends (never clears) the block's own "Hint", then the "Name" of each child "Hint"
	// block in order (children without one add nothing).
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Checkpoint".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Check", "Checkpoint".
	static const NComponentTableRow CreationRow;

	// The hint texts in the order read; a text read twice is listed twice.
	NUtilVector<NString> Hints;
};
