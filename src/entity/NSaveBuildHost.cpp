/*
 * Keeps the installed NSaveBuildHost in a file-local pointer and forwards both changelist calls to
 * it, answering 0 while the pointer is null.
 */
#include "entity/NSaveBuildHost.h"

namespace
{
NSaveBuildHost* InstalledHost = nullptr;
}

NSaveBuildHost* NSaveBuildHost::Installed()
{
	return InstalledHost;
}

void NSaveBuildHost::Install(NSaveBuildHost* host)
{
	InstalledHost = host;
}

uint32_t NSaveBuildHost::CallGetEngineChangelist()
{
	return InstalledHost != nullptr ? InstalledHost->GetEngineChangelist() : 0u;
}

uint32_t NSaveBuildHost::CallGetProjectChangelist()
{
	return InstalledHost != nullptr ? InstalledHost->GetProjectChangelist() : 0u;
}
