/*
 * Routes component requests to the one installed game host through static calls that test for a
 * host first, so callers need no null check of their own.
 */
#include "components/NComponentGameHost.h"

namespace
{
// Not owned: replacing or removing a host deletes nothing, and a host must be removed with
// Install(nullptr) before it is destroyed, or later calls would use a dangling pointer.
NComponentGameHost* InstalledHost = nullptr;
}

NComponentGameHost* NComponentGameHost::Installed()
{
	return InstalledHost;
}

void NComponentGameHost::Install(NComponentGameHost* host)
{
	InstalledHost = host;
}

NCamera* NComponentGameHost::CallGetDefaultCameraForComponents()
{
	return InstalledHost != nullptr ? InstalledHost->GetDefaultCameraForComponents() : nullptr;
}

void NComponentGameHost::CallAddDynamicEntity(NEntity* entity)
{
	if (InstalledHost != nullptr)
		InstalledHost->AddDynamicEntity(entity);
}

void NComponentGameHost::CallRemoveDynamicEntity(NEntity* entity)
{
	if (InstalledHost != nullptr)
		InstalledHost->RemoveDynamicEntity(entity);
}

NFont* NComponentGameHost::CallGetDefaultInGameFont()
{
	return InstalledHost != nullptr ? InstalledHost->GetDefaultInGameFont() : nullptr;
}

bool NComponentGameHost::CallIsFixedGameStep()
{
	return InstalledHost != nullptr && InstalledHost->IsFixedGameStep();
}

void NComponentGameHost::CallGetRenderSurface(float& width, float& height, float& viewportWidth, float& viewportHeight)
{
	// Gives the host its promised starting values, and doubles as the answer without one.
	width = height = viewportWidth = viewportHeight = 1.0f;
	if (InstalledHost != nullptr)
		InstalledHost->GetRenderSurface(width, height, viewportWidth, viewportHeight);
}
