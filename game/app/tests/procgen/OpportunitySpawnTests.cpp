// Spawning a region's opportunities in the running game: the entities built from definitions cooked into
// a temporary folder, placed and lifted on spawn points built with their GUIDs, the points deleted for
// good; the game's building of pending entities spawns a region once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SeededSceneTest.h"
#include "app/TavrinGame.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "entity/NSerialResource.h"
#include "physics/NCollisionResult.h"
#include "physics/NSpatialComponent.h"
#include "procgen/OpportunityComponent.h"
#include "support/TestSupport.h"
#include "world/TavrinWorld.h"

namespace
{

// Keys are set first and children added after, both in the order given. Calls nest, so a child is
// complete before its parent takes it: the Spatial node receives a Position node that already
// holds its Vector.
NDefFileNode Node(const char* name, std::vector<std::pair<const char*, const char*>> keys = {},
                  std::vector<NDefFileNode> children = {})
{
	NDefFileNode node;
	node.Name = NHashedString(name);
	for (const auto& [key, value] : keys)
		node.SetKeyValue(NHashedString(key), value);
	for (const NDefFileNode& child : children)
		node.AddChild(child);
	return node;
}

// Coordinates are text because key values are set as strings; Z is fixed at "0", so callers place
// things in the plane only.
NDefFileNode Vector(const char* x, const char* y)
{
	return Node("Vector", {{"X", x}, {"Y", y}, {"Z", "0"}});
}

class OpportunitySpawn : public scenetest::SeededSceneTest
{
protected:
	void SetUp() override
	{
		scenetest::SeededSceneTest::SetUp();
		// A null Rig ends the set-up before WorldUp is saved or changed, and TearDown tests the
		// same pointer before it restores the value.
		if (Rig == nullptr)
			return;
		NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
		// WorldUp is global, so the old value is kept for TearDown. With y growing downward, up is
		// -1 on y, and the lift expected by the first test depends on that direction.
		SavedUp = NPhysicsGlobals::WorldUp;
		NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
		// A spawn point facing left at (100, 80); a figure with a box of half height 12; one without a box;
		// one whose two Class blocks name the engine's entity and then the game's.
		Cook("Point.ndd", {Node("Class", {{"Name", "TavrinEntity"}}),
		                   Node("Spatial", {}, {Node("Position", {}, {Vector("100", "80")})}),
		                   Node("Facing", {{"Facing", "Left"}}), Node("Delete")});
		Cook("Box12.ndd",
		     {Node("Spatial", {}, {Node("Position", {}, {Vector("0", "0")})}), Node("Facing", {{"Facing", "Right"}}),
		      Node("Collision", {},
		           {Node("Primitive", {{"Name", "Body"}, {"Type", "Box"}, {"Default", "true"}},
		                 {Node("Extents", {}, {Vector("6", "12")})})})});
		Cook("Plain.ndd", {Node("Spatial", {}, {Node("Position", {}, {Vector("5", "6")})})});
		Cook("Classes.ndd",
		     {Node("Class", {{"Name", "NEntity"}}), Node("Class", {{"Name", "TavrinEntity"}}), Node("Spatial")});
	}
	void TearDown() override
	{
		if (Rig != nullptr)
			NPhysicsGlobals::WorldUp = SavedUp;
		scenetest::SeededSceneTest::TearDown();
		// Destroying the instance keeps its state, such as what SaveEntity recorded for a deleted
		// point, from reaching the next test.
		NSerialResource::DestroyInstance();
	}

	// Blocks are added in the order given, which matters for "Classes.ndd", where the second Class
	// block has to win. A failed assertion leaves only this function, so SetUp goes on to the next
	// file, but gtest then does not run the test body.
	void Cook(const std::string& name, std::vector<NDefFileNode> blocks)
	{
		NDefFile def;
		for (const NDefFileNode& block : blocks)
			def.AddChild(block);
		ASSERT_TRUE(def.SaveCooked(Dir.File(name).c_str()));
	}
	// The point is pushed into DynamicEntities here, so tests build their points before taking the
	// count that spawned entities are measured against. A null result is returned without being
	// pushed.
	NEntity* BuildPoint(uint32_t guid)
	{
		NUtilVector<NHashedString> defs;
		defs.push(NHashedString("Point.ndd", false));
		NEntity* point = NEntityFactory::BuildEntity<NEntity>(defs, NHandle(), guid);
		if (point != nullptr)
			Game()->DynamicEntities.push(point);
		return point;
	}
	// The point is named by GUID, not by pointer: it has to equal the number passed to BuildPoint
	// for the two to be matched.
	static AssignedOpportunity Opportunity(std::vector<const char*> defs, const char* tag, uint32_t point)
	{
		AssignedOpportunity opp;
		for (const char* def : defs)
			opp.defs.push(NHashedString(def, false));
		opp.spawnTags.push(NHashedString(tag));
		opp.spawnPoint = point;
		return opp;
	}
	// The component is used without a null check, so the entity's definition needs a Spatial
	// block, as each one cooked in SetUp has.
	static NVec3 At(NEntity* entity) { return entity->GetComponent<NSpatialComponent>()->Game_Curr.Position; }

	testsupport::TempDir Dir;
	NVec3 SavedUp;
};

TEST_F(OpportunitySpawn, EntitiesStandLiftedOnTheirPointsWhichAreDeletedForGood)
{
	NEntity* enemyPoint = BuildPoint(0x00010203u);
	NEntity* hangingPoint = BuildPoint(0x00010204u);
	NEntity* plainPoint = BuildPoint(0x00010205u);
	ASSERT_NE(enemyPoint, nullptr);
	NUtilVector<AssignedOpportunity> list;
	list.push(Opportunity({"Box12.ndd"}, "Enemy", 0x00010203u));
	list.push(Opportunity({"Box12.ndd"}, "Hanging", 0x00010204u));
	list.push(Opportunity({"Plain.ndd"}, "Chest", 0x00010205u));
	// Taken after the three points were pushed, so the count is also the index of the first
	// spawned entity; the others follow in list order. The points stay in the array, flagged but
	// still readable.
	const uint32_t before = Game()->DynamicEntities.Count;
	OpportunityComponent::TrySpawning(list);
	ASSERT_EQ(Game()->DynamicEntities.Count, before + 3);
	NEntity* enemy = Game()->DynamicEntities.Data[before];
	NEntity* hanging = Game()->DynamicEntities.Data[before + 1];
	NEntity* plain = Game()->DynamicEntities.Data[before + 2];
	// The box's lower face (y grows downward) lies 8 below the point, or 2 for "Hanging"; no physics, no
	// grounding.
	EXPECT_FLOAT_EQ(At(enemy).x, 100.0f);
	// The position is the box's centre: 80 + 8 - 12 puts the enemy at y 76, and 80 + 2 - 12 puts
	// the hanging one at 70.
	EXPECT_FLOAT_EQ(At(enemy).y + 12.0f, 80.0f + 8.0f);
	EXPECT_FLOAT_EQ(At(hanging).y + 12.0f, 80.0f + 2.0f);
	EXPECT_FLOAT_EQ(At(plain).x, 100.0f) << "without a box: placed, not lifted";
	EXPECT_FLOAT_EQ(At(plain).y, 80.0f);
	// "Box12.ndd" says Right and the point says Left, so equal facings show that the point's value
	// replaced the definition's.
	EXPECT_EQ(enemy->GetComponent<NFacingComponent>()->Facing, enemyPoint->GetComponent<NFacingComponent>()->Facing)
	    << "the point's facing";
	for (NEntity* point : {enemyPoint, hangingPoint, plainPoint})
	{
		const NDeleteComponent* deleted = point->GetComponent<NDeleteComponent>();
		EXPECT_TRUE(deleted->Deleted && deleted->Permanent);
	}
	// Saved as dead, the point is never built again.
	NEntityFactory::SaveEntity(enemyPoint);
	NUtilVector<NHashedString> defs;
	defs.push(NHashedString("Point.ndd", false));
	// Asked with the same definition and GUID that built enemyPoint, after the save that recorded
	// its deletion.
	EXPECT_FALSE(NEntityFactory::AllowEntityCreation(defs, 0x00010203u));
}

TEST_F(OpportunitySpawn, AMissingDefinitionBuildsNothingAndTheLastClassWins)
{
	NEntity* point = BuildPoint(0x00020001u);
	ASSERT_NE(point, nullptr);
	NUtilVector<AssignedOpportunity> list;
	// The point exists and its GUID matches, so the definition that was never cooked is the only
	// reason for nothing to be built.
	list.push(Opportunity({"Nowhere.ndd"}, "Enemy", 0x00020001u));
	const uint32_t before = Game()->DynamicEntities.Count;
	OpportunityComponent::TrySpawning(list);
	EXPECT_EQ(Game()->DynamicEntities.Count, before);
	EXPECT_FALSE(point->GetComponent<NDeleteComponent>()->Deleted) << "the point stays";

	list.clear();
	// No point here was built with this GUID, yet one entity is still expected, so a spawn does
	// not depend on finding its point.
	list.push(Opportunity({"Classes.ndd"}, "Enemy", 0xFFFFFFFFu));
	OpportunityComponent::TrySpawning(list);
	ASSERT_EQ(Game()->DynamicEntities.Count, before + 1);
	// The first Class block names NEntity, so this holds only if the later block decided the
	// class.
	EXPECT_TRUE(Game()->DynamicEntities.Data[before]->IsA(NHashedString("TavrinEntity")));
}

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
	// The early pass must also leave the region unspent, or the next call would have nothing to
	// spawn.
	Game()->rooms.CreatePendingEntities(true);
	EXPECT_EQ(Game()->DynamicEntities.Count, before) << "the early pass spawns nothing";
	Game()->rooms.CreatePendingEntities(false);
	EXPECT_EQ(region.regionFlag, 1);
	ASSERT_EQ(Game()->DynamicEntities.Count, before + 3);
	// Another room of the region: nothing more.
	Game()->rooms.CreatePendingEntities(false);
	EXPECT_EQ(Game()->DynamicEntities.Count, before + 3);
	// The region is a local of this test, so the world must let go of its pointer before the
	// region is destroyed and TearDown runs.
	Game()->world.CurrentRegion = nullptr;
}

} // namespace
