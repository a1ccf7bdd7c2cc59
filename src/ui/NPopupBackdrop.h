#pragma once

#include "core/NEntity.h"
#include "entity/NDefinitionApplicator.h"

class NRenderableInterface;

// The strip behind popups: an entity holding one hidden PopupBackdropQuad under the null name, which
// the popup component scales to its message. The engine's assets create it as "Popup Backdrop" and put
// its quad in the HUD's backdrop group.
class NPopupBackdrop : public NEntity
{
	NRTTI_DECLARE(NPopupBackdrop, NEntity)

public:
	// Adds the hidden quad under the null name; without a running renderer (or in the headless build)
	// the entity has none.
	explicit NPopupBackdrop(EEnforcement);
	// Deletes the renderables.
	~NPopupBackdrop() override;

	// The quad, or null (headless, or without a renderable component).
	NRenderableInterface* GetQuad();

	// The engine's entity-table row: "NPopupBackdrop".
	static const NEntityTableRow CreationRow;
};
