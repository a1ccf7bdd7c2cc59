/*
 * Expects the Steam wrapper to answer as if no client ran: setters, increments and StoreStats
 * return false, and the app id is 0.
 */
#include <gtest/gtest.h>

#include "core/NSteamworks.h"

TEST(NSteamworks, EveryCallAnswersAsWithoutAClient)
{
	NSteamworks* steam = NSteamworks::GetInstance();
	ASSERT_EQ(NSteamworks::GetInstance(), steam);
	const NHashedString name("ACH_TEST", false);
	steam->Init();
	steam->Tick();
	steam->AddAchievement(name);
	steam->AddStatistic(name, NSteamStatisticType_Int);
	steam->ResetAchievements();
	EXPECT_FALSE(steam->SetAchievement(name));
	EXPECT_FALSE(steam->SetStatistic(name, 3));
	EXPECT_FALSE(steam->SetStatistic(name, 3.5f));
	EXPECT_FALSE(steam->IncrementStatistic(name, 1));
	EXPECT_FALSE(steam->IncrementStatistic(name, 0.5f));
	EXPECT_FALSE(steam->StoreStats());
	EXPECT_FALSE(steam->IsRunning());
	EXPECT_EQ(steam->GetAppID(), 0);
	EXPECT_FALSE(steam->IsOverlayActive());

	NUtilVector<NString> lines;
	// Old entries are put in first, so a call that left the list untouched would fail the count of
	// 0.
	lines.push(NString("stale"));
	lines.push(NString("lines"));
	steam->GetDebugDisplayLines(lines);
	EXPECT_EQ(lines.Count, 0u) << "the list is emptied and nothing is added";
}
