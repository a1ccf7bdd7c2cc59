#include "ui/NDialogBackdrop.h"

// The headless build has no renderer: the backdrop keeps its placements but has no pieces.

NDialogBackdrop::NDialogBackdrop(EEnforcement) : NEntity(EEnforcement_None) {}

NDialogBackdrop::~NDialogBackdrop() = default;

void NDialogBackdrop::InitializeForRenderGroup(NHashedString) {}

void NDialogBackdrop::CreateInstance(NHashedString, NHashedString name)
{
	Placements[name] = DialogPlacement();
}

bool NDialogBackdrop::SetParam(NShaderParamMapping* mapping, NHashedString passName, NShaderParamInformant* requester)
{
	return NShaderParamInformant::SetParam(mapping, passName, requester);
}
