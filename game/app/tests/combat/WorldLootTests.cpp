// The world's loot through the game's world host: a broken Soft block drops what the world loot
// entity's "Soft" table rolls, and a block broken in the tick manager's adoption pass drops its loot when
// the game step ends (the loot tables and drops themselves are combat's tests).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTablesFixture.h"
#include "combat/tests/LootDrops.h"
#include "core/NTickable.h"
#include "data/NConfigFile.h"
#include "world/TavrinTile.h"

namespace
{
using loottest::Dropped;

class LootTest : public GameTablesFixture
{
protected:
	void SetUp() override
	{
		GameTablesFixture::SetUp();
		for (const char* name : {"Coin.ndd", "Gem.ndd"})
			Defs.Add(name, loottest::CoinText);
	}
	void TearDown() override
	{
		Game.ClearDynamicEntities(false);
		GameTablesFixture::TearDown();
	}
	std::vector<Dropped> Drops() const
	{
		return loottest::DropsOf(std::span<NEntity* const>(Game.DynamicEntities.Data, Game.DynamicEntities.Count));
	}
};
} // namespace

TEST_F(LootTest, ABrokenSoftBlockDropsTheWorldsSoftLoot)
{
	Defs.Add("WorldLoot.ndd", "<RNG><Rand Name=\"loot\" Seed=\"99\"/></RNG>"
	                          "<Loot RNG=\"loot\"><Opportunity Name=\"Soft\"><Roll Drop=\"Coin\" Weight=\"1\"/>"
	                          "</Opportunity><Opportunity Name=\"Hard\"><Roll Drop=\"Gem\" Weight=\"1\"/></Opportunity>"
	                          "</Loot>");
	ASSERT_NE(Game.sessionEntities.BuildWorldLootEntity(), nullptr);
	Game.worldHost.OnBlockDestroyed(NVec2(40.0f, 24.0f), TT_Soft);
	std::vector<Dropped> drops = Drops();
	ASSERT_EQ(drops.size(), 1u) << "the coin (no sparkle definition here)";
	EXPECT_EQ(drops[0].File, "Coin.ndd");
	EXPECT_EQ(drops[0].X, 40.0f);
	EXPECT_EQ(drops[0].Y, 24.0f);
	Game.sessionEntities.DestroyWorldLootEntity();
}

namespace
{
// A blast: its first update breaks a Soft block at (40, 24). Built during a step, it gets that update
// in the tick manager's adoption pass at the step's end.
class Blast : public NTickableGameFixed
{
public:
	explicit Blast(TavrinGame& game) : Game(game) {}
	void Tick_CalcUpdate(float, unsigned char mask) override
	{
		if ((mask & ETickGroup_GameFixed) != 0 && !bBroke)
			Game.worldHost.OnBlockDestroyed(NVec2(40.0f, 24.0f), TT_Soft);
		bBroke = true;
	}
	void Tick_CommitUpdate(float, unsigned char) override {}
	TavrinGame& Game;
	bool bBroke = false;
};

// A bomb that bursts into a blast in its first fixed step.
class Bomb : public NTickableGameFixed
{
public:
	explicit Bomb(TavrinGame& game) : Game(game) {}
	void Tick_CalcUpdate(float, unsigned char mask) override
	{
		if ((mask & ETickGroup_GameFixed) != 0 && Burst == nullptr)
			Burst = std::make_unique<Blast>(Game);
	}
	void Tick_CommitUpdate(float, unsigned char) override {}
	TavrinGame& Game;
	std::unique_ptr<Blast> Burst;
};
} // namespace

// The blast's block breaks in the adoption pass: its loot waits for the end of the game step instead of
// joining the tick manager in the middle of that pass (which the log would report per new tickable).
TEST_F(LootTest, ABlockBrokenInTheAdoptionPassDropsItsLootWhenTheStepEnds)
{
	Defs.Add("WorldLoot.ndd", "<RNG><Rand Name=\"loot\" Seed=\"99\"/></RNG>"
	                          "<Loot RNG=\"loot\"><Opportunity Name=\"Soft\"><Roll Drop=\"Coin\" Weight=\"1\"/>"
	                          "</Opportunity></Loot>");
	ASSERT_NE(Game.sessionEntities.BuildWorldLootEntity(), nullptr);
	Game.ClearDynamicEntities(false);
	Bomb bomb(Game);
	NConfigFile::GetInstance()->Access(gNullStr, NHashedString("DoLogging"))->Value.Bool = true;
	testing::internal::CaptureStdout();
	Game.update_game();
	const std::string out = testing::internal::GetCapturedStdout();
	NConfigFile::GetInstance()->Access(gNullStr, NHashedString("DoLogging"))->Value.Bool = false;
	ASSERT_NE(bomb.Burst, nullptr);
	EXPECT_TRUE(bomb.Burst->bBroke) << "the blast's first update ran in the same step";
	EXPECT_EQ(out.find("mid-post-tick"), std::string::npos) << out;
	const std::vector<Dropped> drops = Drops();
	ASSERT_EQ(drops.size(), 1u) << "the coin, by the end of the step";
	EXPECT_EQ(drops[0].File, "Coin.ndd");
	EXPECT_EQ(drops[0].X, 40.0f);
	EXPECT_EQ(drops[0].Y, 24.0f);
	Game.ClearDynamicEntities(false);
	Game.sessionEntities.DestroyWorldLootEntity();
}
