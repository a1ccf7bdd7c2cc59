#pragma once

// Script verbs and questions through the engine's logic with only some areas' rows: the rows fixture
// with the standard symbols for the tokenizer and the shared fake of the game (Host), which answers
// what the verbs ask (its player, world, world component, cameras and sources) and keeps the entities
// the verbs hand to it (Host.Added), destroyed by ClearAdded() and when the case ends. Lines run
// through NLogicCore::Action and Query.
#include <span>

#include "RowsTestSupport.h"
#include "base/tests/FakeGameHost.h"
#include "entity/NLogicCore.h"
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

class AreaVerbsFixture : public RowsFixture, protected VerbLines
{
protected:
	explicit AreaVerbsFixture(std::span<const AreaRows> areas) : RowsFixture(areas) {}
	explicit AreaVerbsFixture(const AreaRows& area) : RowsFixture(area) {}

	void SetUp() override
	{
		RowsFixture::SetUp();
		NString::SeedStandardSymbols();
	}
	void TearDown() override
	{
		ClearAdded();
		NString::Symbols.clear();
		RowsFixture::TearDown();
	}
	void ClearAdded()
	{
		for (NEntity* entity : Host.Added)
			NEntityFactory::DestroyEntity(entity);
		Host.Added.clear();
	}

	FakeGameHost Host;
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
