#include "core/NPrefPath.h"

#include <sys/stat.h>

#include <SDL.h>

#include "core/NCore.h"

bool GetPrefPath(const char* application, std::string& out)
{
	out.clear();
	// Threads that outlive the game (logging, HTTP) may get here after the settings are gone.
	NCore* core = NCore::GetInstance();
	if (core == nullptr || application == nullptr)
		return false;
	char* path = SDL_GetPrefPath(core->GetPublisherName(), application);
	if (path == nullptr)
		return false;
	out = path;
	SDL_free(path);
	return !out.empty();
}

int CreateFolder(const char* path)
{
	if (path == nullptr || path[0] == 0)
		return -1;
	return mkdir(path, 0777);
}
