#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// The entity's behaviours. Reads the events of its block; saves nothing yet.
class NAIComponent : public NSerialComponent
{
	NRTTI_DECLARE(NAIComponent, NSerialComponent)

public:
	explicit NAIComponent(EEnforcement);
	~NAIComponent() override = default;

	// "AI".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Whether the player lies on the side the entity faces (facing x times the offset to the player
	// is at least 0); false without the player, a facing or a position.
	bool FacingPlayer() const;
	// The query row of "facingplayer".
	static void AddQueryRows();

	// The engine's creation-table row: "AI".
	static const NComponentTableRow CreationRow;
};
