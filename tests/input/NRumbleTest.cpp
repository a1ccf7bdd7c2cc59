// Rumble bookkeeping on the handler's rumble clock.
#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "input/NInputHandler.h"

using namespace inputtest;

class RumbleTest : public testing::Test
{
protected:
	void SetUp() override
	{
		ResetInput();
		H = NInputHandler::GetInstance();
	}
	void TearDown() override { ResetInput(); }
	NInputHandler* H = nullptr;
};

TEST_F(RumbleTest, PlayStoresPhaseEnds)
{
	// Four values for each channel: a strength, then three durations. The stored ends are running
	// sums from the start at clock 0: 0.1, then 0.1 + 0.2 = 0.3, then 0.3 + 0.3 = 0.6. Channel 2
	// has no durations, so it ends at 0.
	H->playRumble(1.0f, 0.1f, 0.2f, 0.3f, 0.5f, 0.0f, 0.0f, 0.0f);
	ASSERT_EQ(H->AnonymousWaves.Count, 1u);
	const NInputHandler::NRumbleWave& w = H->AnonymousWaves.Data[0];
	EXPECT_EQ(w.start, 0.0f);
	EXPECT_EQ(w.strength1, 1.0f);
	EXPECT_FLOAT_EQ(w.phaseEnd1, 0.1f);
	EXPECT_FLOAT_EQ(w.holdEnd1, 0.3f);
	EXPECT_FLOAT_EQ(w.releaseEnd1, 0.6f);
	EXPECT_EQ(w.strength2, 0.5f);
	EXPECT_EQ(w.releaseEnd2, 0.0f);
}

TEST_F(RumbleTest, UpdateDropsOnlyEndedWavesAndOnlyWithAController)
{
	H->playRumble(1, 0, 0, 1, 1, 0, 0, 3); // channel 2 still running at clock 2
	H->playRumble(1, 0, 0, 2, 1, 0, 0, 2); // ends exactly at clock 2: stays
	H->playRumble(1, 0, 0, 1, 1, 0, 0, 1); // ended
	H->holdRumble(NHashedString("engine", false), 1, 0, 1, 0);
	H->RumbleClock = 2.0f;
	H->updateRumble();
	EXPECT_EQ(H->AnonymousWaves.Count, 3u) << "no game controller open: nothing changes";
	// Slot 0 counts as an open controller. At clock 2 only the third wave, over at 1, is dropped;
	// a wave lives until its longer channel has ended.
	H->ControllerSlot = 0;
	H->updateRumble();
	EXPECT_EQ(H->AnonymousWaves.Count, 2u);
	EXPECT_EQ(H->NamedWaves.Count, 1u) << "a held wave lasts until released";

	H->releaseRumble(NHashedString("engine", false), 0.5f, 0.5f, 0.5f, 0.5f);
	// At 3.5 the released wave has run out, and so has the first anonymous wave, whose channel 2
	// ended at 3.
	H->RumbleClock = 3.5f;
	H->updateRumble();
	EXPECT_EQ(H->NamedWaves.Count, 0u);
	EXPECT_EQ(H->AnonymousWaves.Count, 0u);
}

TEST_F(RumbleTest, NamedWaves)
{
	const NHashedString name("door", false);
	// Releasing a name that was never held still stores a wave, with both strengths at zero.
	H->releaseRumble(name, 1, 1, 1, 1);
	ASSERT_NE(H->NamedWaves(name), nullptr);
	EXPECT_EQ(H->NamedWaves(name)->strength1, 0.0f);
	EXPECT_EQ(H->NamedWaves(name)->strength2, 0.0f);
	H->holdRumble(name, 0.25f, 0, 0.75f, 0);
	// Holding the same name again overwrites the stored wave, so the count stays 1.
	H->holdRumble(name, 0.5f, 0, 0.5f, 0);
	EXPECT_EQ(H->NamedWaves.Count, 1u);
	EXPECT_EQ(H->NamedWaves(name)->strength1, 0.5f);
	H->playRumble(1, 1, 1, 1, 1, 1, 1, 1);
	// Clears the anonymous waves only; the named one stays.
	H->stopRumble();
	EXPECT_EQ(H->AnonymousWaves.Count, 0u);
	EXPECT_EQ(H->NamedWaves.Count, 1u);
}
