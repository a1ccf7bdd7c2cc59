/*
 * Forwards the actor components' questions to a single host pointer, tested for null on every call
 * so that components also work with no game installed. The pointer is not owned: whoever installs
 * a host must remove it before destroying it.
 */
#include "components/NActorHost.h"

namespace
{
NActorHost* InstalledHost = nullptr;
}

NActorHost* NActorHost::Installed()
{
	return InstalledHost;
}

void NActorHost::Install(NActorHost* host)
{
	InstalledHost = host;
}

void NActorHost::CallGameDoCheckpoint(NHandle checkpoint, NHandle other, const NString& hint)
{
	if (InstalledHost != nullptr)
		InstalledHost->GameDoCheckpoint(checkpoint, other, hint);
}

NEntity* NActorHost::CallFindNamedEntity(const NHashedString& name)
{
	return InstalledHost != nullptr ? InstalledHost->FindNamedEntity(name) : nullptr;
}

uint32_t NActorHost::CallGetFixedTimeSeed()
{
	return InstalledHost != nullptr ? InstalledHost->GetFixedTimeSeed() : 0u;
}

NString NActorHost::CallResolveSource(const NString& source)
{
	return InstalledHost != nullptr ? InstalledHost->ResolveSource(source) : source;
}
