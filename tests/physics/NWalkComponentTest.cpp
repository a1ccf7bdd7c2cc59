// Footsteps and the walk cycle of the walk component; sounds are recorded by a stand-in player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PhysicsBodySupport.h"
#include "entity/EntityTestSupport.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NWalkComponent.h"

using physicstest::PhysicsTest;

namespace
{

struct Played
{
	std::string Name;
	float Volume;
};

std::vector<Played> gPlayed;
std::set<std::string> gLoaded;

bool RecordFootstep(const NHashedString& name, float volume)
{
	const std::string text = name.getString() != nullptr ? name.getString() : "";
	if (gLoaded.count(text) == 0)
		return false;
	gPlayed.push_back({text, volume});
	return true;
}

// The footstep number the component draws for the next rand() of a generator seeded with seed,
// after skip draws.
int FootNumber(unsigned seed, int skip)
{
	std::srand(seed);
	for (int i = 0; i < skip; ++i)
		(void)std::rand();
	return static_cast<int>((static_cast<double>(std::rand()) + 0.5) * (1.0 / 2147483648.0) * 4.0) + 1;
}

class WalkComponentTest : public PhysicsTest
{
protected:
	void SetUp() override
	{
		PhysicsTest::SetUp();
		gPlayed.clear();
		gLoaded.clear();
		for (const char* foot : {"Right", "Left"})
		{
			for (int n = 1; n <= 4; ++n)
				gLoaded.insert(std::string("Footstep_") + foot + "_" + std::to_string(n));
		}
		Previous = NWalkComponent::PlayFootstep;
		NWalkComponent::PlayFootstep = &RecordFootstep;
		Entity.reset(new NEntity(EEnforcement_None));
		Physics = Entity->AddComponent<NPhysicsComponent>();
		Walk = Entity->AddComponent<NWalkComponent>();
		Physics->bGrounded = true;
		std::srand(Seed);
	}

	void TearDown() override
	{
		NWalkComponent::PlayFootstep = Previous;
		Entity.reset();
		PhysicsTest::TearDown();
	}

	static constexpr unsigned Seed = 1234u;
	NWalkComponent::FootstepPlayer Previous = nullptr;
	std::unique_ptr<NEntity> Entity;
	NPhysicsComponent* Physics = nullptr;
	NWalkComponent* Walk = nullptr;
};

TEST_F(WalkComponentTest, StepsEveryThreeUnitsAlternatingFeetAndFading)
{
	const NVec3 velocity(2.0f, 0.0f, 0.0f);
	std::vector<size_t> playedAfter;
	for (int call = 0; call < 7; ++call)
	{
		Walk->Walk(0.5f, velocity);
		playedAfter.push_back(gPlayed.size());
	}
	EXPECT_EQ(playedAfter, (std::vector<size_t>{1, 1, 1, 2, 2, 2, 3})) << "the first call and every third after";
	ASSERT_EQ(gPlayed.size(), 3u);
	EXPECT_EQ(gPlayed[0].Name, "Footstep_Right_" + std::to_string(FootNumber(Seed, 0)));
	EXPECT_FLOAT_EQ(gPlayed[0].Volume, 0.95f);
	EXPECT_EQ(gPlayed[1].Name, "Footstep_Left_" + std::to_string(FootNumber(Seed, 1)));
	EXPECT_FLOAT_EQ(gPlayed[1].Volume, 0.9025f);
	EXPECT_EQ(gPlayed[2].Name.rfind("Footstep_Right_", 0), 0u);
	EXPECT_FLOAT_EQ(gPlayed[2].Volume, 0.95f * 0.95f * 0.95f);

	for (int call = 0; call < 60; ++call)
		Walk->Walk(0.5f, velocity);
	EXPECT_FLOAT_EQ(Walk->StepVolume, 0.7f) << "the volume holds at 0.7";
	EXPECT_GE(Walk->CyclePos, 0.0f);
	EXPECT_LT(Walk->CyclePos, 6.0f);
}

TEST_F(WalkComponentTest, NothingPlaysOffTheGroundButTheCountdownMoves)
{
	Physics->bGrounded = false;
	Walk->Walk(0.5f, NVec3(2.0f, 0.0f, 0.0f));
	EXPECT_TRUE(gPlayed.empty());
	EXPECT_EQ(Walk->StepCountdown, 3.0f);
	EXPECT_FLOAT_EQ(Walk->StepVolume, 0.95f);
	EXPECT_EQ(Walk->CyclePos, 1.0f);
	EXPECT_EQ(Walk->NextFoot, 0) << "no step was played";

	std::unique_ptr<NEntity> bare(new NEntity(EEnforcement_None));
	NWalkComponent* lone = bare->AddComponent<NWalkComponent>();
	lone->Walk(0.5f, NVec3(2.0f, 0.0f, 0.0f));
	EXPECT_TRUE(gPlayed.empty()) << "without a physics component";
}

TEST_F(WalkComponentTest, StoppingPlaysOneFullStepAndResetsTheCycle)
{
	Walk->Walk(0.5f, NVec3(2.0f, 0.0f, 0.0f));
	Walk->Walk(0.5f, NVec3(2.0f, 0.0f, 0.0f));
	gPlayed.clear();
	Walk->Walk(0.5f, NVec3(0.0f, 0.0f, 0.0f));
	ASSERT_EQ(gPlayed.size(), 1u);
	EXPECT_EQ(gPlayed[0].Volume, 1.0f);
	EXPECT_EQ(Walk->CyclePos, 0.0f);
	EXPECT_EQ(Walk->StepCountdown, -1.0f);
	Walk->Walk(0.5f, NVec3());
	EXPECT_EQ(gPlayed.size(), 1u) << "a second call at rest plays nothing";

	// dt 0 with a lateral velocity is not stopping; only z counts as standing still.
	Walk->Walk(0.5f, NVec3(2.0f, 0.0f, 0.0f));
	gPlayed.clear();
	Walk->Walk(0.0f, NVec3(2.0f, 0.0f, 0.0f));
	EXPECT_TRUE(gPlayed.empty());
	EXPECT_EQ(Walk->LastStride, 0.0f);
	Walk->Walk(0.5f, NVec3());
	EXPECT_TRUE(gPlayed.empty()) << "no stopping step after a call that did not move";
	Walk->Walk(0.5f, NVec3(2.0f, 0.0f, 0.0f));
	gPlayed.clear();
	Walk->Walk(0.0f, NVec3(0.0f, 0.0f, 5.0f));
	EXPECT_EQ(gPlayed.size(), 1u) << "a velocity along z only counts as stopping";
}

TEST_F(WalkComponentTest, AMissingSoundKeepsTheFoot)
{
	gLoaded.clear();
	Walk->Walk(0.5f, NVec3(2.0f, 0.0f, 0.0f));
	EXPECT_EQ(Walk->NextFoot, 0);
	EXPECT_FLOAT_EQ(Walk->StepVolume, 0.95f);
}

TEST_F(WalkComponentTest, LandedRestoresVolumeAndStepsAtOnce)
{
	for (int call = 0; call < 20; ++call)
		Walk->Walk(0.5f, NVec3(2.0f, 0.0f, 0.0f));
	const float cycle = Walk->CyclePos;
	Walk->Landed();
	EXPECT_EQ(Walk->StepVolume, 1.0f);
	EXPECT_EQ(Walk->CyclePos, cycle);
	gPlayed.clear();
	Walk->Walk(0.1f, NVec3(2.0f, 0.0f, 0.0f));
	ASSERT_EQ(gPlayed.size(), 1u);
	EXPECT_FLOAT_EQ(gPlayed[0].Volume, 0.95f);
}

TEST_F(WalkComponentTest, CycleAngleAndRadius)
{
	struct Case
	{
		float pos;
		float angle;
	};
	const float halfPi = 1.5707964f;
	for (const Case& c :
	     {Case{0.0f, 0.0f}, Case{1.5f, halfPi}, Case{3.0f, 0.0f}, Case{4.5f, -halfPi}, Case{0.75f, halfPi * 0.707107f}})
	{
		Walk->CyclePos = c.pos;
		EXPECT_NEAR(Walk->GetCycleAngle(), c.angle, 2e-6f) << "cycle " << c.pos;
		EXPECT_EQ(Walk->GetCycleRadius(), 0.47746482f);
	}
	Walk->CyclePos = 5.999f;
	EXPECT_NEAR(Walk->GetCycleAngle(), 0.0f, 2e-3f) << "the table wraps from its last entry to its first";
}

TEST_F(WalkComponentTest, TheLargestRandomNumberStillNamesFootFour)
{
	EXPECT_EQ(static_cast<int>((2147483647.0 + 0.5) * (1.0 / 2147483648.0) * 4.0) + 1, 4);
	std::srand(Seed);
	for (int call = 0; call < 200; ++call)
		Walk->Walk(0.5f, NVec3(6.0f, 0.0f, 0.0f));
	for (const Played& step : gPlayed)
	{
		const int n = step.Name.back() - '0';
		EXPECT_GE(n, 1) << step.Name;
		EXPECT_LE(n, 4) << step.Name;
	}
}

} // namespace
