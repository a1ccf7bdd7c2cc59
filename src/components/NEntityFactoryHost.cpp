/*
 * Holds one pointer to the game's host and forwards the entity factory's calls to it. Each
 * forwarder checks the pointer first, so the factory works with no host installed. The pointer is
 * not owned: whoever installs a host must remove it before destroying it.
 */
#include "components/NEntityFactoryHost.h"

namespace
{
NEntityFactoryHost* InstalledHost = nullptr;
}

NEntityFactoryHost* NEntityFactoryHost::Installed()
{
	return InstalledHost;
}

void NEntityFactoryHost::Install(NEntityFactoryHost* host)
{
	InstalledHost = host;
}

void NEntityFactoryHost::CallPostBuildEntity(NEntity* entity)
{
	if (InstalledHost != nullptr)
		InstalledHost->PostBuildEntity(entity);
}

void NEntityFactoryHost::CallPreDestroyEntity(NEntity* entity, bool bSaving)
{
	if (InstalledHost != nullptr)
		InstalledHost->PreDestroyEntity(entity, bSaving);
}

void NEntityFactoryHost::CallHotLoadEntityData(NEntity* entity, NSerialDataPackage& package)
{
	if (InstalledHost != nullptr)
		InstalledHost->HotLoadEntityData(entity, package);
}

int NEntityFactoryHost::CallCompareEntitiesForSaveOrder(NEntity* const* a, NEntity* const* b)
{
	return InstalledHost != nullptr ? InstalledHost->CompareEntitiesForSaveOrder(a, b) : 0;
}
