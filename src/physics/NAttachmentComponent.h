#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

class NEntity;

// Makes the entity follow the entity it rides on, its parent (the basing component's Base).
// Reads the events of its block; saves nothing.
class NAttachmentComponent : public NSerialComponent
{
	NRTTI_DECLARE(NAttachmentComponent, NSerialComponent)

public:
	explicit NAttachmentComponent(EEnforcement);
	~NAttachmentComponent() override = default;

	// The Base of the entity's basing component; null without one.
	NEntity* GetParent();

	// "Attachment".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The engine's creation-table row: "Attach", "Attachment".
	static const NComponentTableRow CreationRow;
};
