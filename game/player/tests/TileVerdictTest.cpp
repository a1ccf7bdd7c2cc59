// The tile collision's verdicts on hits: by surface, for movers with and without physics and AI, game
// actors and the player, over a painted tile room.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TileActorSupport.h"
#include "components/NAIComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NPhysicsComponent.h"
#include "player/Player.h"
#include "world/TavrinPhysMats.h"

namespace
{
using namespace tiletest;

// The movers of the verdict table.
class TileVerdictTest : public TileRoomTest
{
protected:
	// The movers share the half extents (3, 4, 1), so their verdicts differ by what they carry:
	// Plain has neither physics nor AI, Walker has both, and Hero is the player.
	void SetUp() override
	{
		TileRoomTest::SetUp();
		Plain = physicstest::MoverBox(NVec3(), NVec3(3, 4, 1));
		Walker = Actor(NVec3());
		// These two pointers are borrowed from Walker and dangle once it is reset.
		WalkerAI = Walker->AddComponent<NAIComponent>();
		WalkerPhysics = Walker->GetComponent<NPhysicsComponent>();
		Hero.reset(new Player(EEnforcement_None));
		physicstest::ApplyBlocks(Hero.get(),
		                         {physicstest::SpatialBlock(NVec3()),
		                          physicstest::CollisionBlock(
		                              {}, {physicstest::BoxPrimitive("Body", NVec3(3, 4, 1), {{"Default", "True"}})})});
	}
	// The movers are released before the base fixture takes down what it set up for them.
	void TearDown() override
	{
		Plain.reset();
		Walker.reset();
		Hero.reset();
		TileRoomTest::TearDown();
	}

	// The three verdicts on a hit of surface.
	std::string Verdicts(NCollisionInterface* mover, const NHashedString& surface)
	{
		// Only the surface is filled in, so the verdict can depend on nothing else about the hit.
		// The letters keep their places: "P--" is reported but never blocks, "--R" blocks only as
		// a resolved result.
		NCollisionResult hit;
		hit.Feature.Surface = surface;
		std::string text;
		text += Tiles().PingsOther(mover, &hit) ? "P" : "-";
		text += Tiles().BlocksOther(mover, &hit) ? "B" : "-";
		text += Tiles().BlocksOtherResult(mover, hit) ? "R" : "-";
		return text;
	}

	std::unique_ptr<NEntity> Plain;
	std::unique_ptr<NEntity> Walker;
	NAIComponent* WalkerAI = nullptr;
	NPhysicsComponent* WalkerPhysics = nullptr;
	std::unique_ptr<NEntity> Hero;
};

bool IgnoreLedges(NEntity*)
{
	return true;
}

TEST_F(TileVerdictTest, EachSurfaceIsReportedAndBlocksByItsRule)
{
	NCollisionInterface* plain = BoxOf(Plain);
	for (const NHashedString* solid : {&PM_XTT_Solid, &PM_XTT_Ice, &PM_XTT_NoClimb, &PM_XTT_NoEffects, &PM_XTT_Soft,
	                                   &PM_XTT_Hard, &PM_XTT_VoidSolid, &PM_XTT_Crumbling})
		EXPECT_EQ(Verdicts(plain, *solid), "PBR") << solid->getString() << " stops every mover";
	for (const NHashedString* liquid : {&PM_XTT_Water, &PM_XTT_Water_Exit, &PM_XTT_Toxic, &PM_XTT_VKill, &PM_XTT_HKill})
		EXPECT_EQ(Verdicts(plain, *liquid), "P--") << liquid->getString() << " is reported, never blocks";
	for (const NHashedString* none : {&PM_XTT_None, &PM_XTT_Quantum, &PM_XTT_Reserved, &PM_XTT_Custom})
		EXPECT_EQ(Verdicts(plain, *none), "---") << none->getString();
	EXPECT_EQ(Verdicts(plain, NHashedString()), "---") << "the empty name";

	// With a null result there is no surface to judge by, and both answers fall to true.
	EXPECT_TRUE(Tiles().PingsOther(plain, nullptr)) << "without a result";
	EXPECT_TRUE(Tiles().BlocksOther(plain, nullptr)) << "without a result";
	EXPECT_TRUE(Tiles().RetestNonBlocking(
	    []
	    {
		    // The lambda is called on the spot, just to build a result with its surface set inside
		    // the argument.
		    NCollisionResult r;
		    r.Feature.Surface = PM_XTT_Toxic;
		    return r;
	    }()));
	EXPECT_FALSE(Tiles().RetestNonBlocking(NCollisionResult())) << "only water, toxic and water exits";
}

// Ledges and ladders follow the same rule. The walker has to be checked before the callback is
// pushed, because from then on its verdicts change from "PBR" to "---".
TEST_F(TileVerdictTest, LedgesBlockUnlessTheMoverIgnoresShallowLedges)
{
	EXPECT_EQ(Verdicts(BoxOf(Plain), PM_XTT_Ledge), "PBR") << "a mover without physics";
	EXPECT_EQ(Verdicts(BoxOf(Walker), PM_XTT_Ladder), "PBR");
	WalkerPhysics->dIgnoreShallowLedges.Functions.push(&IgnoreLedges);
	EXPECT_EQ(Verdicts(BoxOf(Walker), PM_XTT_Ledge), "---");
	EXPECT_EQ(Verdicts(BoxOf(Walker), PM_XTT_Ladder), "---");
}

// A hint edge needs the walker to be on the ground now or in the step before; a hint wall also
// stops it in the air. Both need a mover with AI and physics.
TEST_F(TileVerdictTest, HintsSteerGroundedAIWalkersOnly)
{
	struct Case
	{
		const char* Name;
		bool Grounded;
		bool OldGrounded;
		bool IgnoreHints;
		bool IgnoreAllHints;
		const char* Edge;
		const char* Wall;
	};
	// IgnoreHints frees the walker from edges only, IgnoreAllHints from walls as well.
	const Case cases[] = {
	    {"grounded", true, false, false, false, "PBR", "PBR"},
	    {"just left the ground", false, true, false, false, "PBR", "PBR"},
	    {"falling", false, false, false, false, "---", "PBR"},
	    {"ignoring hint walls", true, true, true, false, "---", "PBR"},
	    {"ignoring all hint walls", true, true, false, true, "---", "---"},
	};
	for (const Case& c : cases)
	{
		// The same walker serves every row, so all four flags are written each time and nothing
		// carries over from the row before.
		WalkerPhysics->bGrounded = c.Grounded;
		WalkerPhysics->bOldGrounded = c.OldGrounded;
		WalkerAI->bIgnoreHintWalls = c.IgnoreHints;
		WalkerAI->bIgnoreAllHintWalls = c.IgnoreAllHints;
		EXPECT_EQ(Verdicts(BoxOf(Walker), PM_XTT_HintEdge), c.Edge) << c.Name << ": hint edge";
		EXPECT_EQ(Verdicts(BoxOf(Walker), PM_XTT_HintWall), c.Wall) << c.Name << ": hint wall";
	}
	EXPECT_EQ(Verdicts(BoxOf(Plain), PM_XTT_HintEdge), "---") << "no AI";
	EXPECT_EQ(Verdicts(BoxOf(Plain), PM_XTT_HintWall), "---") << "no AI";
	// Separates the two requirements: this mover has an AI but no physics, and the wall still lets
	// it through.
	std::unique_ptr<NEntity> noPhysics = physicstest::MoverBox(NVec3(), NVec3(3, 4, 1));
	noPhysics->AddComponent<NAIComponent>();
	EXPECT_EQ(Verdicts(BoxOf(noPhysics), PM_XTT_HintWall), "---") << "AI without physics";
}

// The player and a box without a controller get the same "--R": neither is reported or blocked in
// a sweep, but a resolved hit still stops them.
TEST_F(TileVerdictTest, DeadlyLinesAreWallsForAllButThePlayersSweeps)
{
	EXPECT_EQ(Verdicts(BoxOf(Hero), PM_XTT_Deadly), "--R") << "the player passes in sweeps; a resolved hit stops it";
	EXPECT_EQ(Verdicts(BoxOf(Plain), PM_XTT_Deadly), "PBR") << "any other controlled mover";
	// Belongs to no entity, so there is no controller to find through it.
	NCollisionBox loose(EEnforcement_None);
	EXPECT_EQ(Verdicts(&loose, PM_XTT_Deadly), "--R") << "a mover without a controller";
}

} // namespace
