#pragma once

#include "core/NEntity.h"
#include "entity/NDefinitionApplicator.h"

// The backdrop behind the dialog box.
class NDialogBackdrop : public NEntity
{
	NRTTI_DECLARE(NDialogBackdrop, NEntity)

public:
	explicit NDialogBackdrop(EEnforcement) : NEntity(EEnforcement_None) {}
	~NDialogBackdrop() override = default;

	// The engine's entity-table row: "NDialogBackdrop".
	static const NEntityTableRow CreationRow;
};
