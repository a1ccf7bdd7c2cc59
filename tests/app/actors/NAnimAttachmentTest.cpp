// Attachment points of animation frames in the fixture room: hard-attached blades that ride on the
// attacker while their point lasts, thrown pebbles handed to the game, resources, facing, walls and
// the event lock a summoned enemy inherits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActorTestGame.h"
#include "components/NAnimComponent.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "components/NHandlerComponent.h"
#include "components/NTagComponent.h"
#include "core/NEntity.h"
#include "entity/NDataComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NSpatialComponent.h"

using actortest::ActorTestGame;

namespace
{

// The live entities whose tags hold tag.
std::vector<NEntity*> Tagged(const char* tag)
{
	// The result follows the order of the map, which need not be the order of building. A test
	// that finds several entities must tell them apart by something else, such as their position.
	std::vector<NEntity*> out;
	for (NUtilMapIter<unsigned int, NEntity*> it(NEntityFactory::AllEntities); it.IsValid(); it.next())
	{
		// The iterator's GetKey yields the entity pointer here, not the number the map is declared
		// with first. Null entries and entities without tags are skipped.
		NEntity* entity = it.GetKey();
		const NTagComponent* tags = entity != nullptr ? entity->GetComponent<NTagComponent>() : nullptr;
		if (tags != nullptr && tags->HasTag(NHashedString(tag)))
			out.push_back(entity);
	}
	return out;
}

size_t Count(const std::vector<std::string>& lines, const std::string& line)
{
	// Only whole lines count, so a longer line that merely contains the text is not taken for a
	// match.
	size_t n = 0;
	for (const std::string& l : lines)
		n += l == line ? 1 : 0;
	return n;
}

// Tells an entity handed to the game from one that belongs to its attachment point: only the
// former is in the game's dynamic list. Pointers are compared, so the entity must still be alive
// for the answer to mean anything.
bool IsDynamic(ActorTestGame& game, NEntity* entity)
{
	for (uint32_t i = 0; i < game.DynamicEntities.Count; ++i)
	{
		if (game.DynamicEntities.Data[i] == entity)
			return true;
	}
	return false;
}

class AnimAttachmentTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The room comes first and the log is cleared last, so that lines written while building
		// don't disturb the exact log comparisons in the tests. A failed assertion here keeps the
		// test body from running.
		Game.BuildRoom();
		Attacker = Game.Build({"AnimAttacker"});
		ASSERT_NE(Attacker, nullptr);
		Anim = Attacker->GetComponent<NAnimComponent>();
		ASSERT_NE(Anim, nullptr);
		ActorTestGame::Log().clear();
	}

	// Plays the sequence from its start, then moves it to the middle of frame 0.
	void Start(const char* sequence)
	{
		Anim->Play(NHashedString(sequence), true);
		// Half a frame in, each further update of 1.0 lands in the middle of a frame, clear of the
		// borders where rounding could decide: 1.5 is frame 1, 2.5 is frame 2, 5.5 is frame 5.
		Anim->DoAnimUpdate(0.5f);
	}
	// Reads the current game state, not an interpolated one. The entity must have a spatial
	// component, as nothing checks for it.
	NVec3 PositionOf(NEntity* entity) { return entity->GetComponent<NSpatialComponent>()->Game_Curr.Position; }

	ActorTestGame Game;
	// Neither pointer owns anything; both refer to the attacker built in SetUp.
	NEntity* Attacker = nullptr;
	NAnimComponent* Anim = nullptr;
};

} // namespace

TEST_F(AnimAttachmentTest, TheFramesAreReadWithTheSpriteAndTheIdleStarts)
{
	EXPECT_EQ(Anim->GetPlayingSequence(), NHashedString("Idle"));
	NAnimSequence* attack = Anim->GetSeqByName(NHashedString("Attack"));
	ASSERT_NE(attack, nullptr);
	EXPECT_EQ(attack->Frames.Count, 6u);
	// Six frames with a total weight of 6 are the basis of the arithmetic in the other tests,
	// where 1.0 of animation time moves on by one frame.
	EXPECT_EQ(attack->TotalWeight, 6.0f);
	EXPECT_EQ(Anim->Sequences.Data[Anim->Sequences.Count - 1]->Priority, 3.0f) << "sorted by priority";
}

TEST_F(AnimAttachmentTest, AHardAttachedBladeLivesFromFrameTwoToFrameFive)
{
	Start("Attack");
	// Counts entities of every kind, so a spawn without the expected tag would be noticed as well.
	const uint32_t entities = NEntityFactory::AllEntities.Count;
	Anim->DoAnimUpdate(1.0f);
	EXPECT_TRUE(Tagged("AnimBlade").empty()) << "frame 1";
	EXPECT_EQ(NEntityFactory::AllEntities.Count, entities) << "frame 1's undeclared template builds nothing";
	// A point is active for as long as its frame holds it, whether or not an entity could be built
	// for it.
	ASSERT_EQ(Anim->ActiveAttachments.Count, 1u) << "though its point is active";

	Anim->DoAnimUpdate(1.0f);
	std::vector<NEntity*> blades = Tagged("AnimBlade");
	ASSERT_EQ(blades.size(), 1u) << "built entering frame 2";
	NEntity* blade = blades[0];
	EXPECT_EQ(ActorTestGame::Log(), (std::vector<std::string>{"blade built"})) << "its Play sequence started";
	// Being outside the dynamic list means that the point alone decides when the blade goes, as
	// frame 5 shows below.
	EXPECT_FALSE(IsDynamic(Game, blade)) << "owned by its point";
	NBasingComponent* basing = blade->GetComponent<NBasingComponent>();
	ASSERT_NE(basing, nullptr);
	EXPECT_EQ(basing->Base, Attacker) << "rides on the attacker";
	const NVec3 attacker = PositionOf(Attacker);
	EXPECT_FLOAT_EQ(PositionOf(blade).x, attacker.x + 12.0f);
	EXPECT_FLOAT_EQ(PositionOf(blade).y, attacker.y - 4.0f);
	ASSERT_EQ(Anim->ActiveAttachments.Count, 1u);
	// The point keeps hold of what it spawned. That link lets later frames move or destroy the
	// same blade instead of building another.
	EXPECT_EQ(Anim->ActiveAttachments.Data[0].Attached.Get(), blade);

	Anim->DoAnimUpdate(1.0f);
	ASSERT_EQ(Tagged("AnimBlade").size(), 1u) << "frame 3 keeps it";
	// The offset goes from 12 to 14 on the same basing component: a point that continues into the
	// next frame updates its entity in place.
	EXPECT_FLOAT_EQ(basing->HardAttachOffset.x, 14.0f) << "moved to frame 3's offset";
	EXPECT_FLOAT_EQ(Anim->GetAttachmentPosition(NHashedString("Blade")).x, attacker.x + 14.0f);

	Anim->DoAnimUpdate(1.0f);
	ASSERT_EQ(Tagged("AnimBlade").size(), 1u) << "frame 4 keeps it";
	// Frame 4 asks for a place only 0.005 away. The stored location stays at exactly 14, since
	// such a difference would fail this comparison.
	EXPECT_FLOAT_EQ(Anim->ActiveAttachments.Data[0].Location.x, 14.0f) << "0.005 is too small a move";
	EXPECT_EQ(Count(ActorTestGame::Log(), "blade built"), 1u) << "never respawned";

	Anim->DoAnimUpdate(1.0f);
	EXPECT_TRUE(Tagged("AnimBlade").empty()) << "destroyed entering frame 5";
	EXPECT_EQ(Anim->ActiveAttachments.Count, 0u);
	// A point that isn't active yields a zero vector, which a caller can't tell from a point that
	// really lies at the origin.
	EXPECT_EQ(Anim->GetAttachmentPosition(NHashedString("Blade")), NVec2()) << "no longer active";

	// This takes the time to 6.5, past the total weight of 6, so the sequence runs out.
	Anim->DoAnimUpdate(1.0f);
	EXPECT_EQ(Anim->GetPlayingSequence(), NHashedString("Idle")) << "the attack ended";
}

TEST_F(AnimAttachmentTest, OneStepFromFrameOneToFiveBuildsAndDestroysTheBlade)
{
	Start("Attack");
	Anim->DoAnimUpdate(1.0f);
	// From 1.5 to 5.5 in one update: frames 2, 3 and 4 are entered and left on the way. Their
	// points must be handled in turn, not just those of the frame where the update ends.
	Anim->DoAnimUpdate(4.0f);
	// The blade is already gone when the update returns, so the log line is the only trace that it
	// was ever built.
	EXPECT_EQ(Count(ActorTestGame::Log(), "blade built"), 1u) << "frames 2 to 4 were passed";
	EXPECT_TRUE(Tagged("AnimBlade").empty());
	EXPECT_EQ(Anim->ActiveAttachments.Count, 0u);
}

TEST_F(AnimAttachmentTest, APebbleIsThrownPerEntryAndLivesOn)
{
	NAnimComponent* anim = Anim;
	// The launch velocity is asked of a list of functions on the component. This one ignores its
	// arguments and answers 100 along x for every throw.
	anim->AttachmentVelocityQuery.Functions.push([](NEntity*, NHashedString, NEntity*) { return NVec3(100, 0, 0); });
	Start("Throw");
	Anim->DoAnimUpdate(1.0f);
	Anim->DoAnimUpdate(1.0f);
	std::vector<NEntity*> pebbles = Tagged("AnimPebble");
	ASSERT_EQ(pebbles.size(), 1u) << "thrown entering frame 2";
	NEntity* pebble = pebbles[0];
	// Unlike the blade, the pebble doesn't depend on its point, so something else has to own it
	// once the frame has passed.
	EXPECT_TRUE(IsDynamic(Game, pebble)) << "handed to the game";
	EXPECT_EQ(Count(ActorTestGame::Log(), "pebble thrown"), 1u);
	EXPECT_FLOAT_EQ(PositionOf(pebble).x, PositionOf(Attacker).x + 10.0f);
	EXPECT_FLOAT_EQ(pebble->GetComponent<NSpatialComponent>()->Game_Curr.Velocity.x, 100.0f);
	NHandlerComponent* handler = pebble->GetComponent<NHandlerComponent>();
	// A handler is optional on the pebble; where there is one, it must name the thrower.
	if (handler != nullptr)
	{
		EXPECT_EQ(handler->GetHandler().Get(), Attacker);
	}
	EXPECT_EQ(pebble->GetComponent<NFacingComponent>()->Facing, NFacingComponent::Facing_Left)
	    << "\"Reverse\" turns it against its thrower";

	// Three updates lead through frames 3 and 4 into 5, the frame in which the attached blade of
	// the other sequence is destroyed.
	Anim->DoAnimUpdate(1.0f);
	Anim->DoAnimUpdate(1.0f);
	Anim->DoAnimUpdate(1.0f);
	EXPECT_EQ(Tagged("AnimPebble").size(), 1u) << "one per entry; it survives frame 5";

	// A top change without a frame change refreshes the points without launching.
	Start("Throw");
	// Goes from 0.5 to 2.5 and so enters frame 2 once more. The first pebble is still alive, which
	// makes two.
	Anim->DoAnimUpdate(2.0f);
	EXPECT_EQ(Tagged("AnimPebble").size(), 2u) << "a new entry into frame 2 throws again";
}

TEST_F(AnimAttachmentTest, TheResourceIsPaidOrTheThrowRefused)
{
	NDataComponent* data = Attacker->AddComponent<NDataComponent>();
	const NHashedString ammo("Ammo");
	// The name is given its slot before a value is stored under it; the assertion below confirms
	// that the store was accepted.
	data->CreateMappedValue(ammo);
	GenericData three;
	three.Type = GenDataType_Int;
	three.Data.Int = 3;
	ASSERT_TRUE(data->SetValue(ammo, three));
	// The price of a throw is returned through the two reference parameters: which value to draw
	// on and how much of it, here 2 of Ammo.
	Anim->AttachmentResourceQuery.Functions.push(
	    [](NEntity*, NHashedString, NHashedString& name, int& amount)
	    {
		    name = NHashedString("Ammo");
		    amount = 2;
	    });
	GenericData value;
	// The first throw takes 3 down to 1. The second needs 2 and finds only 1, so it is refused as
	// a whole: nothing is deducted and no pebble appears.
	for (int attempt = 0; attempt < 2; ++attempt)
	{
		Start("Throw");
		Anim->DoAnimUpdate(2.0f);
	}
	ASSERT_TRUE(data->GetValue(ammo, value));
	EXPECT_EQ(value.GetInt(), 1) << "3 paid 2, then 1 could not";
	EXPECT_EQ(Tagged("AnimPebble").size(), 1u) << "the second throw was refused";
}

TEST_F(AnimAttachmentTest, FacingAgainstTheArtMirrorsAThrow)
{
	Anim->AttachmentVelocityQuery.Functions.push([](NEntity*, NHashedString, NEntity*) { return NVec3(100, 0, 0); });
	// The angle turns the purely horizontal velocity so that it gains a vertical part, without
	// which there would be no mirrored angle to compare.
	Anim->AttachmentAngleQuery.Functions.push([](NEntity*, NHandle, NEntity*) { return 30.0f; });
	// With the attacker at 0 the two throws land at 10 and -10, and the sign of x alone tells them
	// apart.
	Attacker->GetComponent<NSpatialComponent>()->Game_Curr.Position.x = 0.0f;
	Start("Throw");
	Anim->DoAnimUpdate(2.0f);
	Attacker->GetComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Left;
	Start("Throw");
	Anim->DoAnimUpdate(2.0f);
	std::vector<NEntity*> pebbles = Tagged("AnimPebble");
	ASSERT_EQ(pebbles.size(), 2u);
	// The list isn't in order of throwing, so the pebbles are sorted by side. The first one stays
	// where it was, as no game step moves it between the throws.
	NEntity* right = PositionOf(pebbles[0]).x > 0.0f ? pebbles[0] : pebbles[1];
	NEntity* left = right == pebbles[0] ? pebbles[1] : pebbles[0];
	EXPECT_FLOAT_EQ(PositionOf(right).x, 10.0f);
	EXPECT_FLOAT_EQ(PositionOf(left).x, -10.0f) << "mirrored offset";
	const NVec3 vr = right->GetComponent<NSpatialComponent>()->Game_Curr.Velocity;
	const NVec3 vl = left->GetComponent<NSpatialComponent>()->Game_Curr.Velocity;
	EXPECT_NEAR(vr.y, -vl.y, 1e-3f) << "mirrored angle";
	// Without this the mirror check would also pass if both vertical speeds were zero.
	EXPECT_NE(vr.y, 0.0f);
}

TEST_F(AnimAttachmentTest, DoCollisionTestStopsAPebbleAtTheWall)
{
	// The wall's right face is at x = -66, 8 units left of the attacker's left side; facing left,
	// the lobbed pebble's point lies 20 units left of the attacker, at -70, inside the wall.
	ASSERT_NE(Game.Build({"AnimWall"}), nullptr);
	NSpatialComponent* spatial = Attacker->GetComponent<NSpatialComponent>();
	// Puts the attacker's centre at -50 and its left side at -58, so the pebble starts clear of
	// the wall and meets it on the way to its point.
	spatial->Game_Curr.Position.x = -50.0f;
	spatial->Init();
	Attacker->GetComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Left;
	Start("Lob");
	Anim->DoAnimUpdate(1.0f);
	std::vector<NEntity*> pebbles = Tagged("AnimPebble");
	ASSERT_EQ(pebbles.size(), 1u);
	const float x = PositionOf(pebbles[0]).x;
	// The 2 is the pebble's half width and 0.05 a tolerance, so its centre may be no further left
	// than -64.05. Placed without the collision test it would be at -70.
	EXPECT_GE(x, -66.0f + 2.0f - 0.05f) << "stopped with its left side at the wall's face";
	// Rules out a pebble that was simply left at the attacker's centre.
	EXPECT_LT(x, -50.0f) << "moved toward the point";
}

TEST_F(AnimAttachmentTest, OnlyASpawnWithGUIDAndAIInheritsTheEventLock)
{
	// The attacker is built from two definition files, and the second one marks it as event
	// locked. The fixture's own attacker has no such file and takes no part here.
	NEntity* locked = Game.Build({"AnimAttacker", "XK_Event Lock Enemy.ndd"});
	ASSERT_NE(locked, nullptr);
	ASSERT_EQ(locked->DefFiles.Count, 2u);
	NAnimComponent* anim = locked->GetComponent<NAnimComponent>();
	anim->Play(NHashedString("Summon"), true);
	// One update of 1.5 from the start of the sequence is enough for its spawns to have been
	// built.
	anim->DoAnimUpdate(1.5f);
	std::vector<NEntity*> enemies = Tagged("AnimEnemy");
	ASSERT_EQ(enemies.size(), 1u);
	EXPECT_TRUE(enemies[0]->GetComponent<NTagComponent>()->HasTag(NHashedString("EventLocked")));
	for (NEntity* blade : Tagged("AnimBlade"))
		EXPECT_FALSE(blade->GetComponent<NTagComponent>()->HasTag(NHashedString("EventLocked")))
		    << "a spawn without GUID and AI blocks";
	// The loop above would pass without checking anything if there were no blade, so the count
	// makes sure that one was looked at.
	EXPECT_EQ(Tagged("AnimBlade").size(), 1u);
}

TEST_F(AnimAttachmentTest, TheFixedStepTicksTheAnimation)
{
	// Clock and fixed step are both one second, so each Game.Step is one frame of the animation.
	// From 0.5, two steps reach 2.5, three more 5.5, and the last one 6.5, past the end.
	Game.SetClocks(0.0f, 1.0f);
	Game.SetFixedGameStep(1.0f);
	Start("Attack");
	Game.Step(2);
	EXPECT_EQ(Tagged("AnimBlade").size(), 1u) << "two fixed steps of a second reach frame 2";
	Game.Step(3);
	EXPECT_TRUE(Tagged("AnimBlade").empty()) << "frame 5";
	Game.Step();
	EXPECT_EQ(Anim->GetPlayingSequence(), NHashedString("Idle")) << "the attack ended";
}

TEST_F(AnimAttachmentTest, ASpawnOfItsOwnKindNestsOnlySoDeep)
{
	NEntity* nest = Game.Build({"AnimNest"});
	ASSERT_NE(nest, nullptr);
	// No update follows: playing the sequence already enters its first frame, and each nest built
	// there begins the same sequence in turn. Without a limit this would recurse until the stack
	// ran out.
	nest->GetComponent<NAnimComponent>()->Play(NHashedString("Nest"), true);
	const size_t built = Tagged("AnimNest").size();
	// The outer nest was built by the test and isn't a spawn itself, hence the 1 on top of the
	// depth.
	EXPECT_EQ(built, 1u + NAnimSequence::MaxSpawnDepth) << "the outer one and a chain refused at the limit";
	// Destroying the outer one takes the whole chain with it.
	Game.DestroyAllEntities();
	EXPECT_TRUE(Tagged("AnimNest").empty());
}

// The first point's spawn begins a sequence whose event sends the actor back to idling: the actor's
// points change while the frame's points are still being walked. The guard's point is gone before its
// entity is recorded, so the entity goes too (else nothing would ever destroy it); the walk goes on
// over the list as it now stands, and the next update of the idle frame takes the blade away again.
TEST_F(AnimAttachmentTest, APointsEventThatChangesTheActorsPointsMidWalk)
{
	NEntity* flincher = Game.Build({"AnimFlinch"});
	ASSERT_NE(flincher, nullptr);
	NAnimComponent* anim = flincher->GetComponent<NAnimComponent>();
	ASSERT_NE(anim, nullptr);
	// Drops whatever building the flincher wrote, so the counts below belong to the flinch alone.
	ActorTestGame::Log().clear();
	anim->Play(NHashedString("Flinch"), true);
	anim->DoAnimUpdate(0.5f);
	EXPECT_EQ(Count(ActorTestGame::Log(), "guard built"), 1u) << "the guard's event ran once";
	EXPECT_EQ(anim->GetPlayingSequence(), NHashedString("Idle")) << "the guard's event ended the flinch";
	EXPECT_EQ(Count(ActorTestGame::Log(), "blade built"), 1u) << "the walk went on to the frame's second point";
	for (uint32_t i = 0; i < anim->ActiveAttachments.Count; ++i)
		EXPECT_NE(anim->ActiveAttachments.Data[i].Template.Name, NHashedString("Guard"))
		    << "the idle frame took the guard's point away while its entity was being built";

	// Looks through all live entities, not just the points: a guard that had merely lost its point
	// would still be found here.
	EXPECT_TRUE(Tagged("AnimGuard").empty()) << "a guard whose point left while it was built goes at once";

	// The actor is idling by now, but the blade was added after that change. It takes one more
	// update for the points to be matched with the idle frame, which has none.
	anim->DoAnimUpdate(0.5f);
	EXPECT_EQ(anim->ActiveAttachments.Count, 0u) << "the idle frame holds no point";
	EXPECT_TRUE(Tagged("AnimBlade").empty()) << "the blade went with its point";
	EXPECT_TRUE(Tagged("AnimGuard").empty());
}
