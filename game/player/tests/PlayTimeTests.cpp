// The play time over the shared recording fake: engine frames counted only while a player plays, and
// the seconds saved.
#include <gtest/gtest.h>

#include <optional>

#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "player/PlayTimeComponent.h"
#include "player/Player.h"
#include "procgen/tests/FakeWorldHost.h"

TEST(TavrinPlayTime, CountsEngineFramesOnlyWhileThePlayerPlaysAndSavesTheSeconds)
{
	PlayTimeComponent playTime(EEnforcement_None);
	// The fake sits in an optional so the test can destroy it halfway with reset() and tick the
	// component once with no game at all.
	std::optional<FakeWorldHost> game(std::in_place);
	playTime.Tick_CalcUpdate(0.5f, ETickGroup_Engine);
	EXPECT_EQ(playTime.PlayTime, 0.0f) << "no player, no time";
	NEntity plain(EEnforcement_None);
	game->Player = &plain;
	playTime.Tick_CalcUpdate(0.5f, ETickGroup_Engine);
	EXPECT_EQ(playTime.PlayTime, 0.0f) << "a player entity that is no PlayerBase";
	Player hero(EEnforcement_None);
	game->Player = &hero;
	playTime.Tick_CalcUpdate(0.5f, ETickGroup_Engine);
	// Of the two ticks only the engine group's 0.5 is added. The 0.25 of the fixed group would
	// make 0.75 if it counted.
	playTime.Tick_CalcUpdate(0.25f, ETickGroup_GameFixed);
	EXPECT_EQ(playTime.PlayTime, 0.5f) << "engine frames only";
	game->Player = nullptr;
	game.reset();
	playTime.Tick_CalcUpdate(0.5f, ETickGroup_Engine);
	EXPECT_EQ(playTime.PlayTime, 0.5f) << "without a game the time stands";

	NDefFileNode block;
	NUtilVector<NString> strings;
	// Both 0.5 and 12.25 are exact in binary floating point, so plain equality works here. A value
	// such as 0.1 would need a tolerance.
	playTime.PlayTime = 12.25f;
	playTime.CollateSerialData(block, strings);
	PlayTimeComponent restored(EEnforcement_None);
	restored.ApplyDefinitionData(block, strings, true);
	EXPECT_EQ(restored.PlayTime, 12.25f) << "saved under \"PlayTime\" and read back";
	EXPECT_EQ(restored.GetSerialDataTag(), NHashedString("PlayTime"));
}
