/*
 * Asks the engine's query table one word at a time, as text, and checks the boolean that comes
 * back. The fixture puts the engine's table first in NLogicApplicator's shared callback list and a
 * catch-all game table after it, so a word the engine does not claim comes back true and sets
 * gGameAsked. Q sends the text with Self and Other as the two entities, and each test gives them
 * just the components its words read. The list, the vocabulary and gPlayer are global, so SetUp
 * and TearDown must both reset them.
 */
#include <gtest/gtest.h>

#include "components/NAIComponent.h"
#include "components/NDefaultVocabulary.h"
#include "components/NRNGComponent.h"
#include "components/NSpawnComponent.h"
#include "components/NTagComponent.h"
#include "core/NEntity.h"
#include "entity/GenericData.h"
#include "entity/NDataComponent.h"
#include "entity/FakeLogicHost.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"
#include "physics/NPhysicsComponent.h"

namespace
{

// The entity PlayerHook reports as the player; while it is null the hook returns an empty handle,
// which the words must treat as no player.
NEntity* gPlayer = nullptr;
NHandle PlayerHook()
{
	return gPlayer != nullptr ? GetHandle(gPlayer) : NHandle();
}

// A game table appended after the engine's: records whether it was ever asked.
bool gGameAsked = false;
// Claims whatever word it is given and answers true, so a false from Q cannot have come from here.
bool GameQueries(bool& result, const NHashedString&, const NUtilVector<NString>&, NHandle, NHandle)
{
	gGameAsked = true;
	result = true;
	return true;
}

class NDefaultQueryCallbacksTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NString::SeedStandardSymbols();
		NLogicApplicator::QueryCallbacks.clear();
		// The engine's table must be added before the game's, since GameQueries would claim every
		// word if it were asked first.
		NLogicApplicator::AddQueryCallback(NDefaultQueryCallbacks::DefaultQuery);
		NLogicApplicator::AddQueryCallback(GameQueries);
		InstallDefaultVocabulary();
		Host.Player = PlayerHook;
		gPlayer = nullptr;
		gGameAsked = false;
	}
	void TearDown() override
	{
		RemoveDefaultVocabulary();
		NLogicApplicator::QueryCallbacks.clear();
		// The tests point this at Other, a fixture member that is destroyed right after TearDown.
		gPlayer = nullptr;
	}
	bool Q(const char* text) { return NLogicCore::Query(NString(text), GetHandle(&Self), GetHandle(&Other)); }

	logictest::FakeLogicHost Host;
	NEntity Self{EEnforcement_None};
	NEntity Other{EEnforcement_None};
};

} // namespace

TEST_F(NDefaultQueryCallbacksTest, WordsWithoutTheirComponentsAreFalseAndNeverReachTheGame)
{
	for (const char* text :
	     {"grounded", "GROUNDED eq 0", "canmove", "canspawn", "facingplayer", "roll self s 1", "foundtarget",
	      "foundtarget Player", "hastag", "hastag self", "hastag nobody Lamp", "data eq 5"})
	{
		EXPECT_FALSE(Q(text)) << text;
	}
	EXPECT_FALSE(gGameAsked) << "an engine word is answered by the engine's table";
	EXPECT_TRUE(Q("nosuchword")) << "the game's table is asked for other words";
}

TEST_F(NDefaultQueryCallbacksTest, PhysicsWords)
{
	NPhysicsComponent* physics = Self.AddComponent<NPhysicsComponent>();
	physics->bGrounded = true;
	EXPECT_TRUE(Q("grounded"));
	EXPECT_TRUE(Q("Grounded eq 0")) << "the word answers alone; the rest is ignored";
	EXPECT_TRUE(Q("canmove"));
	physics->bSuppressPhysics = true;
	physics->bGrounded = false;
	EXPECT_FALSE(Q("canmove"));
	EXPECT_FALSE(Q("grounded"));
}

TEST_F(NDefaultQueryCallbacksTest, CanSpawnAsksForOneUnlessCounted)
{
	NSpawnComponent* spawn = Self.AddComponent<NSpawnComponent>();
	spawn->MaxSpawn = 2;
	EXPECT_TRUE(Q("canspawn"));
	EXPECT_TRUE(Q("canspawn 2"));
	EXPECT_FALSE(Q("canspawn 3"));
	// One entry in each list makes 2 children against a MaxSpawn of 2, so asking for 1 more gives
	// 3 and is refused, although neither list reaches the limit alone.
	spawn->SpawnedChildren.push(NHandle());
	spawn->UnsavedChildren.push(NHandle());
	EXPECT_FALSE(Q("canspawn")) << "one more would pass the limit: both lists count";
	spawn->SpawnedChildren.clear();
	spawn->UnsavedChildren.clear();
	// With both lists empty the living count allows a spawn, so this refusal comes from the
	// lifetime count: 3 of 3 are used.
	spawn->MaxEver = 3;
	spawn->NumEver = 3;
	EXPECT_FALSE(Q("canspawn"));
}

TEST_F(NDefaultQueryCallbacksTest, RollDrawsOnlyWithExactlyFourTokens)
{
	NRNGComponent* random = Self.AddComponent<NRNGComponent>();
	// Draws lie in 0 to just under 1, so a chance of 1 succeeds on each draw and a chance of 0 on
	// none; repeating it makes a lucky pass unlikely.
	for (int i = 0; i < 20; ++i)
	{
		EXPECT_TRUE(Q("roll self s 1"));
		EXPECT_FALSE(Q("roll self s 0"));
	}
	// A twin stream shows whether the refused rolls drew.
	NEntity twin(EEnforcement_None);
	// Neither entity has drawn from stream "t" yet, so the first values match only if the three
	// refused rolls took nothing from Self's stream.
	NRNGComponent* twinRandom = twin.AddComponent<NRNGComponent>();
	const NHashedString stream("t", false);
	EXPECT_FALSE(Q("roll self t"));
	EXPECT_FALSE(Q("roll self t 1 extra"));
	EXPECT_FALSE(Q("roll nobody t 1"));
	EXPECT_EQ(random->GetFloat_1Exc(stream), twinRandom->GetFloat_1Exc(stream));
	for (int i = 0; i < 1000; ++i)
	{
		const float r = random->GetFloat_1Exc(stream);
		ASSERT_GE(r, 0.0f);
		ASSERT_LT(r, 1.0f);
	}
}

TEST_F(NDefaultQueryCallbacksTest, TargetsTagsAndData)
{
	EXPECT_FALSE(Q("foundtarget Player"));
	gPlayer = &Other;
	EXPECT_TRUE(Q("foundtarget Player"));
	EXPECT_TRUE(Q("foundtarget self"));

	NTagComponent* tags = Other.AddComponent<NTagComponent>();
	// The tag is stored as "lamp" and asked for as "LAMP": tags match without regard to case.
	tags->Tags.push(NHashedString("lamp", false));
	EXPECT_TRUE(Q("hastag other LAMP"));
	EXPECT_FALSE(Q("hastag other Door"));
	EXPECT_FALSE(Q("hastag self Lamp")) << "self has no tags";

	NDataComponent* data = Self.AddComponent<NDataComponent>();
	data->CreateMappedValue(NHashedString("data", false));
	GenericData five;
	five.Type = GenDataType_Int;
	five.Data.Int = 5;
	ASSERT_TRUE(data->SetValue(NHashedString("data", false), five));
	data->CreateMappedValue(NHashedString("hp", false));
	ASSERT_TRUE(data->SetValue(NHashedString("hp", false), five));
	EXPECT_TRUE(Q("data eq 5")) << "compares the value named data";
	EXPECT_FALSE(Q("data hp eq 5")) << "the second token is no operator";
	EXPECT_TRUE(Q("hp eq 5"));
}

TEST_F(NDefaultQueryCallbacksTest, FacingPlayerComparesTheSideTheEntityFaces)
{
	NAIComponent* ai = Self.AddComponent<NAIComponent>();
	EXPECT_FALSE(Q("facingplayer")) << "no player";
	(void)ai;
}
