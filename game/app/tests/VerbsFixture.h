#pragma once

// The game's script verbs and questions through the engine's logic: the tables fixture with the
// standard symbols for the tokenizer, and either the shared fake of the game (VerbsFixture) or the
// game object with its literal handler ("bossmusic", "pname") (GameVerbsFixture). Lines run through
// NLogicCore::Action and Query.
#include "GameTablesFixture.h"
#include "app/NBaseGame.h"
#include "VerbsTestSupport.h"
#include "tables/TavrinTables.h"

// The verbs with every area's rows, what they ask of the game answered by the shared fake (Host).
class VerbsFixture : public AreaVerbsFixture
{
protected:
	VerbsFixture() : AreaVerbsFixture(TavrinTables::Lists()) {}
};

// The verbs on the game object, for the cases that ask the game itself: its music voice, its literal
// handler ("bossmusic", "pname"), its persistent entities or its hosts.
class GameVerbsFixture : public GameTablesFixture, protected VerbLines
{
protected:
	void SetUp() override
	{
		GameTablesFixture::SetUp();
		NString::SeedStandardSymbols();
		NLogicCore::dLiteralHandler.Functions.clear();
		NLogicCore::dLiteralHandler.Functions.push(&NBaseGame::StaticLiteralHandler);
	}
	void TearDown() override
	{
		Game.playerEntity = nullptr;
		Game.worldEntity = nullptr;
		Game.ClearDynamicEntities(false);
		NLogicCore::dLiteralHandler.Functions.clear();
		NString::Symbols.clear();
		GameTablesFixture::TearDown();
	}
};
