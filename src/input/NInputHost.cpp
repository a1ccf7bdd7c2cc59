/*
 * Forwards the input layer's questions to one installed host object, or answers with defaults when
 * there is none.
 */
#include "input/NInputHost.h"

#include "input/NEngineControls.h"

namespace
{
NInputHost* InstalledHost = nullptr;
}

NInputHost* NInputHost::Installed()
{
	return InstalledHost;
}

// The previous host is only forgotten, not deleted; its owner must remove it here before
// destroying it.
void NInputHost::Install(NInputHost* host)
{
	InstalledHost = host;
}

void NInputHost::CallSetUpDefaultControlBindings()
{
	// A host replaces the engine's bindings, it does not add to them.
	if (InstalledHost != nullptr)
		InstalledHost->SetUpDefaultControlBindings();
	else
		NEngineControls::SetUpDefaultControlBindings();
}

void NInputHost::CallOnPrimaryDeviceChanged(EHighLevelDevice previous, EHighLevelDevice current)
{
	if (InstalledHost != nullptr)
		InstalledHost->OnPrimaryDeviceChanged(previous, current);
}

bool NInputHost::CallGamePaused()
{
	return InstalledHost != nullptr && InstalledHost->GamePaused();
}

int NInputHost::CallDemoModeDevice()
{
	return InstalledHost != nullptr ? InstalledHost->DemoModeDevice() : 0;
}
