#pragma once

#include "data/NStreamMgr.h"
#include "support/TestSupport.h"

namespace gametest
{

// Adds the engine's and the game's packs, as built beside the program, to the stream sources once per
// test program (each test case may run in a process of its own).
inline void AddGamePacks()
{
	static bool bAdded = false;
	if (bAdded)
		return;
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Engine.npk").c_str());
	NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath("Tavrin.npk").c_str());
	bAdded = true;
}

} // namespace gametest
