// Bounding: an entity whose collision and sprite boxes both leave the room's scroll rectangle or the
// camera's view is deleted, edge by edge, with late starters. Needs the delete component, so not in the
// headless build.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "components/NAnimComponent.h"
#include "components/NAnimSequence.h"
#include "components/NDeleteComponent.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NSpatialComponent.h"
#include "player/BoundingComponent.h"
#include "render/NCamera.h"
#include "world/TavrinWorld.h"
#include "player/tests/FakePlayerHost.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{
using physicstest::BoxPrimitive;
using physicstest::CollisionBlock;
using physicstest::SpatialBlock;

// Builds a block from key and text pairs; values stay text, leaving their parsing to the component
// under test.
NDefFileNode Block(const char* name, std::initializer_list<std::pair<const char*, const char*>> keys)
{
	NDefFileNode node;
	node.Name = NHashedString(name);
	for (const auto& key : keys)
		node.SetKeyValue(NHashedString(key.first), key.second);
	return node;
}

// A 16 x 16 sprite frame over a box of half extents (4, 4), with a delete component and bounding of
// the given keys, in a room whose scroll rectangle is (0, 0) to (256, 208).
class BoundingTest : public physicstest::PhysicsTest
{
protected:
	void SetUp() override
	{
		PhysicsTest::SetUp();
		Game.World = &World;
		Game.SpriteCamera = &View;
		// Slots 1 and 3 are bottom and right; top and left keep their initial values, which the
		// cases take to be zero.
		World.CurrentRegionExtent[1] = 208.0f;
		World.CurrentRegionExtent[3] = 256.0f;
	}
	// Leaving out the box or the sprite gives an entity for which one of the two boxes is missing.
	// The returned pointer owns the entity.
	std::unique_ptr<NEntity> Make(const NVec3& at, std::initializer_list<std::pair<const char*, const char*>> keys,
	                              bool withBox = true, bool withSprite = true)
	{
		std::vector<NDefFileNode> blocks{SpatialBlock(at)};
		if (withBox)
			blocks.push_back(CollisionBlock({}, {BoxPrimitive("Body", NVec3(4, 4, 1), {{"Default", "True"}})}));
		std::unique_ptr<NEntity> entity = physicstest::BuildEntity(blocks);
		entity->AddComponent<NDeleteComponent>();
		if (withSprite)
		{
			NAnimComponent* anim = entity->AddComponent<NAnimComponent>();
			NAnimSequence* idle = new NAnimSequence(anim, NHashedString("Idle"));
			NAnimFrame* frame = new NAnimFrame();
			// The scale is the full size, so the sprite reaches 8 from the centre, twice as far as
			// the collision box. In these tests the sprite is therefore the last to leave and sets
			// the exact limit.
			frame->SpSclX = 16.0f;
			frame->SpSclY = 16.0f;
			idle->Frames.push(frame);
			idle->Duration = 1.0f;
			idle->TotalWeight = 1.0f;
			// A sequence naming no primitive would switch the collision off.
			idle->Primitive = NHashedString("Body");
			idle->Loop = true;
			anim->Sequences.push(idle);
			anim->Play(NHashedString("Idle"), true);
		}
		// Added and configured last, once the spatial, collision and sprite parts it compares are
		// in place.
		BoundingComponent* bounding = entity->AddComponent<BoundingComponent>();
		NUtilVector<NString> none;
		bounding->ApplyDefinitionData(Block("Bounding", keys), none, false);
		return entity;
	}
	// Reports the delete component's flag rather than the entity's disappearance, so the same
	// entity can be ticked again and remains owned by the test.
	static bool Tick(NEntity& entity)
	{
		entity.GetComponent<BoundingComponent>()->Tick_CalcUpdate(1.0f / 60.0f, 2);
		return entity.GetComponent<NDeleteComponent>()->Deleted;
	}

	FakeWorldHost Game;
	FakePlayerHost Host{Game};
	TavrinWorld World;
	NCamera View;
};

// Each edge is judged by itself: an exemption covers only its own edge, and touching an edge still
// counts as inside.
TEST_F(BoundingTest, BothBoxesMustLieStrictlyBeyondAnEdgeThatIsNotExempt)
{
	struct Case
	{
		const char* Name;
		NVec3 At;
		std::vector<std::pair<const char*, const char*>> Keys;
		bool Deleted;
	};
	// At x = -8 the sprite spans -16 to 0 and touches the left edge; at -8.02 it ends at -0.02 and
	// is out, the box having left earlier. In the corner cases IgnoreSides spares the left edge
	// only, so being above still deletes until IgnoreTop is given too. The flags accept "true",
	// "yes", "1" and "on".
	const std::vector<Case> cases = {
	    {"inside", NVec3(128, 104, 0), {}, false},
	    {"off the right", NVec3(300, 104, 0), {}, true},
	    {"sprite touching the left edge", NVec3(-8, 104, 0), {}, false},
	    {"just past the left edge", NVec3(-8.02f, 104, 0), {}, true},
	    {"below", NVec3(128, 300, 0), {}, true},
	    {"below, IgnoreBottom", NVec3(128, 300, 0), {{"IgnoreBottom", "true"}}, false},
	    {"above, IgnoreTop", NVec3(128, -100, 0), {{"IgnoreTop", "yes"}}, false},
	    {"left, IgnoreSides", NVec3(-100, 104, 0), {{"IgnoreSides", "1"}}, false},
	    {"left and above, IgnoreSides", NVec3(-100, -100, 0), {{"IgnoreSides", "on"}}, true},
	    {"left and above, IgnoreSides and IgnoreTop",
	     NVec3(-100, -100, 0),
	     {{"IgnoreSides", "true"}, {"IgnoreTop", "true"}},
	     false},
	};
	for (const Case& c : cases)
	{
		NDefFileNode keys = Block("Bounding", {});
		for (const auto& key : c.Keys)
			keys.SetKeyValue(NHashedString(key.first), key.second);
		// Make takes an initializer list, which the case's vector cannot become, so the entity is
		// built with no keys and the definition is applied a second time with the real ones.
		std::unique_ptr<NEntity> entity = Make(c.At, {});
		NUtilVector<NString> none;
		entity->GetComponent<BoundingComponent>()->ApplyDefinitionData(keys, none, false);
		EXPECT_EQ(Tick(*entity), c.Deleted) << c.Name;
	}
}

// At (600, 600) both entities are far past the right and bottom edges, so only the missing box can
// be what spares them.
TEST_F(BoundingTest, WithoutABoxOrASpriteNothingIsEverDeleted)
{
	std::unique_ptr<NEntity> noBox = Make(NVec3(600, 600, 0), {}, false, true);
	std::unique_ptr<NEntity> noSprite = Make(NVec3(600, 600, 0), {}, true, false);
	EXPECT_FALSE(Tick(*noBox)) << "no collision primitive";
	EXPECT_FALSE(Tick(*noSprite)) << "no animation component";
}

// At x = -50 the sprite ends at -42, wholly outside. MayStartOutside holds deletion back until
// bHasBeenInside is set, and from then on the usual rule applies.
TEST_F(BoundingTest, ALateStarterLivesUntilItHasEnteredAndLeft)
{
	std::unique_ptr<NEntity> early = Make(NVec3(-50, 104, 0), {});
	EXPECT_TRUE(Tick(*early)) << "spawned outside: deleted on its first tick";

	std::unique_ptr<NEntity> late = Make(NVec3(-50, 104, 0), {{"MayStartOutside", "true"}});
	EXPECT_FALSE(Tick(*late)) << "may start outside";
	// A second tick outside shows that the grace does not run out after one frame.
	EXPECT_FALSE(Tick(*late));
	// The sprite now spans 12 to 28, entirely within the room.
	late->GetComponent<NSpatialComponent>()->Game_Curr.Position = NVec3(20, 104, 0);
	EXPECT_FALSE(Tick(*late)) << "inside now";
	EXPECT_TRUE(late->GetComponent<BoundingComponent>()->bHasBeenInside);
	late->GetComponent<NSpatialComponent>()->Game_Curr.Position = NVec3(-50, 104, 0);
	EXPECT_TRUE(Tick(*late)) << "left again";
}

TEST_F(BoundingTest, CameraBoundedDeletesStillEntitiesAsTheViewScrolls)
{
	View.setPos(NVec3(128, 104, -17));
	// The entity never moves and its sprite, 92 to 108, stays well inside the room's 0 to 256, so
	// only the camera's view can cause the deletion.
	std::unique_ptr<NEntity> still = Make(NVec3(100, 104, 0), {{"CameraBounded", "true"}});
	EXPECT_FALSE(Tick(*still));
	View.setPos(NVec3(220, 104, -17));
	EXPECT_FALSE(Tick(*still)) << "the sprite's right edge touches the view's left one";
	View.setPos(NVec3(240, 104, -17));
	EXPECT_TRUE(Tick(*still)) << "the view scrolled past it";
}

} // namespace
