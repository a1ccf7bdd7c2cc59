#include "ui/NPopupBackdrop.h"

// The headless build has no renderer: the backdrop is a bare entity there.

NPopupBackdrop::NPopupBackdrop(EEnforcement) : NEntity(EEnforcement_None) {}

NPopupBackdrop::~NPopupBackdrop() = default;

NRenderableInterface* NPopupBackdrop::GetQuad()
{
	return nullptr;
}
