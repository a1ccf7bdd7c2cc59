// The world objects' blocks as a cooked file, whole and in damaged copies: each copy is read by the
// definition reader, applied to every component as a definition and a saved block, loaded, saved and
// stepped three times, without a crash, a hang or a read past the copy.
#include <gtest/gtest.h>

#include <string>

#include "WorldObjectBlocks.h"
#include "core/NTickableManager.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "physics/NCollisionSpace.h"
#include "support/Mutations.h"
#include "support/TestSupport.h"

namespace
{

class WorldObjectBlocksDamagedTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		NTickableManager::DestroyInstance();
	}
	void TearDown() override
	{
		EXPECT_EQ(NCollisionSpace::GetInstance()->GetPrimitiveCount(), 0u) << "every primitive was freed";
		NTickableManager::DestroyInstance();
		NDefMgr::DestroyInstance();
		NStreamMgr::DestroyInstance();
	}

	testsupport::TempDir Dir;
};

TEST_F(WorldObjectBlocksDamagedTest, EveryComponentSurvivesEveryDamagedCopyOfItsBlock)
{
	NDefFile fixture;
	fixture.BuildFromXMLFile(testsupport::SourcePath("game/objects/tests/fixtures/WorldObjects.xml").c_str(), true);
	ASSERT_EQ(fixture.Children.Count, 11u) << "the fixture's eleven blocks";
	ASSERT_TRUE(fixture.SaveCooked(Dir.File("Blocks.ndd").c_str()));
	const std::string original = testsupport::ReadFile(Dir.File("Blocks.ndd"));
	ASSERT_GT(original.size(), 64u);

	NDefFile whole;
	whole.LoadCooked("Blocks.ndd");
	ASSERT_EQ(whole.Children.Count, 11u) << "the cooked file reads back whole";
	worldobjects::ApplyAndStep(whole);

	int index = 0;
	for (const testsupport::Mutation& m : testsupport::Mutations(original, 6501))
	{
		SCOPED_TRACE(m.What);
		const std::string name = "Damaged" + std::to_string(index++ % 4) + ".ndd";
		Dir.Write(name, m.Bytes);
		NDefFile damaged;
		damaged.LoadCooked(name.c_str());
		worldobjects::ApplyAndStep(damaged);
	}
}

} // namespace
