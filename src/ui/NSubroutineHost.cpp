/*
 * Forwards the font request to the installed host and answers null while the file-local pointer is
 * null.
 */
#include "ui/NSubroutineHost.h"

namespace
{
NSubroutineHost* InstalledHost = nullptr;
}

NSubroutineHost* NSubroutineHost::Installed()
{
	return InstalledHost;
}

void NSubroutineHost::Install(NSubroutineHost* host)
{
	InstalledHost = host;
}

NFont* NSubroutineHost::CallGetDefaultMenuFont()
{
	return InstalledHost != nullptr ? InstalledHost->GetDefaultMenuFont() : nullptr;
}
