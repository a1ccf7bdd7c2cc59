#pragma once

#include "core/NEntity.h"
#include "core/NHashedString.h"
#include "core/NMat4.h"
#include "core/NUtilMap.h"
#include "entity/NDefinitionApplicator.h"
#include "render/NShaderParamInformant.h"
#include "ui/NDialogComponent.h"

class DialogBackdropQuad;
class NShaderParamMapping;

// The background of the dialog box's panels: one hidden screen-aligned quad per piece ("Dialog",
// "Portrait", "ItemDesc"), each placed every frame by the box through Placements, framed by the
// shader "__Vorn_Default_HUD_Backdrop.fxo". The game builds it once among its assets under the name
// "Dialog Backdrop". Needs a current GL context once InitializeForRenderGroup has run.
class NDialogBackdrop : public NEntity, public NShaderParamInformant
{
	NRTTI_DECLARE(NDialogBackdrop, NEntity)

public:
	// Empty maps, no quad.
	explicit NDialogBackdrop(EEnforcement);
	// Deletes the pieces, then the quad.
	~NDialogBackdrop() override;

	// Adds a renderable component, the shared quad and the three pieces in group; only the component
	// without a running renderer.
	void InitializeForRenderGroup(NHashedString group);
	// Adds one hidden piece for panel name in group, placed at (0, 0, 0, 0).
	void CreateInstance(NHashedString group, NHashedString name);
	// "wvpMat", "AspectRatio", "CornerScale" and "CenterScale" of the requesting piece; anything else
	// goes to the base informant.
	bool SetParam(NShaderParamMapping* mapping, NHashedString passName, NShaderParamInformant* requester) override;

	// The placement matrix of (w, h, x, y) in panel-space fractions: maps the quad's corners at +-1 onto
	// the rectangle from (x, y) to (x + w, y + h) in normalized device coordinates.
	static NMat4 PlacementMatrix(const DialogPlacement& placement);
	// The placement the requester's piece reads (the empty name's for an unknown requester).
	DialogPlacement PlacementFor(NShaderParamInformant* requester);

	// The engine's entity-table row: "NDialogBackdrop".
	static const NEntityTableRow CreationRow;

	DialogBackdropQuad* Quad = nullptr;
	NUtilMap<NHashedString, NShaderParamInformant*> PieceNames;
	NUtilMap<DialogPlacement, NHashedString> Placements;
};
