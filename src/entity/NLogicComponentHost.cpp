/*
 * Passes the logic's requests to one host pointer, read afresh on each call, so a replacement
 * answers the next request.
 */
#include "entity/NLogicComponentHost.h"

namespace
{
NLogicComponentHost* InstalledHost = nullptr;
}

NLogicComponentHost* NLogicComponentHost::Installed()
{
	return InstalledHost;
}

void NLogicComponentHost::Install(NLogicComponentHost* host)
{
	InstalledHost = host;
}

NEntity* NLogicComponentHost::CallFindTaggedEntity(const NHashedString& tag)
{
	return InstalledHost != nullptr ? InstalledHost->FindTaggedEntity(tag) : nullptr;
}

int NLogicComponentHost::CallAllegianceTest(NEntity* self, NEntity* other, bool bFriendly)
{
	// Test against -1 explicitly: used as a truth value it would read as true, like 1.
	return InstalledHost != nullptr ? InstalledHost->AllegianceTest(self, other, bFriendly) : -1;
}

void NLogicComponentHost::CallBuiltInVariable(NHandle self, NHandle other, const NString& name, GenericData& out)
{
	// Without a host, out keeps whatever value the caller gave it.
	if (InstalledHost != nullptr)
		InstalledHost->BuiltInVariable(self, other, name, out);
}
