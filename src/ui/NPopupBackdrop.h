#pragma once

#include "core/NEntity.h"
#include "entity/NDefinitionApplicator.h"

// The backdrop behind popups.
class NPopupBackdrop : public NEntity
{
	NRTTI_DECLARE(NPopupBackdrop, NEntity)

public:
	explicit NPopupBackdrop(EEnforcement) : NEntity(EEnforcement_None) {}
	~NPopupBackdrop() override = default;

	// The engine's entity-table row: "NPopupBackdrop".
	static const NEntityTableRow CreationRow;
};
