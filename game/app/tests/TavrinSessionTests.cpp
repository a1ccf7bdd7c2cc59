// The four session entities built from the game's definitions, and the fixed-time seed they carry.
#include <gtest/gtest.h>

#include <string>

#include "SeededSceneTest.h"
#include "app/TavrinGame.h"
#include "components/NAchievementsComponent.h"
#include "components/NEntityFactory.h"
#include "components/NRNGComponent.h"
#include "core/NEntity.h"
#include "core/NHandle.h"
#include "data/NConfigFile.h"
#include "data/NDefFileNode.h"
#include "entity/NSerialResource.h"
#include "procgen/SeedComponent.h"
#include "render/NRenderer.h"
#include "support/TestSupport.h"

namespace
{

// Drives the game's session entities through building, lookup and destruction, and follows the
// fixed-time seed that the session entity carries: where a new seed comes from, how a reroll
// changes it, and how it survives a save. Clock, from the base fixture, is the time that a new or
// unstepped seed takes, so a test sets it before the call that should read it. Tests move Clock
// between calls so that the expected value tells a seed taken from the clock apart from one that
// was stepped or restored.
class Session : public scenetest::SeededSceneTest
{
protected:
	// Looks the component up afresh on each call, because a rebuild replaces the entity and a kept
	// pointer would go stale. It gives null while there is no session entity, so a test asserts it
	// before writing through it.
	SeedComponent* Seed() const
	{
		NEntity* session = Game()->sessionEntities.GetSessionEntity();
		return session != nullptr ? session->GetComponent<SeedComponent>() : nullptr;
	}
};

} // namespace

TEST_F(Session, EachEntityIsBuiltFromItsDefinitionAndFoundByName)
{
	TavrinGame* game = Game();
	EXPECT_EQ(game->sessionEntities.GetSessionEntity(), nullptr) << "before the first build";
	// A missing session also reads as 0, so this value alone does not tell "no session" from a
	// seed that has wrapped to 0.
	EXPECT_EQ(game->GetFixedTimeSeed(), 0u);
	EXPECT_EQ(game->GetAchievementsOwnerHandle().Get(), nullptr);

	NEntity* session = game->sessionEntities.BuildSessionEntity();
	NEntity* loot = game->sessionEntities.BuildWorldLootEntity();
	NEntity* procGen = game->sessionEntities.BuildProcGenEntity();
	NEntity* events = game->sessionEntities.BuildSessionEventEntity();
	ASSERT_NE(session, nullptr);
	ASSERT_NE(loot, nullptr);
	ASSERT_NE(procGen, nullptr);
	ASSERT_NE(events, nullptr);
	EXPECT_EQ(game->sessionEntities.GetSessionEntity(), session);
	EXPECT_EQ(game->sessionEntities.GetWorldLootEntity(), loot);
	EXPECT_EQ(game->sessionEntities.GetProcGenEntity(), procGen);
	EXPECT_EQ(game->sessionEntities.GetSessionEventEntity(), events);
	EXPECT_NE(session->GetComponent<SeedComponent>(), nullptr) << "Session.ndd carries the seed";
	EXPECT_NE(procGen->GetComponent<NRNGComponent>(), nullptr) << "ProcGen.ndd carries the generation stream";
	// The handle resolved to null before the builds, and now leads to the event entity rather than
	// the session entity.
	EXPECT_EQ(game->GetAchievementsOwnerHandle().Get(), events);
}

// The console's achievement commands, typed as a player types them, reach the achievements of the
// session event entity, which owns them; without that entity they do nothing.
TEST_F(Session, TheAchievementCommandsReachTheSessionEventEntity)
{
	testsupport::TempDataHome home;
	TavrinGame* game = Game();
	game->RegisterConsoleCommands();
	const NHashedString example("ACH_EXAMPLE");
	// Sent before the event entity exists. The order matters: the check after the build shows that
	// the command was dropped, not kept and replayed.
	game->consoleCommand("unlockachievement ACH_EXAMPLE");

	NEntity* events = game->sessionEntities.BuildSessionEventEntity();
	ASSERT_NE(events, nullptr);
	NAchievementsComponent* achievements = events->GetComponent<NAchievementsComponent>();
	ASSERT_NE(achievements, nullptr) << "SessionEvent.ndd declares the achievements";
	EXPECT_FALSE(achievements->IsUnlocked(example)) << "declared locked; the command before the entity did nothing";

	game->consoleCommand("unlockachievement ach_example");
	EXPECT_TRUE(achievements->IsUnlocked(example)) << "names are matched without regard to case";
	game->consoleCommand("unlockachievement ACH_LATER");
	EXPECT_TRUE(achievements->IsUnlocked(NHashedString("ACH_LATER"))) << "an undeclared name is added unlocked";
	game->consoleCommand("resetachievements");
	EXPECT_FALSE(achievements->IsUnlocked(example));
	EXPECT_FALSE(achievements->IsUnlocked(NHashedString("ACH_LATER"))) << "the reset forgets every achievement";
}

TEST_F(Session, BuildingTwiceLeavesOneEntityUnderTheName)
{
	TavrinGame* game = Game();
	NEntity* first = game->sessionEntities.BuildSessionEntity();
	ASSERT_NE(first, nullptr);
	// Taken while the first entity is still alive. The second build destroys it, so from then on
	// only the handle may be used, not the pointer.
	const NHandle firstHandle = first->GetHandle();
	NEntity* second = game->sessionEntities.BuildSessionEntity();
	ASSERT_NE(second, nullptr);
	// The session entity's handle follows its fixed GUID, so the first one's handle finds its successor.
	EXPECT_EQ(firstHandle.Get(), second) << "the first entity was destroyed";
	// Looking up by name could not reveal a leftover entity, so the count walks all live entities.
	// The iterator's GetKey() gives the entity pointer here, not the unsigned int of the map's
	// type.
	int sessions = 0;
	for (NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities); it.IsValid(); it.next())
		sessions += it.GetKey()->GetComponent<SeedComponent>() != nullptr ? 1 : 0;
	EXPECT_EQ(sessions, 1) << "one live entity carries the seed";
	EXPECT_EQ(game->sessionEntities.GetSessionEntity(), second);

	game->sessionEntities.DestroySessionEntity();
	EXPECT_FALSE(game->PersistentEntities.exists(NHashedString("Session Entity"))) << "the name is forgotten";
	EXPECT_EQ(game->sessionEntities.GetSessionEntity(), nullptr);
	game->sessionEntities.DestroySessionEntity(); // nothing to destroy: nothing happens
}

TEST_F(Session, TheSeedRerollsByStepOrByTheClock)
{
	TavrinGame* game = Game();
	game->sessionEntities.BuildSessionEntity();
	ASSERT_NE(Seed(), nullptr);
	// Clock has not been set in this test, so this is the fixture's starting value.
	EXPECT_EQ(game->GetFixedTimeSeed(), 0x5F000000u) << "a new seed takes the clock";

	game->RerollFixedTimeSeed(true);
	EXPECT_EQ(game->GetFixedTimeSeed(), 0x5F000001u) << "stepped";
	// With a session present the reroll is applied at once and nothing is left waiting.
	EXPECT_FALSE(game->sessionEntities.seedRerollPending);

	Clock = 0x60000000u;
	game->RerollFixedTimeSeed(false);
	EXPECT_EQ(game->GetFixedTimeSeed(), 0x60000000u) << "not stepped: the clock";

	// Zero is the special case of stepping. The clock is moved as well, so that the result
	// 0x61000000 can only have come from it.
	Seed()->fixedTimeSeed = 0;
	Clock = 0x61000000u;
	game->RerollFixedTimeSeed(true);
	EXPECT_EQ(game->GetFixedTimeSeed(), 0x61000000u) << "a seed of 0 steps to the clock, not to 1";

	// -1 has the bits 0xFFFFFFFF, and one step gives 0. Clock still holds 0x61000000, so the 0
	// comes from the step. Only a seed that is 0 before the step goes to the clock.
	Seed()->fixedTimeSeed = -1;
	game->RerollFixedTimeSeed(true);
	EXPECT_EQ(game->GetFixedTimeSeed(), 0u) << "stepping wraps at 32 bits";
}

// The seed is part of the run's saved state: the session entity's package, written when the entity
// goes (a reload's tear-down), brings the seed back with the next build instead of the clock, so a
// reloaded run draws the streams it drew before.
TEST_F(Session, TheSeedComesBackFromTheSessionsSavedPackage)
{
	TavrinGame* game = Game();
	game->sessionEntities.BuildSessionEntity();
	ASSERT_NE(Seed(), nullptr);
	Seed()->fixedTimeSeed = 0x12345678;
	game->sessionEntities.DestroySessionEntity();
	// Moved between the destruction and the build, so a seed taken from the clock would read
	// 0x62000000 instead of the saved value.
	Clock = 0x62000000u;
	game->sessionEntities.BuildSessionEntity();
	EXPECT_EQ(game->GetFixedTimeSeed(), 0x12345678u) << "the saved seed, not the clock";

	game->sessionEntities.DestroySessionEntity();
	// Must follow the destruction, which writes the package. Cleared any earlier, memory would
	// hold a fresh package again and the build would restore 0x12345678.
	NSerialResource::GetInstance()->ClearMemory();
	game->sessionEntities.BuildSessionEntity();
	EXPECT_EQ(game->GetFixedTimeSeed(), 0x62000000u) << "no saved package: the clock";
}

TEST_F(Session, ARerollWithoutASessionWaitsForTheNextBuild)
{
	TavrinGame* game = Game();
	// With no entity to hold a seed, the request is kept as a flag together with its argument, and
	// the seed still reads 0.
	game->RerollFixedTimeSeed(true);
	EXPECT_TRUE(game->sessionEntities.seedRerollPending);
	EXPECT_TRUE(game->sessionEntities.seedRerollArgument);
	EXPECT_EQ(game->GetFixedTimeSeed(), 0u);

	// The campaign selection builds the session entity and replays the waiting request.
	Clock = 0x70000000u;
	game->sessionEntities.BuildSessionEntity();
	// Moved after the build to tell the two kinds of reroll apart: stepping gives 0x70000000 + 1,
	// while a replay that lost the stored argument and passed false would give 0x70000010.
	Clock = 0x70000010u;
	if (game->sessionEntities.seedRerollPending)
		game->RerollFixedTimeSeed(game->sessionEntities.seedRerollArgument);
	EXPECT_FALSE(game->sessionEntities.seedRerollPending);
	EXPECT_EQ(game->GetFixedTimeSeed(), 0x70000001u) << "stepped from the seed the build took";
}

TEST_F(Session, TheSeedIsSavedAsASignedDecimalAndReadBackToTheSameBits)
{
	SeedComponent seed(EEnforcement_None);
	// The lowest 32-bit value, where signed and unsigned text differ: -2147483648 against
	// 2147483648.
	seed.fixedTimeSeed = static_cast<int32_t>(0x80000000u);
	NDefFileNode block;
	NUtilVector<NString> strings;
	seed.CollateSerialData(block, strings);
	// The seed is written as a key of the child block EZNode, not of the block passed in.
	const NString& text = block.GetChildByName(NHashedString("EZNode")).GetKeyValue(NHashedString("FixedTimeSeed"));
	EXPECT_STREQ(text.getString(), "-2147483648");

	SeedComponent restored(EEnforcement_None);
	restored.ApplyDefinitionData(block, strings, true);
	EXPECT_EQ(static_cast<uint32_t>(restored.fixedTimeSeed), 0x80000000u);

	// Applied to the component that already holds 0x80000000, so a seed reset by a missing block
	// would show.
	NDefFileNode empty;
	restored.ApplyDefinitionData(empty, strings, true);
	EXPECT_EQ(static_cast<uint32_t>(restored.fixedTimeSeed), 0x80000000u) << "no block: the seed stays";
	EXPECT_EQ(restored.GetSerialDataTag(), NHashedString("Seed"));
}

TEST_F(Session, ARerollIsLoggedWhenLoggingIsOn)
{
	TavrinGame* game = Game();
	game->sessionEntities.BuildSessionEntity();
	// The setting lives in a singleton that outlasts this test, so it is switched back off before
	// the checks.
	NConfigFile::GetInstance()->Access(gNullStr, NHashedString("DoLogging"))->Value.Bool = true;
	// A value with leading zeros shows that the log pads to eight digits, in lower case: 0xABCD
	// becomes 0x0000abcd.
	Clock = 0x0000ABCDu;
	// Capturing starts after the build, so only the reroll's own output is examined.
	testing::internal::CaptureStdout();
	game->RerollFixedTimeSeed(false);
	const std::string out = testing::internal::GetCapturedStdout();
	NConfigFile::GetInstance()->Access(gNullStr, NHashedString("DoLogging"))->Value.Bool = false;
	const std::string line = "#### Rerolled fixed time seed: 0x0000abcd";
	const size_t first = out.find(line);
	EXPECT_NE(first, std::string::npos) << out;
	// Searching from one past the first match finds a repeat. If there was no match, npos + 1
	// wraps to 0 and the search covers the whole text again, so only the check above fails.
	EXPECT_EQ(out.find(line, first + 1), std::string::npos) << "the line shows once: " << out;
}

TEST_F(Session, WithLoggingOffARerollChangesTheSeedAndWritesNothing)
{
	TavrinGame* game = Game();
	game->sessionEntities.BuildSessionEntity();
	NConfigFile::GetInstance()->Access(gNullStr, NHashedString("DoLogging"))->Value.Bool = false;
	// The clock gives 0x1234 and the step 0x1235, which proves that both rerolls ran although
	// neither wrote a line.
	Clock = 0x00001234u;
	testing::internal::CaptureStdout();
	game->RerollFixedTimeSeed(false);
	game->RerollFixedTimeSeed(true);
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(static_cast<uint32_t>(game->GetFixedTimeSeed()), 0x00001235u);
	// Searches for the words without a seed value, so a line from either reroll would be caught.
	EXPECT_EQ(out.find("Rerolled fixed time seed"), std::string::npos) << out;
}
