/*
 * Hands world objects the group manager the game currently holds.
 */
#include "app/TavrinObjectsHost.h"

#include "app/TavrinGame.h"

NEntity* TavrinObjectsHost::GetGroupManager()
{
	return Game.groupManager;
}
