// The economy classes' blocks and the shop's templates as a cooked file, whole and in damaged copies:
// each copy is read by the definition reader, applied to every economy class as a saved block, saved
// again, priced and dropped from, and read by the list builders as every template, without a crash,
// a hang or a read past the copy.
#include <gtest/gtest.h>

#include <string>

#include "EconomyBlocks.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{

class EconomyBlocksDamagedTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	}
	void TearDown() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}
	// The bytes as the blocks file and as the three templates, read afresh.
	NDefFile Serve(const std::string& bytes)
	{
		NDefMgr::DestroyInstance();
		for (const char* name : {"Blocks.ndd", "Vendor.ndd", "Healer.ndd", "InventoryList.ndd"})
			Dir.Write(name, bytes);
		NDefFile def;
		def.LoadCooked("Blocks.ndd");
		return def;
	}

	testsupport::TempDir Dir;
};

TEST_F(EconomyBlocksDamagedTest, EveryClassAndBuilderSurvivesEveryDamagedCopy)
{
	NDefFile fixture;
	fixture.BuildFromXMLFile(testsupport::SourcePath("game/combat/tests/fixtures/EconomyBlocks.xml").c_str(), true);
	ASSERT_EQ(fixture.Children.Count, 18u) << "the fixture's blocks";
	ASSERT_TRUE(fixture.SaveCooked(Dir.File("Whole.ndd").c_str()));
	const std::string original = testsupport::ReadFile(Dir.File("Whole.ndd"));
	ASSERT_GT(original.size(), 64u);

	const NDefFile whole = Serve(original);
	ASSERT_EQ(whole.Children.Count, 18u) << "the cooked file reads back whole";
	economytest::ApplySaveAndBuild(whole, true);

	for (const testsupport::Mutation& m : testsupport::Mutations(original, 6101))
	{
		SCOPED_TRACE(m.What);
		const NDefFile damaged = Serve(m.Bytes);
		economytest::ApplySaveAndBuild(damaged, true);
	}
}

} // namespace
