#include "app/NStartup.h"

#include <SDL.h>
#include <unistd.h>

#include "core/NString.h"
#include "core/NTimer.h"
#include "data/NPath.h"
#include "data/NStreamMgr.h"

NStartup* NStartup::Instance = nullptr;

NStartup::NStartup()
{
	// The program's folder, with its final slash; empty when the link cannot be read in full.
	const NString folder = NPath::GetExecDir();
	if (folder.getString() != nullptr && folder.getString()[0] != '\0')
	{
		// When the move fails the working folder stays as it was, as it does without a folder.
		[[maybe_unused]] const int moved = chdir(folder.getString());
	}
	NStreamMgr::GetInstance()->AddSourceFolder("");

	SDL_SetMainReady();
	// Failures show in the later SDL calls that need the subsystem. Audio starts on its own: SDL undoes
	// every subsystem of a call when one of them fails, and a machine without sound still plays.
	SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER |
	         SDL_INIT_EVENTS);
	SDL_InitSubSystem(SDL_INIT_AUDIO);
	SDL_DisableScreenSaver();
	gTimer->init();
}
