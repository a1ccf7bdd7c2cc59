/*
 * Turns panel fractions into a piece's matrix and looks up a requester's placement through its
 * name.
 */
#include "ui/NDialogBackdrop.h"

const NEntityTableRow NDialogBackdrop::CreationRow{"NDialogBackdrop", &NEntityTableRow::Construct<NDialogBackdrop>};

NMat4 NDialogBackdrop::PlacementMatrix(const DialogPlacement& p)
{
	// With w 0.5 and x 0.25 the quad spans -0.5 to 0.5 across.
	return CreateScaleMatrix(NVec3(p.w, p.h, 1.0f)) * CreateTranslationMatrix(NVec3(p.w - 1.0f, 1.0f - p.h, 0.0f)) *
	       CreateTranslationMatrix(NVec3(2.0f * p.x, -2.0f * p.y, 0.0f));
}

DialogPlacement NDialogBackdrop::PlacementFor(NShaderParamInformant* requester)
{
	NHashedString name = gNullStr;
	if (PieceNames.exists(requester))
		name = PieceNames[requester];
	return Placements.exists(name) ? Placements[name] : DialogPlacement();
}
