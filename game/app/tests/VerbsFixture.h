#pragma once

// The game's script verbs and questions through the engine's logic: the tables fixture with the
// standard symbols for the tokenizer, and either the shared fake of the game (VerbsFixture) or the
// game object with its literal handler ("bossmusic", "pname") (GameVerbsFixture). Lines run through
// NLogicCore::Action and Query.
#include "GameTablesFixture.h"
#include "app/NBaseGame.h"
#include "base/tests/FakeGameHost.h"
#include "physics/NSpatialComponent.h"

// The lines and motion every verbs case uses.
struct VerbLines
{
	static void Act(const char* line, NHandle self = NHandle(), NHandle other = NHandle())
	{
		NLogicCore::Action(NString(line), self, other);
	}
	static bool Ask(const char* line, NHandle self = NHandle(), NHandle other = NHandle())
	{
		return NLogicCore::Query(NString(line), self, other);
	}
	static NSpatialComponent* Spatial(NEntity* entity) { return entity->GetComponent<NSpatialComponent>(); }
	// Sets the entity's current position, velocity and acceleration.
	static void SetMotion(NEntity* entity, NVec3 position, NVec3 velocity, NVec3 acceleration)
	{
		NSpatialComponent* spatial = Spatial(entity);
		spatial->Game_Curr.Position = position;
		spatial->Game_Curr.Velocity = velocity;
		spatial->Game_Curr.Acceleration = acceleration;
		spatial->Init();
	}
};

// The verbs with what they ask of the game answered by the shared fake (Host): its player, world,
// world component, sprite camera and sources; the entities the verbs hand to it (Host.Added) are
// destroyed by ClearAdded() and when the case ends.
class VerbsFixture : public TablesFixture, protected VerbLines
{
protected:
	void SetUp() override
	{
		TablesFixture::SetUp();
		NString::SeedStandardSymbols();
	}
	void TearDown() override
	{
		ClearAdded();
		NString::Symbols.clear();
		TablesFixture::TearDown();
	}
	void ClearAdded()
	{
		for (NEntity* entity : Host.Added)
			NEntityFactory::DestroyEntity(entity);
		Host.Added.clear();
	}

	FakeGameHost Host;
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

// Expects a vector equal to (x, y, z) within a small tolerance, naming the case.
#define EXPECT_VEC3(actual, ex, ey, ez, what)                                                                          \
	do                                                                                                                 \
	{                                                                                                                  \
		const NVec3 v_ = (actual);                                                                                     \
		EXPECT_NEAR(v_.x, (ex), 1e-3f) << (what);                                                                      \
		EXPECT_NEAR(v_.y, (ey), 1e-3f) << (what);                                                                      \
		EXPECT_NEAR(v_.z, (ez), 1e-3f) << (what);                                                                      \
	} while (false)
