#pragma once

#include "core/NHandle.h"
#include "core/NUtilVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// A start point: an entity at whose place the player can arrive when a room loads without an entry
// name. Every start point is in the game's list of starts (StartList) from its construction to its
// destruction; the player's room placement sorts that list and takes the first.
class DebugStartComponent : public NSerialComponent
{
	NRTTI_DECLARE(DebugStartComponent, NSerialComponent)

public:
	// Priority 0; enters its own handle in StartList when the game keeps one.
	explicit DebugStartComponent(EEnforcement);
	// Leaves StartList.
	~DebugStartComponent() override;

	// The base, then "Priority" as a decimal integer when the block has the key.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "DebugStart".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The higher value comes first.
	int32_t Priority = 0;

	// The game's list of start handles, in order of construction (GameHost::GetStartList);
	// null without a game. The game outlives every start point it lists.
	static NUtilVector<NHandle>* StartList();
	// The tags "Start" and "DebugStart".
	static const NComponentTableRow CreationRow;
};
