/*
 * Forwards the intro chain's requests to one installed host through a file-local pointer, tested
 * at each call so that they work before installation and after removal.
 */
#include "ui/NSplashHost.h"

namespace
{
NSplashHost* InstalledHost = nullptr;
}

NSplashHost* NSplashHost::Installed()
{
	return InstalledHost;
}

void NSplashHost::Install(NSplashHost* host)
{
	// The earlier host is replaced without being deleted.
	InstalledHost = host;
}

NSubroutine* NSplashHost::CallGetNextSplashCinematic()
{
	return InstalledHost != nullptr ? InstalledHost->GetNextSplashCinematic() : nullptr;
}

int NSplashHost::CallQuickStart()
{
	return InstalledHost != nullptr ? InstalledHost->QuickStart() : 0;
}

void NSplashHost::CallOnNewGameStart()
{
	if (InstalledHost != nullptr)
		InstalledHost->OnNewGameStart();
}

NGameMenu* NSplashHost::CallGetTitleScreenMenu(bool flag)
{
	return InstalledHost != nullptr ? InstalledHost->GetTitleScreenMenu(flag) : nullptr;
}
