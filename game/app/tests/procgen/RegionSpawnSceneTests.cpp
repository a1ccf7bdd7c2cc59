// The game's building of pending entities spawns the current region's opportunities once, in order,
// on the real renderer: the entities built from definitions cooked into a temporary folder, on spawn
// points built with their GUIDs.
#include <gtest/gtest.h>

#include "SeededSceneTest.h"
#include "app/TavrinGame.h"
#include "components/NEntityFactory.h"
#include "core/NEntity.h"
#include "data/NStreamMgr.h"
#include "entity/NSerialResource.h"
#include "physics/NCollisionResult.h"
#include "procgen/tests/OpportunitySpawnSupport.h"
#include "support/TestSupport.h"
#include "world/TavrinWorld.h"

namespace
{
using spawntest::Opportunity;

class OpportunitySpawn : public scenetest::SeededSceneTest
{
protected:
	void SetUp() override
	{
		scenetest::SeededSceneTest::SetUp();
		if (Rig == nullptr)
			return;
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		SavedUp = NPhysicsGlobals::WorldUp;
		NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
		spawntest::CookSpawnDefinitions([this](const char* name) { return Dir.File(name); }, "TavrinEntity");
	}
	void TearDown() override
	{
		if (Rig != nullptr)
			NPhysicsGlobals::WorldUp = SavedUp;
		scenetest::SeededSceneTest::TearDown();
		NSerialResource::DestroyInstance();
	}

	NEntity* BuildPoint(uint32_t guid)
	{
		NEntity* point = spawntest::BuildPoint(guid);
		if (point != nullptr)
			Game()->DynamicEntities.push(point);
		return point;
	}

	testsupport::TempDir Dir;
	NVec3 SavedUp;
};

TEST_F(OpportunitySpawn, TheCurrentRegionSpawnsOnceInOrder)
{
	for (uint32_t guid : {0x00030001u, 0x00030002u, 0x00030003u})
		ASSERT_NE(BuildPoint(guid), nullptr);
	ScrollRegion region;
	region.x1 = 2;
	region.y1 = 1;
	for (uint32_t guid : {0x00030001u, 0x00030002u, 0x00030003u})
		region.opportunities.push(Opportunity({"Box12.ndd"}, "Enemy", guid));
	Game()->world.CurrentRegion = &region;
	const uint32_t before = Game()->DynamicEntities.Count;
	Game()->rooms.CreatePendingEntities(true);
	EXPECT_EQ(Game()->DynamicEntities.Count, before) << "the early pass spawns nothing";
	Game()->rooms.CreatePendingEntities(false);
	EXPECT_EQ(region.regionFlag, 1);
	ASSERT_EQ(Game()->DynamicEntities.Count, before + 3);
	// Another room of the region: nothing more.
	Game()->rooms.CreatePendingEntities(false);
	EXPECT_EQ(Game()->DynamicEntities.Count, before + 3);
	Game()->world.CurrentRegion = nullptr;
}

} // namespace
