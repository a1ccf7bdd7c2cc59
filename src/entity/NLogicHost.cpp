/*
 * Keeps the installed NLogicHost in one file-local pointer and forwards the static calls to it
 * while it is set.
 */
#include "entity/NLogicHost.h"

namespace
{
NLogicHost* InstalledHost = nullptr;
}

NLogicHost* NLogicHost::Installed()
{
	return InstalledHost;
}

void NLogicHost::Install(NLogicHost* host)
{
	// Neither the previous nor the new host is deleted here, so an owner must install null or
	// another host before destroying its own.
	InstalledHost = host;
}

NHandle NLogicHost::CallGetPlayerHandle()
{
	return InstalledHost != nullptr ? InstalledHost->GetPlayerHandle() : NHandle();
}

NHandle NLogicHost::CallGetPlayerProxyHandle()
{
	return InstalledHost != nullptr ? InstalledHost->GetPlayerProxyHandle() : NHandle();
}

NHandle NLogicHost::CallGetWorldHandle()
{
	return InstalledHost != nullptr ? InstalledHost->GetWorldHandle() : NHandle();
}

void NLogicHost::CallCheckAchievements(const NString& text)
{
	if (InstalledHost != nullptr)
		InstalledHost->CheckAchievements(text);
}

void NLogicHost::CallUnlockAchievement(NHashedString name)
{
	if (InstalledHost != nullptr)
		InstalledHost->UnlockAchievement(name);
}
