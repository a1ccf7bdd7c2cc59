#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Lets the entity push others. Reads the events of its block; saves nothing yet.
class NPusherComponent : public NSerialComponent
{
	NRTTI_DECLARE(NPusherComponent, NSerialComponent)

public:
	explicit NPusherComponent(EEnforcement);
	~NPusherComponent() override = default;

	// "Pusher".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Pusher".
	static const NComponentTableRow CreationRow;
};
