#pragma once

// A test on the scene rig whose session seed reads a clock the test sets: the rig made at set-up
// (the test skips without a GL window), the run the test started ended and the rig gone at tear-down.
#include <gtest/gtest.h>

#include <cstdint>

#include "TavrinSceneRig.h"
#include "app/TavrinGame.h"
#include "entity/NSerialResource.h"
#include "procgen/SeedComponent.h"

namespace scenetest
{

class SeededSceneTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (Renderer() == nullptr)
			GTEST_SKIP() << "no GL window: " << GLFailure();
		Clock = 0x5F000000u;
		// No test inherits the saved session (and its seed) an earlier one left in the live data.
		NSerialResource::GetInstance()->ClearMemory();
		SavedClock = SeedComponent::Clock;
		SeedComponent::Clock = &ReadClock;
		Rig = new TavrinSceneRig();
	}
	void TearDown() override
	{
		if (Rig != nullptr)
			Rig->EndRun();
		delete Rig;
		Rig = nullptr;
		if (SavedClock != nullptr)
			SeedComponent::Clock = SavedClock;
	}

	TavrinGame* Game() const { return Rig->Game(); }

	// What the seed's clock answers, in seconds since 1970; 0x5F000000 at each set-up.
	static inline uint32_t Clock = 0x5F000000u;
	TavrinSceneRig* Rig = nullptr;

private:
	static uint32_t ReadClock() { return Clock; }
	uint32_t (*SavedClock)() = nullptr;
};

} // namespace scenetest
