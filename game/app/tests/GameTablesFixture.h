#pragma once

// The tables fixture with a game object without a window, for the cases that ask the game itself (its
// player, dynamic entities, world, music voice, literal handler or string tables).
#include "TablesFixture.h"
#include "app/TavrinGame.h"

class GameTablesFixture : public TablesFixture
{
protected:
	TavrinGame Game;
};
