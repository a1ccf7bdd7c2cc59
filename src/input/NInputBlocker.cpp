/*
 * Forwards the blocking question through one unowned pointer, which must be cleared before the
 * blocker it names dies.
 */
#include "input/NInputBlocker.h"

namespace
{
NInputBlocker* InstalledBlocker = nullptr;
}

NInputBlocker* NInputBlocker::Installed()
{
	return InstalledBlocker;
}

void NInputBlocker::Install(NInputBlocker* blocker)
{
	InstalledBlocker = blocker;
}

bool NInputBlocker::CallIsBlockingInput()
{
	return InstalledBlocker != nullptr && InstalledBlocker->IsBlockingInput();
}
