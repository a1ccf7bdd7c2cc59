// Spawning a region's opportunities: the entities built from definitions cooked into a temporary folder
// with the rows of generation and the tile world, handed to the game (the shared recording fake), placed
// and lifted on spawn points built with their GUIDs, the points deleted for good.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "OpportunitySpawnSupport.h"
#include "RowsTestSupport.h"
#include "base/tests/FakeGameHost.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "physics/NCollisionResult.h"
#include "physics/NSpatialComponent.h"
#include "procgen/OpportunityComponent.h"
#include "procgen/ProcgenRows.h"
#include "world/WorldRows.h"

namespace
{
using spawntest::Opportunity;

// A class of entity of the rows besides the engine's, which a definition's Class block names.
class SpawnFigure : public NEntity
{
	NRTTI_DECLARE(SpawnFigure, NEntity)

public:
	explicit SpawnFigure(EEnforcement) : NEntity(EEnforcement_None) {}
};
const NEntityTableRow FigureRow{"SpawnFigure", &NEntityTableRow::Construct<SpawnFigure>};
const NEntityTableRow* const FigureEntities[] = {&FigureRow};
const AreaRows SpawnRows[] = {WorldRows(), ProcgenRows(), AreaRows{FigureEntities, {}, {}, {}}};

class OpportunitySpawn : public RowsFixture
{
protected:
	OpportunitySpawn() : RowsFixture(SpawnRows) {}

	void SetUp() override
	{
		RowsFixture::SetUp();
		SavedUp = NPhysicsGlobals::WorldUp;
		NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
		spawntest::CookSpawnDefinitions([this](const char* name) { return Defs.Path(name); }, "SpawnFigure");
	}
	void TearDown() override
	{
		for (NEntity* entity : Host.Added)
			NEntityFactory::DestroyEntity(entity);
		for (NEntity* point : Points)
			NEntityFactory::DestroyEntity(point);
		NPhysicsGlobals::WorldUp = SavedUp;
		RowsFixture::TearDown();
	}

	NEntity* BuildPoint(uint32_t guid)
	{
		NEntity* point = spawntest::BuildPoint(guid);
		if (point != nullptr)
			Points.push_back(point);
		return point;
	}
	static NVec3 At(NEntity* entity) { return entity->GetComponent<NSpatialComponent>()->Game_Curr.Position; }

	FakeGameHost Host;
	std::vector<NEntity*> Points;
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
	const size_t before = Host.Added.size();
	OpportunityComponent::TrySpawning(list);
	ASSERT_EQ(Host.Added.size(), before + 3);
	NEntity* enemy = Host.Added[before];
	NEntity* hanging = Host.Added[before + 1];
	NEntity* plain = Host.Added[before + 2];
	// The box's lower face (y grows downward) lies 8 below the point, or 2 for "Hanging"; no physics, no
	// grounding.
	EXPECT_FLOAT_EQ(At(enemy).x, 100.0f);
	EXPECT_FLOAT_EQ(At(enemy).y + 12.0f, 80.0f + 8.0f);
	EXPECT_FLOAT_EQ(At(hanging).y + 12.0f, 80.0f + 2.0f);
	EXPECT_FLOAT_EQ(At(plain).x, 100.0f) << "without a box: placed, not lifted";
	EXPECT_FLOAT_EQ(At(plain).y, 80.0f);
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
	EXPECT_FALSE(NEntityFactory::AllowEntityCreation(defs, 0x00010203u));
}

TEST_F(OpportunitySpawn, AMissingDefinitionBuildsNothingAndTheLastClassWins)
{
	NEntity* point = BuildPoint(0x00020001u);
	ASSERT_NE(point, nullptr);
	NUtilVector<AssignedOpportunity> list;
	list.push(Opportunity({"Nowhere.ndd"}, "Enemy", 0x00020001u));
	const size_t before = Host.Added.size();
	OpportunityComponent::TrySpawning(list);
	EXPECT_EQ(Host.Added.size(), before);
	EXPECT_FALSE(point->GetComponent<NDeleteComponent>()->Deleted) << "the point stays";

	list.clear();
	list.push(Opportunity({"Classes.ndd"}, "Enemy", 0xFFFFFFFFu));
	OpportunityComponent::TrySpawning(list);
	ASSERT_EQ(Host.Added.size(), before + 1);
	EXPECT_TRUE(Host.Added[before]->IsA(NHashedString("SpawnFigure")));
}

} // namespace
