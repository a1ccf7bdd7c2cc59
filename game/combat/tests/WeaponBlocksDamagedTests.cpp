// The weapon classes' blocks as a cooked file, whole and in damaged copies: each copy is read by the
// definition reader, applied to every class as a saved block, saved again and stepped once, without a
// crash, a hang or a read past the copy.
#include <gtest/gtest.h>

#include <string>

#include "WeaponBlocks.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{

class WeaponBlocksDamagedTest : public ::testing::Test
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

	testsupport::TempDir Dir;
};

TEST_F(WeaponBlocksDamagedTest, EveryClassSurvivesEveryDamagedCopyOfItsSavedBlock)
{
	NDefFile fixture;
	fixture.BuildFromXMLFile(testsupport::SourcePath("game/combat/tests/fixtures/WeaponBlocks.xml").c_str(), true);
	ASSERT_EQ(fixture.Children.Count, 10u) << "the fixture's ten blocks";
	ASSERT_TRUE(fixture.SaveCooked(Dir.File("Blocks.ndd").c_str()));
	const std::string original = testsupport::ReadFile(Dir.File("Blocks.ndd"));
	ASSERT_GT(original.size(), 64u);

	NDefFile whole;
	whole.LoadCooked("Blocks.ndd");
	ASSERT_EQ(whole.Children.Count, 10u) << "the cooked file reads back whole";
	weapontest::ApplySaveAndStep(whole);

	int index = 0;
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 5701))
	{
		SCOPED_TRACE(m.What);
		const std::string name = "Damaged" + std::to_string(index++ % 4) + ".ndd";
		Dir.Write(name, m.Bytes);
		NDefFile damaged;
		damaged.LoadCooked(name.c_str());
		weapontest::ApplySaveAndStep(damaged);
	}
}

} // namespace
