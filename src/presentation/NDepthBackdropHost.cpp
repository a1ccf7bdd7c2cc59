/*
 * Routes the backdrop's three questions to one installed host, held in a plain pointer that
 * Install overwrites without deleting the previous host. The static calls test that pointer each
 * time, so a host installed or removed later affects later calls only, not renderables or
 * materials already handed out.
 */
#include "presentation/NDepthBackdropHost.h"

#include "presentation/NDepthBackdropQuad.h"

namespace
{
NDepthBackdropHost* InstalledHost = nullptr;
}

NDepthBackdropHost* NDepthBackdropHost::Installed()
{
	return InstalledHost;
}

void NDepthBackdropHost::Install(NDepthBackdropHost* host)
{
	InstalledHost = host;
}

NRenderableInterface* NDepthBackdropHost::CallGetNewDepthBackdropRenderable()
{
	return InstalledHost != nullptr ? InstalledHost->GetNewDepthBackdropRenderable() : nullptr;
}

NMaterialInterface* NDepthBackdropHost::CallGetNewDepthBackdropMaterial()
{
	return InstalledHost != nullptr ? InstalledHost->GetNewDepthBackdropMaterial()
	                                : new NDepthBackdropMaterial(EEnforcement_None);
}

NHashedString NDepthBackdropHost::CallGetDefaultBackdropGroupName()
{
	return InstalledHost != nullptr ? InstalledHost->GetDefaultBackdropGroupName()
	                                : NHashedString(DefaultBackdropGroupName);
}
