/*
 * Keeps the host in one file-local pointer that Install overwrites, so the latest host answers
 * CallIsDead until Remove is given that same host.
 */
#include "physics/NDeathHost.h"

namespace
{
NDeathHost* InstalledHost = nullptr;
}

NDeathHost* NDeathHost::Installed()
{
	return InstalledHost;
}

void NDeathHost::Install(NDeathHost* host)
{
	InstalledHost = host;
}

void NDeathHost::Remove(NDeathHost* host)
{
	if (InstalledHost == host)
		InstalledHost = nullptr;
}

bool NDeathHost::CallIsDead(NEntity* entity)
{
	return entity != nullptr && InstalledHost != nullptr && InstalledHost->IsDead(entity);
}
