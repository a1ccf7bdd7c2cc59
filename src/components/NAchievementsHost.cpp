/*
 * Holds one unowned host pointer and forwards pushes through it; a host must be uninstalled before
 * it dies, or the pointer dangles.
 */
#include "components/NAchievementsHost.h"

namespace
{
NAchievementsHost* InstalledHost = nullptr;
}

NAchievementsHost* NAchievementsHost::Installed()
{
	return InstalledHost;
}

void NAchievementsHost::Install(NAchievementsHost* host)
{
	InstalledHost = host;
}

void NAchievementsHost::CallOnAchievementPushed(const NHashedString& name)
{
	if (InstalledHost != nullptr)
		InstalledHost->OnAchievementPushed(name);
}
