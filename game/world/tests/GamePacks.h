#pragma once

#include "data/NStreamMgr.h"

namespace gametest
{

// Adds the engine's and the game's packs, as built beside the program, to the stream sources once per
// test program (each test case may run in a process of its own).
inline void AddGamePacks()
{
	static bool bAdded = false;
	if (bAdded)
		return;
	NStreamMgr::GetInstance()->AddSourcePack(TAVRIN_ENGINE_PACK);
	NStreamMgr::GetInstance()->AddSourcePack(TAVRIN_GAME_PACK);
	bAdded = true;
}

} // namespace gametest
