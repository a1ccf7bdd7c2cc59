// What the console asks of the parts of the program around it: the clock, the game's pause and product
// texts, the console font and the backdrop.
#include "app/NGameConsole.h"

#include <cstring>

#include "core/NTimer.h"
#include "app/NBaseGame.h"

float NGameConsole::Now()
{
	return gTimer != nullptr ? gTimer->getAbsoluteTime() : 0.0f;
}

void NGameConsole::FillBanner(char (&banner)[3][2][kOutputChars + 1])
{
	NBaseGame* game = NBaseGame::GetInstance();
	if (game == nullptr)
		return;
	const char* name = game->GetProjectName();
	if (name != nullptr)
	{
		std::strncpy(banner[0][0], name, kOutputChars);
		banner[0][0][kOutputChars] = '\0';
	}
}

void NGameConsole::PauseGame(bool) {}

NFont* NGameConsole::GetConsoleFont()
{
	return nullptr;
}

void NGameConsole::ShowBackdrop(bool) {}

void NGameConsole::SetBackdropHeight(float) {}
