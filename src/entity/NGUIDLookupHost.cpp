/*
 * Keeps one unowned host pointer and sends each GUID lookup through it.
 */
#include "entity/NGUIDLookupHost.h"

namespace
{
NGUIDLookupHost* InstalledHost = nullptr;
}

NGUIDLookupHost* NGUIDLookupHost::Installed()
{
	return InstalledHost;
}

void NGUIDLookupHost::Install(NGUIDLookupHost* host)
{
	InstalledHost = host;
}

void NGUIDLookupHost::Remove(NGUIDLookupHost* host)
{
	if (InstalledHost == host)
		InstalledHost = nullptr;
}

bool NGUIDLookupHost::CallFindGUID(NRTTIBase* object, uint32_t& guid)
{
	// The tests run left to right, so guid stays untouched when either pointer is null.
	return object != nullptr && InstalledHost != nullptr && InstalledHost->FindGUID(object, guid);
}
