#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Attaches the entity to a parent entity. Reads the events of its block; saves nothing yet.
class NAttachmentComponent : public NSerialComponent
{
	NRTTI_DECLARE(NAttachmentComponent, NSerialComponent)

public:
	explicit NAttachmentComponent(EEnforcement);
	~NAttachmentComponent() override = default;

	// "Attachment".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Attach", "Attachment".
	static const NComponentTableRow CreationRow;
};
