/*
 * Installs the game's dialog host and the dialog verbs, and later removes the host only if it is
 * still the installed one.
 */
#include "app/NBaseGame.h"

#include "ui/NDialogVerbs.h"

void NBaseGame::InstallDialogHooks()
{
	NDialogHost::Install(&DialogHost);
	NDialogVerbs::Install();
}

void NBaseGame::RemoveDialogHooks()
{
	if (NDialogHost::Installed() == &DialogHost)
		NDialogHost::Install(nullptr);
}
