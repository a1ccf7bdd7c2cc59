/*
 * Forwards facing queries to the one installed host; the fallback (1, 1, 1) leaves an offset
 * multiplied by it unchanged, so callers need no test of their own.
 */
#include "physics/NFacingHost.h"

namespace
{
NFacingHost* InstalledHost = nullptr;
}

NFacingHost* NFacingHost::Installed()
{
	return InstalledHost;
}

void NFacingHost::Install(NFacingHost* host)
{
	InstalledHost = host;
}

void NFacingHost::Remove(NFacingHost* host)
{
	if (InstalledHost == host)
		InstalledHost = nullptr;
}

NVec3 NFacingHost::CallFacingScalar(NEntity* entity)
{
	if (entity == nullptr || InstalledHost == nullptr)
		return NVec3(1.0f, 1.0f, 1.0f);
	return InstalledHost->FacingScalar(entity);
}
