/*
 * Forwards entity lookups and hot-load notices to one replaceable host pointer.
 */
#include "entity/NLiveEntityHost.h"

namespace
{
NLiveEntityHost* InstalledHost = nullptr;
}

NLiveEntityHost* NLiveEntityHost::Installed()
{
	return InstalledHost;
}

void NLiveEntityHost::Install(NLiveEntityHost* host)
{
	InstalledHost = host;
}

void NLiveEntityHost::Remove(NLiveEntityHost* host)
{
	// Install A, then B: Remove(A) changes nothing, and Remove(B) leaves null, since A is not
	// remembered.
	if (InstalledHost == host)
		InstalledHost = nullptr;
}

NEntity* NLiveEntityHost::CallFindEntityByGUID(uint32_t guid)
{
	return InstalledHost != nullptr ? InstalledHost->FindEntityByGUID(guid) : nullptr;
}

void NLiveEntityHost::CallHotLoadEntityData(NEntity* entity, NSerialDataPackage& package)
{
	if (InstalledHost != nullptr)
		InstalledHost->HotLoadEntityData(entity, package);
}
