// Named random streams on entities built from definitions: seeds by kind, the saved position of each
// stream and when a load honours it, and the "roll" query.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "ActorTestGame.h"
#include "components/NEntityFactory.h"
#include "components/NRNGComponent.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "entity/NLogicCore.h"

using actortest::ActorTestGame;

namespace
{
// The streams drawn from here are declared as "s" in the definitions below, so the text here and
// the Name attribute there must stay the same.
const NHashedString kStream("s", false);

// The n-th (from 0) 32-bit output of the standard generator seeded with seed.
uint32_t Nth(uint32_t seed, int n)
{
	// A new generator is made for each call, so calls don't affect one another. The loop runs n +
	// 1 times: Nth(seed, 0) is the first output and Nth(seed, 3) the fourth.
	std::mt19937 reference(seed);
	uint32_t value = 0;
	for (int i = 0; i <= n; ++i)
		value = reference();
	return value;
}

NRNGComponent* RNGOf(NEntity* entity)
{
	// A null entity gives a null component, so a failed build ends at the caller's ASSERT_NE
	// instead of in a null dereference.
	return entity != nullptr ? entity->GetComponent<NRNGComponent>() : nullptr;
}
} // namespace

TEST(NRNGComponent, SeedsByKindAndTheLaterDeclarationWins)
{
	ActorTestGame game;
	// Set before the build, so the time kinds have a known seed: 0xABCD for "t", and 0xABCD ^ 0x4A
	// = 0xAB87 for "tg".
	game.FixedTimeSeed = 0xABCDu;
	// Plain seeds are hexadecimal text: "1f" is 31. The words that choose a kind are accepted in
	// mixed case, and "twice" is declared with 5 and then 7 to show which one stays.
	game.AddDefinition("Dice.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"4A\"/><RNG>"
	                               "<Rand Name=\"s\" Seed=\"1f\"/><Rand Name=\"t\" Seed=\"TIME\"/>"
	                               "<Rand Name=\"g\" Seed=\"guid\"/><Rand Name=\"tg\" Seed=\"GuidTime\"/>"
	                               "<Rand Name=\"twice\" Seed=\"5\"/><Rand Name=\"twice\" Seed=\"7\"/>"
	                               "<Rand Seed=\"3\"/><Rand Name=\"noseed\"/></RNG>");
	NRNGComponent* random = RNGOf(game.Build({"Dice"}));
	ASSERT_NE(random, nullptr);
	struct Case
	{
		const char* name;
		RandomSeed kind;
		uint32_t seed;
	};
	const Case cases[] = {
	    {"s", RandomSeed_Fixed, 0x1Fu},  {"t", RandomSeed_Time, 0xABCDu},
	    {"g", RandomSeed_GUID, 0x4Au},   {"tg", RandomSeed_TimeGUID, 0xABCDu ^ 0x4Au},
	    {"twice", RandomSeed_Fixed, 7u}, {"NULL", RandomSeed_Fixed, 3u},
	};
	for (const Case& c : cases)
	{
		NRNGComponent::LiveTwister& stream = random->GetRNG(NHashedString(c.name, false));
		EXPECT_EQ(stream.kind, c.kind) << c.name;
		// Two outputs in a row are compared: the first shows the seed, the second that the stream
		// moves on by one with each Extract.
		EXPECT_EQ(stream.twister->Extract(), Nth(c.seed, 0)) << c.name;
		EXPECT_EQ(stream.twister->Extract(), Nth(c.seed, 1)) << c.name;
	}
	EXPECT_EQ(random->GetRNG(NHashedString()).kind, RandomSeed_Fixed) << "no Name: the stream \"NULL\"";
	EXPECT_EQ(random->GetRNG(NHashedString("noseed", false)).kind, RandomSeed_None) << "no Seed: not declared";
	EXPECT_TRUE(NLogicCore::Query("roll self s 1", random->Owner->GetHandle(), NHandle()));

	// Without a GUID component the GUID kinds fall back: 0, and the fixed-time seed alone.
	game.AddDefinition("Plain.ndd", "<Class Name=\"NEntity\"/><RNG><Rand Name=\"g\" Seed=\"guid\"/>"
	                                "<Rand Name=\"tg\" Seed=\"timeguid\"/></RNG>");
	NRNGComponent* plain = RNGOf(game.Build({"Plain"}));
	ASSERT_NE(plain, nullptr);
	EXPECT_EQ(plain->GetMersenneTwister(NHashedString("g", false))->Extract(), Nth(0u, 0));
	EXPECT_EQ(plain->GetMersenneTwister(NHashedString("tg", false))->Extract(), Nth(0xABCDu, 0));
	// The block starts empty, so a child count of 0 after collating means that no stream was
	// written to it.
	NDefFileNode block;
	NUtilVector<NString> strings;
	plain->CollateSerialData(block, strings);
	EXPECT_EQ(block.Children.Count, 0u) << "without a GUID component nothing is saved";
}

TEST(NRNGComponent, ADrawBeforePostLoadComesFromSeedZeroAndPostLoadReseeds)
{
	// The entity is made by hand and not by the factory, so the test itself decides when PostLoad
	// runs and can draw before it.
	NEntity entity(EEnforcement_None);
	NRNGComponent* random = entity.AddComponent<NRNGComponent>();
	NDefFileNode definition;
	NDefFileNode rand;
	rand.Name = NHashedString("Rand");
	rand.SetKeyValue(NHashedString("Name"), "s");
	rand.SetKeyValue(NHashedString("Seed"), "1f");
	definition.AddChild(rand);
	random->ApplyDefinitionData(definition, NUtilVector<NString>(), false);
	EXPECT_EQ(random->GetMersenneTwister(kStream)->Extract(), Nth(0u, 0)) << "not seeded yet: seed 0";
	random->PostLoad(NHandle(), false);
	EXPECT_EQ(random->GetMersenneTwister(kStream)->Extract(), Nth(0x1Fu, 0)) << "the declared seed, afresh";
	// The first output was used up by the line above, so GetInt takes output 1. The formula maps
	// 32 bits onto 1 to 6: an output of 2147483648 gives 1 + 3.0000000007, cut to 4, and the
	// largest output still stays below 7.
	EXPECT_EQ(random->GetInt(6, 1, kStream), static_cast<int>(1 + (Nth(0x1Fu, 1) + 0.5) / 4294967296.0 * 6));
	EXPECT_FLOAT_EQ(random->GetNormal(3.0f, 0.0f, kStream), 3.0f) << "deviation 0 gives the mean";
	const NVec3 v = random->GetVector(kStream);
	EXPECT_NEAR(v.length(), 1.0f, 1e-5f);
}

TEST(NRNGComponent, TheSavedPositionContinuesWhenTheSeedStillMatches)
{
	ActorTestGame game;
	game.FixedTimeSeed = 11u;
	game.AddDefinition("Dice.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"4B\"/><RNG>"
	                               "<Rand Name=\"s\" Seed=\"1f\"/><Rand Name=\"t\" Seed=\"time\"/></RNG>");
	NRNGComponent* random = RNGOf(game.Build({"Dice"}));
	ASSERT_NE(random, nullptr);
	// Three draws from each declared stream leave both at index 3. The single draw from
	// "undeclared" below creates that stream by name with seed 0.
	for (int i = 0; i < 3; ++i)
	{
		(void)random->GetFloat_1Exc(kStream);
		(void)random->GetFloat_1Exc(NHashedString("t", false));
	}
	(void)random->GetFloat_1Exc(NHashedString("undeclared", false));
	NEntityFactory::SaveEntity(random->Owner);
	const NDefFileNode saved = ActorTestGame::SavedBlock(0x4B, "RNG");
	ASSERT_FALSE(saved.IsDummy);
	bool bFound = false;
	for (NDefFileNodeIterator it = saved.IterBegin(NHashedString("Rand")); it; it.Advance())
	{
		const NDefFileNode& r = it.Get();
		// The ^ operator is used as a match test: a block whose Name does not match "s" is
		// skipped, since the blocks of the other streams hold other values.
		if (!(r.GetKeyValue(NHashedString("Name")) ^ "s"))
			continue;
		bFound = true;
		// A saved stream has "init" as its Seed, and the real state is in the INIT_ keys: the seed
		// as eight hex digits, how many blocks were generated, and the position in the current
		// one. Three draws give one block and index 3.
		EXPECT_STREQ(r.GetKeyValue(NHashedString("Seed")).getString(), "init");
		EXPECT_STREQ(r.GetKeyValue(NHashedString("INIT_Seed")).getString(), "0000001f");
		EXPECT_STREQ(r.GetKeyValue(NHashedString("INIT_Sets")).getString(), "1");
		EXPECT_STREQ(r.GetKeyValue(NHashedString("INIT_Index")).getString(), "3");
	}
	EXPECT_TRUE(bFound) << "a \"Rand\" block for the stream s";
	EXPECT_EQ(saved.Children.Count, 3u) << "every stream, the undeclared one too";

	// Rebuilt with the fixed-time seed changed: s continues, t starts again from the new seed.
	game.DestroyAllEntities();
	// The saved seed of "t" is 11 while its declaration now yields 12, so its position no longer
	// applies. The seed of "s" is 1f both times, so its position does.
	game.FixedTimeSeed = 12u;
	NRNGComponent* again = RNGOf(game.Build({"Dice"}));
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(again->GetMersenneTwister(kStream)->Extract(), Nth(0x1Fu, 3)) << "the fourth value";
	EXPECT_EQ(again->GetMersenneTwister(NHashedString("t", false))->Extract(), Nth(12u, 0));
	EXPECT_EQ(again->GetMersenneTwister(NHashedString("undeclared", false))->Extract(), Nth(0u, 0))
	    << "saved but not restored";
}

TEST(NRNGComponent, DamagedSavedPositionsFallBackToTheDeclaration)
{
	struct Case
	{
		const char* name;
		const char* sets;
		const char* index;
		uint32_t expected;
	};
	// A count of two thousand million would regenerate the block for an hour: it is refused.
	const Case cases[] = {
	    {"huge count", "2000000000", "3", Nth(0x1Fu, 0)},
	    {"negative count", "-1", "3", Nth(0x1Fu, 0)},
	    {"a sound position", "1", "3", Nth(0x1Fu, 3)},
	};
	for (const Case& c : cases)
	{
		NEntity entity(EEnforcement_None);
		NRNGComponent* random = entity.AddComponent<NRNGComponent>();
		NDefFileNode definition;
		NDefFileNode declared;
		declared.Name = NHashedString("Rand");
		declared.SetKeyValue(NHashedString("Name"), "s");
		declared.SetKeyValue(NHashedString("Seed"), "1f");
		definition.AddChild(declared);
		// The order matters: the declaration is applied first with false, the saved block over it
		// with true, and PostLoad then decides between the two.
		random->ApplyDefinitionData(definition, NUtilVector<NString>(), false);
		NDefFileNode save;
		NDefFileNode state;
		state.Name = NHashedString("Rand");
		state.SetKeyValue(NHashedString("Name"), "s");
		state.SetKeyValue(NHashedString("Seed"), "init");
		// The saved seed equals the declared one in all three cases, so the outcome depends on the
		// block count alone.
		state.SetKeyValue(NHashedString("INIT_Seed"), "0000001f");
		state.SetKeyValue(NHashedString("INIT_Sets"), c.sets);
		state.SetKeyValue(NHashedString("INIT_Index"), c.index);
		save.AddChild(state);
		random->ApplyDefinitionData(save, NUtilVector<NString>(), true);
		random->PostLoad(NHandle(), true);
		EXPECT_EQ(random->GetMersenneTwister(kStream)->Extract(), c.expected) << c.name;
	}
}
