// The facing component on entities built from definitions: its words, vectors, mirroring, turning
// toward another entity, its saved word and the "face" verb.
#include <gtest/gtest.h>

#include <string>

#include "ActorTestGame.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "entity/NLogicCore.h"
#include "physics/NCollisionInterface.h"
#include "physics/NFacingHost.h"
#include "physics/NSpatialComponent.h"

using actortest::ActorTestGame;

namespace
{
// Passes null through for a null entity; the tests that use the result at once rely on the entity
// having been built with a facing component.
NFacingComponent* FacingOf(NEntity* entity)
{
	return entity != nullptr ? entity->GetComponent<NFacingComponent>() : nullptr;
}
} // namespace

// The whole word has to match, in any letter case. A number, an unknown word, an empty text or a
// leading space leaves the facing as it was.
TEST(NFacingComponent, DefinitionWordsSetTheFacingAndOtherWordsKeepIt)
{
	ActorTestGame game;
	struct Case
	{
		const char* Value;
		int32_t Expected;
	};
	// Each case is applied over a component already facing down (4).
	const Case cases[] = {{"LEFT", 1}, {"Left", 1}, {"right", 2}, {"uP", 3},   {"down", 4},
	                      {"", 4},     {"2", 4},    {"east", 4},  {" left", 4}};
	for (const Case& c : cases)
	{
		NEntity entity(EEnforcement_None);
		NFacingComponent* facing = entity.AddComponent<NFacingComponent>();
		// Starts from down and not from none, so a rejected word that reset the facing to 0 would
		// be noticed.
		facing->Facing = NFacingComponent::Facing_Down;
		NDefFileNode block;
		block.SetKeyValue(NHashedString("Facing", false), c.Value);
		facing->ApplyDefinitionData(block, NUtilVector<NString>(), false);
		EXPECT_EQ(facing->Facing, c.Expected) << "\"" << c.Value << "\"";
	}
}

TEST(NFacingComponent, VectorsReversesAndMirroringFollowTheFacing)
{
	ActorTestGame game;
	struct Case
	{
		int32_t Facing;
		// Which way the artwork is drawn; it affects only the mirroring, not the vector or the
		// reverse.
		bool SourceFacesLeft;
		NVec3 Vector;
		int32_t Reverse;
		bool Opposite;
	};
	// Y grows downward, so up (3) is (0, -1, 0). Reverses pair 1 with 2 and 3 with 4. Only left
	// and right can oppose the artwork, and values outside 1 to 4, such as 7 and -1, act like
	// none: zero vector, reverse 0, no mirroring.
	const Case cases[] = {
	    {0, false, NVec3(0, 0, 0), 0, false},  {0, true, NVec3(0, 0, 0), 0, false},
	    {1, false, NVec3(-1, 0, 0), 2, true},  {1, true, NVec3(-1, 0, 0), 2, false},
	    {2, false, NVec3(1, 0, 0), 1, false},  {2, true, NVec3(1, 0, 0), 1, true},
	    {3, false, NVec3(0, -1, 0), 4, false}, {3, true, NVec3(0, -1, 0), 4, false},
	    {4, false, NVec3(0, 1, 0), 3, false},  {4, true, NVec3(0, 1, 0), 3, false},
	    {7, false, NVec3(0, 0, 0), 0, false},  {-1, true, NVec3(0, 0, 0), 0, false},
	};
	for (const Case& c : cases)
	{
		NEntity entity(EEnforcement_None);
		NFacingComponent* facing = entity.AddComponent<NFacingComponent>();
		facing->Facing = c.Facing;
		facing->SourceFacesLeft = c.SourceFacesLeft;
		const std::string name = std::to_string(c.Facing) + (c.SourceFacesLeft ? " art left" : " art right");
		EXPECT_EQ(facing->GetFacingVector(), c.Vector) << name;
		EXPECT_EQ(facing->GetReverse(), c.Reverse) << name;
		EXPECT_EQ(facing->Facing, c.Facing) << name << ": asking for the reverse turns nothing";
		EXPECT_EQ(facing->FacingOppositeSource(), c.Opposite) << name;
		// Mirroring negates x alone: facing left (1) with artwork drawn to the right gives (-1, 1,
		// 1).
		EXPECT_EQ(facing->GetFacingScalar(), NVec3(c.Opposite ? -1.0f : 1.0f, 1.0f, 1.0f)) << name;
	}
}

TEST(NFacingComponent, FaceTurnsLeftOrRightByXAlone)
{
	ActorTestGame game;
	NEntity* walker = game.Build({"Walker"});
	NEntity* crate = game.Build({"Crate"});
	NEntity* bare = game.Build({"RoomFloor"});
	ASSERT_NE(walker, nullptr);
	ASSERT_NE(crate, nullptr);
	NFacingComponent* facing = FacingOf(walker);
	NSpatialComponent* target = crate->GetComponent<NSpatialComponent>();
	struct Case
	{
		float X;
		float Y;
		int32_t Expected;
	};
	// The walker stands at x = -40.
	const Case cases[] = {{40.0f, 84.0f, 2}, {-41.0f, 84.0f, 1}, {-40.0f, -500.0f, 1}, {-39.5f, 900.0f, 2}};
	// Only a target with a greater x turns the walker right: -39.5 gives 2, while -41 gives 1. An
	// equal x of -40 also gives left, and the extreme y values change nothing.
	for (const Case& c : cases)
	{
		// Cleared each time, so the result of the case before cannot pass for this one.
		facing->Facing = 0;
		target->Game_Curr.Position = NVec3(c.X, c.Y, 0.0f);
		facing->Face(crate->GetHandle());
		EXPECT_EQ(facing->Facing, c.Expected) << "target at (" << c.X << ", " << c.Y << ")";
	}

	// A target without a spatial component, or none at all, turns nothing.
	bare->RemoveAllComponents();
	// Up is a value Face does not set in any case above, so a turn in either direction would show.
	facing->Facing = 3;
	facing->Face(bare->GetHandle());
	facing->Face(NHandle());
	EXPECT_EQ(facing->Facing, 3);
}

TEST(NFacingComponent, TheFacingIsSavedAsAWordAndAStaleWordSurvivesFacingNone)
{
	ActorTestGame game;
	game.AddDefinition("Saved.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"5A1\"/><Facing Facing=\"up\"/>");
	NEntity* entity = game.Build({"Saved"});
	ASSERT_NE(entity, nullptr);
	NFacingComponent* facing = FacingOf(entity);
	// Differs from the definition's "up", so the saved word must come from the component's current
	// state.
	facing->Facing = NFacingComponent::Facing_Right;
	NEntityFactory::SaveEntity(entity);
	EXPECT_EQ(
	    std::string(ActorTestGame::SavedBlock(0x5A1, "Facing").GetKeyValue(NHashedString("Facing", false)).getString()),
	    "right");

	// Facing none writes nothing, and the block's keys stay from the last save.
	facing->Facing = 0;
	// The stored word now lags behind the entity: it faces none, yet a later build will read
	// "right".
	NEntityFactory::SaveEntity(entity);
	EXPECT_EQ(
	    std::string(ActorTestGame::SavedBlock(0x5A1, "Facing").GetKeyValue(NHashedString("Facing", false)).getString()),
	    "right");

	// A rebuild reads the saved word over the definition's.
	game.DestroyAllEntities();
	// The definition alone would give up (3); facing right (2) shows that the saved word wins.
	NEntity* again = game.Build({"Saved"});
	ASSERT_NE(again, nullptr);
	EXPECT_EQ(FacingOf(again)->Facing, NFacingComponent::Facing_Right);
	EXPECT_FALSE(FacingOf(again)->SourceFacesLeft);
}

TEST(NFacingComponent, TheFaceVerbSetsAWordOrTurnsTowardAnEntity)
{
	ActorTestGame game;
	NEntity* walker = game.Build({"Walker"});
	// The crate has to exist before the verb runs, because "face crate" looks it up among the
	// built entities.
	ASSERT_NE(game.Build({"Crate"}), nullptr);
	NFacingComponent* facing = FacingOf(walker);
	NLogicCore::Action("face LEFT", walker->GetHandle(), NHandle());
	EXPECT_EQ(facing->Facing, 1);
	NLogicCore::Action("face crate", walker->GetHandle(), NHandle());
	EXPECT_EQ(facing->Facing, 2) << "the crate, found by its tag, lies to the right";
	// The facing is still 2 from the action before, so a reset to none or a turn to the left by
	// either call would be seen.
	NLogicCore::Action("face", walker->GetHandle(), NHandle());
	NLogicCore::Action("face nobody", walker->GetHandle(), NHandle());
	EXPECT_EQ(facing->Facing, 2) << "a short text or a token naming nothing changes nothing";
}

// On a bare entity, without the test game: the facing scalar and the collision layer's view of it.
TEST(NFacingComponent, TheFacingScalarMirrorsWhileFacingOppositeTheSource)
{
	struct Case
	{
		const char* Facing;
		const char* SourceFacesLeft;
		float X;
	};
	// The sign flips only for left with artwork facing right, or right with artwork facing left.
	// "yes" counts as true here, so left with "yes" is not mirrored, and up and down never are.
	const Case cases[] = {{"left", "false", -1.0f}, {"right", "false", 1.0f}, {"right", "true", -1.0f},
	                      {"left", "yes", 1.0f},    {"up", "false", 1.0f},    {"down", "true", 1.0f}};
	const NUtilVector<NString> none;
	for (const Case& c : cases)
	{
		NEntity entity(EEnforcement_None);
		NFacingComponent* facing = entity.AddComponent<NFacingComponent>();
		NDefFileNode block;
		block.Name = NHashedString("Facing", false);
		block.SetKeyValue(NHashedString("Facing", false), c.Facing);
		block.SetKeyValue(NHashedString("SourceFacesLeft", false), c.SourceFacesLeft);
		facing->ApplyDefinitionData(block, none, false);
		EXPECT_EQ(facing->GetFacingScalar(), NVec3(c.X, 1.0f, 1.0f)) << c.Facing << " " << c.SourceFacesLeft;

		// The collision layer sees the same facing through a primitive's offset.
		NCollisionBox box(EEnforcement_None);
		// The box reaches the facing through its controller, so the spatial component is added to
		// the same entity that holds the facing component.
		box.SetController(entity.AddComponent<NSpatialComponent>());
		box.SetLocalOffset(NVec3(4.0f, 1.0f, 0.0f));
		// For left with "false", the x offset of 4 becomes -4 while y stays 1, so the box moves to
		// the mirrored side together with the artwork.
		EXPECT_EQ(box.GetStandardOffset(), NVec3(4.0f * c.X, 1.0f, 0.0f)) << c.Facing << " " << c.SourceFacesLeft;
	}
	// The facing components installed their host for the collision layer: it goes with the case.
	NFacingHost::Install(nullptr);
}
