#pragma once

#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"

// Says what its entity throws or attaches next. Only the class is here so far: it reads nothing and
// saves nothing.
class AttachmentInformantComponent : public NSerialComponent
{
	NRTTI_DECLARE(AttachmentInformantComponent, NSerialComponent)

public:
	explicit AttachmentInformantComponent(EEnforcement);
	~AttachmentInformantComponent() override = default;

	// "AttachmentInformant".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// The definition tags "Throw" and "AttachmentInformant".
	static const NComponentTableRow CreationRow;
};
