#include "app/TavrinObjectsHost.h"

#include "app/TavrinGame.h"

NEntity* TavrinObjectsHost::GetGroupManager()
{
	return Game.groupManager;
}

NString TavrinObjectsHost::ResolveLocSource(const char* file, NHashedString section, NHashedString key)
{
	return Game.ResolveLocSource(file, section, key);
}
