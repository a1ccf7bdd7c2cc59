#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Marks an entity built before the others of its room: the game asks the definitions for the block
// ("EarlyBuild", NEntityFactory::HasTag); the component only reads its events and writes one key.
class NEarlyBuildComponent : public NSerialComponent
{
	NRTTI_DECLARE(NEarlyBuildComponent, NSerialComponent)

public:
	explicit NEarlyBuildComponent(EEnforcement);
	~NEarlyBuildComponent() override = default;

	// "EarlyBuild".
	NHashedString GetSerialDataTag() override;
	// "NoKill" = "true" in the block's own keys when the owner's GUID is 0x40000000 or more (either of
	// its two highest bits); otherwise nothing. Nothing reads it back.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "EarlyBuild".
	static const NComponentTableRow CreationRow;
};
