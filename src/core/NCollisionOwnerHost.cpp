/*
 * Holds the single installed host pointer and passes collision owner lookups on to it.
 */
#include "core/NCollisionOwnerHost.h"

namespace
{
NCollisionOwnerHost* InstalledHost = nullptr;
}

NCollisionOwnerHost* NCollisionOwnerHost::Installed()
{
	return InstalledHost;
}

void NCollisionOwnerHost::Install(NCollisionOwnerHost* host)
{
	InstalledHost = host;
}

void NCollisionOwnerHost::Remove(NCollisionOwnerHost* host)
{
	if (InstalledHost == host)
		InstalledHost = nullptr;
}

NRTTIBase* NCollisionOwnerHost::CallCollisionOwnerOf(NRTTIBase* primitive)
{
	// Filtering null here keeps the promise that CollisionOwnerOf receives a non-null primitive.
	if (primitive == nullptr || InstalledHost == nullptr)
		return nullptr;
	return InstalledHost->CollisionOwnerOf(primitive);
}
