// What the console asks of the parts of the program around it: the clock, the game's pause and product
// texts, the console font and the backdrop.
#include "app/NGameConsole.h"

#include <cstdio>

#include "app/NBaseGame.h"
#include "core/NTimer.h"
#include "ui/NConsoleBackdrop.h"
#include "ui/NDefaultFont.h"

float NGameConsole::Now()
{
	return gTimer != nullptr ? gTimer->getAbsoluteTime() : 0.0f;
}

void NGameConsole::FillBanner(char (&banner)[3][2][kOutputChars + 1])
{
	NBaseGame* game = NBaseGame::GetInstance();
	if (game == nullptr)
		return;
	auto put = [](char* out, const char* text)
	{ std::snprintf(out, kOutputChars + 1, "%s", text != nullptr ? text : ""); };
	put(banner[0][0], game->GetProjectName());
	put(banner[0][1], game->GetProjectVersion());
	put(banner[1][0], game->GetEngineName());
	const NString engineVersion = game->GetEngineVersion();
	put(banner[1][1], engineVersion.getString());
}

void NGameConsole::PauseGame(bool paused)
{
	if (NBaseGame* game = NBaseGame::GetInstance())
		game->PauseGame(paused);
}

NFont* NGameConsole::GetConsoleFont()
{
	NBaseGame* game = NBaseGame::GetInstance();
	return game != nullptr ? game->GetDefaultConsoleFont() : nullptr;
}

void NGameConsole::ShowBackdrop(bool shown)
{
	if (Backdrop != nullptr)
		Backdrop->bVisible = shown;
}

void NGameConsole::SetBackdropHeight(float height)
{
	if (Backdrop != nullptr)
		Backdrop->SetHeight(height);
}
