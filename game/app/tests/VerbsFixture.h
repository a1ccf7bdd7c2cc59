#pragma once

// The game's script verbs and questions through the engine's logic: the tables fixture with the game
// object, the standard symbols for the tokenizer, and the game's literal handler ("bossmusic",
// "pname"). Lines run through NLogicCore::Action and Query.
#include "GameTablesFixture.h"
#include "app/NBaseGame.h"
#include "physics/NSpatialComponent.h"

class VerbsFixture : public GameTablesFixture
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

// Expects a vector equal to (x, y, z) within a small tolerance, naming the case.
#define EXPECT_VEC3(actual, ex, ey, ez, what)                                                                          \
	do                                                                                                                 \
	{                                                                                                                  \
		const NVec3 v_ = (actual);                                                                                     \
		EXPECT_NEAR(v_.x, (ex), 1e-3f) << (what);                                                                      \
		EXPECT_NEAR(v_.y, (ey), 1e-3f) << (what);                                                                      \
		EXPECT_NEAR(v_.z, (ez), 1e-3f) << (what);                                                                      \
	} while (false)
