// The shipped definitions that ask to be moved, read from the packs: each one whose blocks give it a
// motion (platformer physics, a crawl, a flight, a homing or wave course, a boomerang's turn, a throw's
// speed, a swap's throw) names a class that the game's fixed step ticks, since the spawners build it as
// the class its "Class" block names, else as a plain entity, which nothing ticks: its velocity is
// never integrated and it stays where it was built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TablesFixture.h"
#include "core/NTickable.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "support/TestSupport.h"

namespace
{

class ShippedMovers : public TablesFixture
{
protected:
	void SetUp() override
	{
		TablesFixture::SetUp();
		for (const char* pack : Packs)
			NStreamMgr::GetInstance()->AddSourcePack(testsupport::BuildPath(pack).c_str());
	}
	void TearDown() override
	{
		for (const char* pack : Packs)
			NStreamMgr::GetInstance()->RemoveSourcePack(testsupport::BuildPath(pack).c_str());
		TablesFixture::TearDown();
	}

	static constexpr const char* Packs[] = {"Engine.npk", "Tavrin.npk"};
};

// The blocks of a definition that give its entity a motion, each with what it asks for.
std::vector<std::string> MotionBlocks(const NDefFileNode& root)
{
	static const struct
	{
		const char* Block;
		const char* Asks;
	} motions[] = {
	    {"Physics", "platformer physics"},
	    {"Crawl", "a crawl round surfaces"},
	    {"Flying", "a flight"},
	    {"Homing", "a homing course"},
	    {"SineWave", "a wave course"},
	    {"Boomerang", "a boomerang's turn"},
	    {"SubWeapDir", "the swap's throw behind the player"},
	};
	std::vector<std::string> asked;
	for (const auto& m : motions)
		if (!root.GetChildByName(NHashedString(m.Block, false)).IsDummy)
			asked.push_back(std::string(" <") + m.Block + "> (" + m.Asks + ")");
	const NDefFileNode& thrown = root.GetChildByName(NHashedString("Throw", false));
	if (!thrown.GetChildByName(NHashedString("InitialVelocity", false)).IsDummy)
		asked.emplace_back(" <Throw><InitialVelocity> (a throw's speed)");
	return asked;
}

} // namespace

TEST_F(ShippedMovers, EveryShippedDefinitionThatAsksToMoveNamesAClassTheGameStepTicks)
{
	NUtilVector<NString> files;
	NStreamMgr::GetInstance()->ListFiles(files, "*.ndd", false);
	ASSERT_GT(files.Count, 50u) << "the packs' definitions";
	int movers = 0;
	for (uint32_t i = 0; i < files.Count; ++i)
	{
		const NHashedString file(files.Data[i].getString(), false);
		const std::vector<std::string> asked = MotionBlocks(NDefMgr::GetInstance()->GetDefMapRef(file));
		if (asked.empty())
			continue;
		++movers;
		std::string blocks;
		for (const std::string& a : asked)
			blocks += a;
		SCOPED_TRACE(std::string(file.getString()) + " asks for" + blocks);

		NUtilVector<NHashedString> definitions;
		definitions.push(file);
		const NHashedString className = NEntityFactory::TypedClassName(definitions, NEntity::StaticGetClassName());
		NEntity* entity = NEntityFactory::ConstructEntity(className);
		ASSERT_NE(entity, nullptr) << "a class the game makes: " << className.getString();
		const NTickableBase* ticks = dynamic_cast<const NTickableBase*>(entity);
		EXPECT_TRUE(ticks != nullptr && (ticks->TickGroups & ETickGroup_GameFixed) != 0)
		    << "it builds as " << className.getString() << ", which the game's fixed step never ticks";
		delete entity;
	}
	EXPECT_GT(movers, 10) << "the creatures, pickups and thrown weapons";
}
