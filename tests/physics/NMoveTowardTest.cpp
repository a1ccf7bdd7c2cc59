// Placing a new entity toward a position without letting it appear inside a wall.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "PhysicsTestSupport.h"
#include "core/NComponent.h"
#include "core/NEntity.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NPhysics.h"
#include "physics/NSpatialComponent.h"

using physicstest::BlockerBox;
using physicstest::MoverBox;
using physicstest::PhysicsTest;
using physicstest::Spatial;

namespace
{

// A stand-in for the facing component of the layer above, filed under its class name; the facing
// host the collision layer asks answers from it.
class NFacingComponent : public NComponent
{
	NRTTI_DECLARE(NFacingComponent, NComponent)

public:
	explicit NFacingComponent(EEnforcement) : NComponent(EEnforcement_None) {}
	bool bOpposite = false;
};

NVec3 StandInFacingScalar(NEntity* entity)
{
	NFacingComponent* facing = entity->GetComponent<NFacingComponent>();
	return NVec3(facing != nullptr && facing->bOpposite ? -1.0f : 1.0f, 1.0f, 1.0f);
}

class MoveTowardTest : public PhysicsTest
{
protected:
	void SetUp() override
	{
		PhysicsTest::SetUp();
		Facing.emplace(&StandInFacingScalar);
	}

	// A box whose skin-widened box is 1 x 2 x 1.
	std::unique_ptr<NEntity> Placed(const NVec3& position)
	{
		const float skin = 0.015f;
		return MoverBox(position, NVec3(0.5f - skin, 1.0f - skin, 0.5f - skin));
	}

	// A start point in the space of the primitive's standard position (the box of odd whole
	// height sits half a unit down from its entity).
	static NVec3 Start(const std::unique_ptr<NEntity>& entity, const NVec3& point)
	{
		return point + physicstest::Collision(entity)->GetActivePrimitive()->GetStandardOffset();
	}

	// Installed by SetUp, after the base fixture has emptied the slot.
	std::optional<physicstest::FakeFacingHost> Facing;
};

TEST_F(MoveTowardTest, AClearWayEndsAtTheTarget)
{
	std::unique_ptr<NEntity> entity = Placed(NVec3(0, 0, 9));
	NPhysics::MoveToward(entity.get(), NVec3(0, 0, 0), NVec3(2, 3, 4), NHandle(), 0);
	const NVec3 at = Spatial(entity)->Game_Curr.Position;
	EXPECT_EQ(at.x, 2.0f);
	EXPECT_EQ(at.y, 3.0f);
	EXPECT_EQ(at.z, 4.0f) << "z included";
	EXPECT_EQ(Spatial(entity)->Game_Prev.Position.z, 9.0f) << "only the current state is written";
}

TEST_F(MoveTowardTest, AWallStopsAtTheContactKeepingTheOwnZ)
{
	std::unique_ptr<NEntity> wall = BlockerBox(NVec3(5, 0, 0), NVec3(1, 10, 10));
	std::unique_ptr<NEntity> entity = Placed(NVec3(0, 0, 3));
	NPhysics::MoveToward(entity.get(), Start(entity, NVec3()), NVec3(10, 0, 0), NHandle(), 0);
	const NVec3 at = Spatial(entity)->Game_Curr.Position;
	EXPECT_NEAR(at.x, 4.0f - 0.485f, 0.02f) << "at the wall";
	EXPECT_EQ(at.y, 0.0f);
	EXPECT_EQ(at.z, 3.0f) << "own z";
}

TEST_F(MoveTowardTest, AFacingReferenceMovesTheStartBackByHalfTheBox)
{
	std::unique_ptr<NEntity> wall = BlockerBox(NVec3(5, 0, 0), NVec3(1, 10, 10));
	std::unique_ptr<NEntity> floor = BlockerBox(NVec3(0, 20, 0), NVec3(10, 1, 10));
	std::unique_ptr<NEntity> thrower = MoverBox(NVec3(-30, 0, 0), NVec3(0.5f, 0.5f, 0.5f));
	NFacingComponent* facing = thrower->AddComponent<NFacingComponent>();
	std::unique_ptr<NEntity> plain = MoverBox(NVec3(-40, 0, 0), NVec3(0.5f, 0.5f, 0.5f));
	std::unique_ptr<NEntity> entity = Placed(NVec3());

	// Along x toward the wall the contact keeps the start's y; down to the floor, its x.
	struct Case
	{
		const char* what;
		bool opposite;
		NEntity* reference;
		float startY, startX;
	};
	const Case cases[] = {{"facing its art's way", false, thrower.get(), -1.0f, -0.5f},
	                      {"facing opposite", true, thrower.get(), -1.0f, 0.5f},
	                      {"no facing component", false, plain.get(), 0.0f, 0.0f},
	                      {"no reference", false, nullptr, 0.0f, 0.0f}};
	for (const Case& c : cases)
	{
		facing->bOpposite = c.opposite;
		const NHandle reference = c.reference != nullptr ? c.reference->GetHandle() : NHandle();
		NPhysics::MoveToward(entity.get(), Start(entity, NVec3()), NVec3(10, c.startY, 0), reference, 0);
		EXPECT_NEAR(Spatial(entity)->Game_Curr.Position.y, c.startY, 1e-4f) << c.what;
		EXPECT_LT(Spatial(entity)->Game_Curr.Position.x, 4.0f) << c.what;
		NPhysics::MoveToward(entity.get(), Start(entity, NVec3()), NVec3(c.startX, 30, 0), reference, 0);
		EXPECT_NEAR(Spatial(entity)->Game_Curr.Position.x, c.startX, 1e-4f) << c.what;
		EXPECT_LT(Spatial(entity)->Game_Curr.Position.y, 19.0f) << c.what << ": on the floor";
	}
}

TEST_F(MoveTowardTest, FlagOneStartsAtTheTargetsHeight)
{
	std::unique_ptr<NEntity> wall = BlockerBox(NVec3(5, 0, 0), NVec3(1, 10, 10));
	std::unique_ptr<NEntity> entity = Placed(NVec3());
	NPhysics::MoveToward(entity.get(), Start(entity, NVec3(0, 3, 0)), NVec3(10, 7, 0), NHandle(), 1);
	EXPECT_NEAR(Spatial(entity)->Game_Curr.Position.y, 7.0f, 1e-4f);
	NPhysics::MoveToward(entity.get(), Start(entity, NVec3(0, 3, 0)), NVec3(10, 7, 0), NHandle(), 0);
	EXPECT_LT(Spatial(entity)->Game_Curr.Position.y, 7.0f) << "without the flag the way rises from y 3";
}

TEST_F(MoveTowardTest, EntitiesWithoutTheNeededComponentsStayPut)
{
	std::unique_ptr<NEntity> bare(new NEntity(EEnforcement_None));
	NPhysics::MoveToward(bare.get(), NVec3(), NVec3(1, 1, 1), NHandle(), 0);
	NPhysics::MoveToward(nullptr, NVec3(), NVec3(1, 1, 1), NHandle(), 0);
	SUCCEED() << "nothing to place";
}

} // namespace
