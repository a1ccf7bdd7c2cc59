#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's roles in collecting: it can be collected, it can collect, or both. "trycollect" runs
// the collectable's "OnCollected" when the other entity is a collector. The roles are not saved.
class NCollectComponent : public NSerialComponent
{
	NRTTI_DECLARE(NCollectComponent, NSerialComponent)

public:
	explicit NCollectComponent(EEnforcement);
	~NCollectComponent() override = default;

	void SetIsCollectable(bool bCollectable) { IsCollectable = bCollectable; }
	// The action row of "trycollect".
	static void AddActionRows();

	// Events, then "Role": "collectable" or "collector" (any case) sets that role; any other value
	// changes nothing, and a role once set stays.
	void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates, bool bFromSave) override;
	// "Collect".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Collect".
	static const NComponentTableRow CreationRow;

	bool IsCollectable = false;
	bool IsCollector = false;
};
