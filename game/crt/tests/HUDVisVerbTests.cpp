// The HUD's visibility verb "sethudvis" with the rows of the CRT look and the tiers below it, the game's
// player answered by the shared recording fake: its own suppression reason held once, a staging card's
// reason left alone.
#include <gtest/gtest.h>

#include <span>

#include "VerbsTestSupport.h"
#include "combat/CombatRows.h"
#include "crt/CrtRows.h"
#include "crt/HUDComponent.h"
#include "objects/ObjectsRows.h"
#include "player/PlayerRows.h"
#include "procgen/ProcgenRows.h"
#include "sequences/SequencesRows.h"
#include "world/WorldRows.h"

namespace
{
// The CRT look's rows and those of the tiers below it, in the order the game joins them.
std::span<const AreaRows> CrtTierRows()
{
	static const AreaRows rows[] = {WorldRows(),  ProcgenRows(),   CombatRows(), ObjectsRows(),
	                                PlayerRows(), SequencesRows(), CrtRows()};
	return rows;
}

// The suite keeps the name the test lists know these cases by (combat's verb tests share it).
class CombatVerbs : public AreaVerbsFixture
{
protected:
	CombatVerbs() : AreaVerbsFixture(CrtTierRows()) {}
};
} // namespace

TEST_F(CombatVerbs, SetHUDVisHoldsItsOwnReasonOnceAndLeavesTheStagingReason)
{
	NEntity player(EEnforcement_None);
	HUDComponent* hud = player.AddComponent<HUDComponent>();
	const NHashedString action("ActionSuppression");
	const NHashedString staging("StagingSuppression");

	Act("sethudvis false");
	EXPECT_EQ(hud->Suppression.Count, 0u) << "no player: nothing";
	Host.Player = &player;
	Act("sethudvis");
	EXPECT_EQ(hud->Suppression.Count, 0u) << "the keyword alone: nothing";
	Act("sethudvis false");
	Act("sethudvis false");
	EXPECT_EQ(hud->Suppression.Count, 1u) << "the reason is held once";
	Act("sethudvis true");
	EXPECT_EQ(hud->Suppression.Count, 0u) << "one true shows the HUD again";

	hud->Suppression.insert(staging);
	Act("sethudvis false");
	EXPECT_TRUE(hud->Suppression.contains(action));
	Act("sethudvis true");
	EXPECT_FALSE(hud->Suppression.contains(action));
	EXPECT_TRUE(hud->Suppression.contains(staging)) << "a staging card still hides the HUD";
}
