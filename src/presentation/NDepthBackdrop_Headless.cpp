#include "presentation/NDepthBackdrop.h"

// The headless build has no renderer: the backdrop is a bare entity there and asks no host.

NDepthBackdrop::NDepthBackdrop(EEnforcement) : NEntity(EEnforcement_None) {}

NDepthBackdrop::~NDepthBackdrop() = default;

NRenderableInterface* NDepthBackdrop::GetBackdropRenderable()
{
	return nullptr;
}
