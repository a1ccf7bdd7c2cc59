#pragma once

#include "app/NBaseGame.h"
#include "data/NConfigFile.h"

namespace apptest
{
// A fresh registry and game object on a desktop of the given size, with the engine's variables
// registered the way start-up does it (callbacks suppressed, then flushed). A game object of a derived
// class may be passed in; the fixture owns and deletes it.
class GameFixture
{
public:
	GameFixture(int desktopWidth, int desktopHeight, bool flush = true, NBaseGame* game = nullptr)
	{
		NConfigFile::DestroyInstance();
		Game = game != nullptr ? game : new NBaseGame();
		Game->SetDesktopSize(desktopWidth, desktopHeight);
		Config = NConfigFile::GetInstance();
		Config->ToggleSuppressCallbacks(true);
		Game->registerConfigVars();
		if (flush)
			Config->ToggleSuppressCallbacks(false);
	}
	~GameFixture()
	{
		delete Game;
		NConfigFile::DestroyInstance();
	}
	GameFixture(const GameFixture&) = delete;
	GameFixture& operator=(const GameFixture&) = delete;

	NBaseGame* Game;
	NConfigFile* Config;
};
} // namespace apptest
