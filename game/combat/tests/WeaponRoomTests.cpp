// The weapon test in a painted tile room with real collision, at fixed steps of 1/64 s: a blade
// attached to its wielder strikes enemies once per contact through their health and the game's damage
// rules, the wielder recoils from walls and refused hits or bounces on a down thrust, ladders are only
// touched, Soft blocks break, titled enemies become the wielder's target, and steady steps allocate
// nothing. Entities come from cooked definitions with the rows of combat and the tiers below it.
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "CombatTestRows.h"
#include "FactoryTestSupport.h"
#include "RowsTestSupport.h"
#include "TileRoomSupport.h"
#include "combat/CombatComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NHandlerComponent.h"
#include "components/NHealthComponent.h"
#include "components/NAnimComponent.h"
#include "components/NAnimSequence.h"
#include "components/NFacingComponent.h"
#include "entity/NDataComponent.h"
#include "entity/NLogicCore.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "combat/TavrinDamageModifiers.h"
#include "world/WorldComponent.h"
#include "world/tests/FakeWorldOnlyHost.h"

// Counts allocations (support/CountingNew.h, the program's one replacement of operator new) to show
// a steady weapon step allocates nothing.
#include "support/CountingNew.h"

using countingnew::gAllocations;
using countingnew::gCounting;

namespace
{

// A power of two, so the step is exact in binary floating point and repeated steps add no rounding
// of their own.
constexpr float Dt = 1.0f / 64.0f;

// The wielder: on the player's side, a jump that sets its canonical launch speed, and the vertical
// attacks its combat component asks about.
const char* WielderText = "<Spatial/><Facing Facing=\"right\"/><Allegiance Name=\"Player\"/>"
                          "<Health Max=\"10\" Default=\"10\"/><Combat/>"
                          "<Physics><Constants FootSpeed=\"4\" JumpTime=\"0.3\"><Jump Height=\"16\"/></Constants>"
                          "</Physics>";

// The blade: Damage 1, Knockback 96, a 16 x 8 hitbox, attached and handled; counts its landed hits.
std::string BladeText(const char* sweep)
{
	// The sweep text is spliced into the Collision tag as its mask. "ffffffff" sets every bit,
	// while "1" keeps only the bit that critter bodies carry in their Filter and so leaves the
	// tiles out.
	return std::string("<Spatial/><Facing Facing=\"right\"/><Attachment/><Basing Role=\"child\"/><Handler/>"
	                   "<Data><Datum Name=\"Hits\" Type=\"Int\" Value=\"0\"/></Data>"
	                   "<Combat Role=\"weapon\" Damage=\"1\" Knockback=\"96\">"
	                   "<Event Name=\"OnCausedDamage\"><Action Text=\"inc Self Hits 1\"/></Event></Combat>"
	                   "<Collision Sweep=\"") +
	       sweep +
	       "\"><Primitive Name=\"Blade\" Type=\"Box\" Default=\"true\" Filter=\"4\">"
	       "<Extents><Vector X=\"8\" Y=\"4\"/></Extents></Primitive></Collision>";
}

// A critter of three health on the given side, with extra blocks.
std::string CritterText(const char* side, const std::string& extra = "")
{
	// InvTime 0 gives the critter no invulnerability after a hit. When a test sees only one hit
	// over several steps, that comes from the blade remembering its contact and not from the
	// critter refusing. The extents of 6 make a 12 x 12 body.
	return std::string("<Spatial/><Allegiance Name=\"") + side +
	       "\"/><Health Max=\"3\" Default=\"3\" InvTime=\"0\"/>"
	       "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"1\">"
	       "<Extents><Vector X=\"6\" Y=\"6\"/></Extents></Primitive></Collision>" +
	       extra;
}

// Fixture for one wielder and the blades and critters around it. A test arms the wielder with Arm,
// puts targets down with Critter and calls Swing, which moves the blade and runs its weapon test
// once. The outcome is then read from health, knockback, the blade's hit counter and its contact
// lists.
class WeaponRoomTest : public tiletest::TileRoomTest
{
protected:
	void SetUp() override
	{
		TileRoomTest::SetUp();
		rowstest::RegisterRows(CombatTestRows());
		// Cleared before the push, so the game's damage rules are the only modifier, whatever was
		// registered before.
		NHealthComponent::dModifyDamage.Functions.clear();
		NHealthComponent::dModifyDamage.Functions.push(&TavrinDamageModifiers::ModifyDamage);
		Game.World = &World;
		Game.Component = &WorldState;
		// Tiles are 8 units wide, so row 20 is a floor with its top at y 160. Targets stand at y
		// 120 or higher up, clear of it, which keeps floor contacts out of the results.
		Paint(20, {"################################"});
		(void)Tiles();

		Defs.Add("Wielder.ndd", WielderText);
		Defs.Add("Blade.ndd", BladeText("ffffffff"));
		Defs.Add("Dull.ndd", BladeText("1"));
		Wielder = Build("Wielder.ndd");
		ASSERT_NE(Wielder, nullptr);
		// The wielder's definition has no Anim block, so the component and its three sequences are
		// made by hand. PlayOnly later switches them on and off without any animation being
		// stepped.
		NAnimComponent* anim = Wielder->AddComponent<NAnimComponent>();
		for (const char* name : {"Attack", "DownThrust", "UpThrust"})
			anim->Sequences.push(new NAnimSequence(anim, NHashedString(name)));
	}
	void TearDown() override
	{
		// Entities are destroyed in build order, and the wielder is built first. The blade's Base
		// has to be cleared before that or it would point at a destroyed entity. Only the blade
		// armed last is covered here; a test that arms more must release the others itself.
		if (Blade != nullptr)
			Blade->GetComponent<NBasingComponent>()->Base = nullptr;
		for (NEntity* entity : Built)
			NEntityFactory::DestroyEntity(entity);
		NHealthComponent::dModifyDamage.Functions.clear();
		rowstest::UnregisterRows();
		TileRoomTest::TearDown();
	}

	NEntity* Build(const std::string& definition)
	{
		// An entity that was built is recorded in Built for TearDown; a failed build returns null
		// and records nothing.
		NUtilVector<NHashedString> names;
		names.push(NHashedString(definition.c_str(), false));
		NEntity* entity = NEntityFactory::BuildEntity<NEntity>(names, NHandle(), NGUIDComponent::NoGUID);
		if (entity != nullptr)
			Built.push_back(entity);
		return entity;
	}
	// A critter of its own definition at (x, y).
	NEntity* Critter(const std::string& text, float x, float y)
	{
		// The counter gives each critter a file name of its own, so a new definition never
		// replaces one added earlier in the same test.
		const std::string file = "Critter" + std::to_string(++Files) + ".ndd";
		Defs.Add(file, text);
		NEntity* critter = Build(file);
		if (critter != nullptr)
			Place(critter, x, y);
		return critter;
	}
	// Arms the wielder with a blade of the definition, as a hard attachment leaves it.
	CombatComponent* Arm(const char* definition)
	{
		// Blade is overwritten, even with null when the build fails, so callers check the result
		// before swinging. A previous blade stays in Built and keeps its Base.
		Blade = Build(definition);
		if (Blade == nullptr)
			return nullptr;
		Blade->GetComponent<NBasingComponent>()->Base = Wielder;
		Blade->GetComponent<NHandlerComponent>()->SetHandler(Wielder->GetHandle());
		return Blade->GetComponent<CombatComponent>();
	}
	static void Place(NEntity* entity, float x, float y)
	{
		NSpatialComponent* spatial = entity->GetComponent<NSpatialComponent>();
		spatial->Game_Curr.Position = NVec3(x, y, 0.0f);
		spatial->Init();
	}
	// One fixed step of the blade with its hitbox at (x, y).
	void Swing(float x, float y)
	{
		Place(Blade, x, y);
		// Only the blade's combat component is ticked. Neither physics nor health is stepped here,
		// so the knockback and velocity that a strike sets can be read afterwards without decay.
		Blade->GetComponent<CombatComponent>()->Tick_CommitUpdate(Dt, ETickGroup_GameFixed);
	}
	static float HealthOf(NEntity* entity) { return entity->GetComponent<NHealthComponent>()->Health; }
	int Hits()
	{
		GenericData value;
		// Gives -1 when the datum cannot be read, which keeps a missing counter apart from a true
		// count of 0.
		return Blade->GetComponent<NDataComponent>()->GetValue(NHashedString("Hits"), value) ? value.GetInt() : -1;
	}
	void PlayOnly(const char* sequence)
	{
		NAnimComponent* anim = Wielder->GetComponent<NAnimComponent>();
		// Exactly the sequences with this name are left playing, so an unknown name stops them
		// all.
		for (uint32_t i = 0; i < anim->Sequences.Count; ++i)
			anim->Sequences.Data[i]->bPlaying = anim->Sequences.Data[i]->Name == NHashedString(sequence);
	}
	NHealthComponent* WielderHealth() { return Wielder->GetComponent<NHealthComponent>(); }

	entitytest::CookedDefs Defs;
	FakeWorldOnlyHost Game;
	WorldComponent WorldState{EEnforcement_None};
	// Everything TearDown destroys, in build order. A test that destroys an entity itself must
	// take it out of this list first.
	std::vector<NEntity*> Built;
	NEntity* Wielder = nullptr;
	// The blade armed last, which is the one that Swing and Hits work on.
	NEntity* Blade = nullptr;
	int Files = 0;
};

TEST_F(WeaponRoomTest, AnUnbrokenContactStrikesOnceAndANewOneAgain)
{
	ASSERT_NE(Arm("Blade.ndd"), nullptr);
	// The body spans x 94 to 106. A blade at 104 spans 96 to 112 and overlaps it, while one at 60
	// ends at 68 and breaks the contact.
	NEntity* critter = Critter(CritterText("Enemy"), 100, 120);
	ASSERT_NE(critter, nullptr);
	for (int step = 0; step < 5; ++step)
		Swing(104, 120);
	EXPECT_FLOAT_EQ(HealthOf(critter), 2.0f) << "five overlapping steps: one hit of Damage 1";
	EXPECT_EQ(Hits(), 1) << "OnCausedDamage for the landed hit";
	EXPECT_FLOAT_EQ(WielderHealth()->KnockbackSpeed, 0.0f) << "a landed hit: no recoil";
	EXPECT_GT(critter->GetComponent<NHealthComponent>()->KnockbackSpeed, 0.0f) << "knocked along the facing";
	Swing(60, 120);
	Swing(104, 120);
	EXPECT_FLOAT_EQ(HealthOf(critter), 1.0f) << "a step apart, then a new touch";
	// The third separate touch takes the last of the three health points: 3, 2, 1, 0.
	Swing(60, 120);
	Swing(104, 120);
	EXPECT_FLOAT_EQ(HealthOf(critter), 0.0f) << "killed in its health's number of hits";
}

TEST_F(WeaponRoomTest, ASwordsmansAttackFramesHardAttachTheBladeThatStrikes)
{
	// Only definitions: the attack's second frame hard-attaches "Blade.ndd" 12 units ahead.
	Defs.Add("Swordsman.ndd",
	         std::string(WielderText) +
	             "<Basing Role=\"both\"/><Sprite Name=\"SwordsmanSheet\" Sheet=\"swordsman.dds\" NoPalette=\"true\"/>"
	             "<Anim><AttachTemp Name=\"Sword\" AutoSpawn=\"Blade.ndd\" HardAttach=\"true\"/>"
	             "<Sequence Name=\"Idle\" StartPlaying=\"true\" Loop=\"true\" Duration=\"1\"><Frame/></Sequence>"
	             "<Sequence Name=\"Attack\" Duration=\"3\" Priority=\"3\"><Frame/>"
	             "<Frame><AttachInst Template=\"Sword\"><Location><Vector X=\"12\"/></Location></AttachInst></Frame>"
	             "<Frame/></Sequence></Anim>");
	// This test does not use Arm: the blade is spawned and attached by the animation, so the
	// fixture's Blade stays null and TearDown has no Base to clear.
	NEntity* swordsman = Build("Swordsman.ndd");
	ASSERT_NE(swordsman, nullptr);
	// 88 plus the frame's offset of 12 puts the blade at x 100, right on the critter.
	Place(swordsman, 88, 120);
	NEntity* critter = Critter(CritterText("Enemy"), 100, 120);
	ASSERT_NE(critter, nullptr);
	NAnimComponent* anim = swordsman->GetComponent<NAnimComponent>();
	anim->Play(NHashedString("Attack"), true);
	// Three frames share a duration of 3, one second each. The updates reach 0.5 in the first
	// frame and 1.5 in the second, where the blade is attached; the later one reaches 2.5 in the
	// third.
	anim->DoAnimUpdate(0.5f);
	anim->DoAnimUpdate(1.0f);
	NEntity* sword = nullptr;
	for (uint32_t i = 0; i < anim->ActiveAttachments.Count && sword == nullptr; ++i)
		sword = Cast<NEntity>(anim->ActiveAttachments.Data[i].Attached.Get());
	ASSERT_NE(sword, nullptr) << "the second frame attached the blade";
	NAttachmentComponent* attachment = sword->GetComponent<NAttachmentComponent>();
	ASSERT_NE(attachment, nullptr);
	EXPECT_EQ(attachment->GetParent(), swordsman) << "hard-attached to its wielder";
	CombatComponent* combat = sword->GetComponent<CombatComponent>();
	ASSERT_NE(combat, nullptr);
	EXPECT_EQ(CombatComponent::ResolveInstigator(combat->GetHandle()).Get(), swordsman);
	for (int step = 0; step < 5; ++step)
	{
		// The attachment is stepped before the weapon test, so the blade has moved to its place
		// ahead of the wielder by the time its hitbox is tested.
		attachment->Tick_CommitUpdate(Dt, ETickGroup_GameFixed);
		combat->Tick_CommitUpdate(Dt, ETickGroup_GameFixed);
	}
	EXPECT_NEAR(sword->GetComponent<NSpatialComponent>()->Game_Curr.Position.x, 100.0f, 1e-3f) << "12 ahead";
	EXPECT_FLOAT_EQ(HealthOf(critter), 2.0f) << "struck once while the frame holds it";
	anim->DoAnimUpdate(1.0f);
	EXPECT_EQ(anim->ActiveAttachments.Count, 0u) << "the third frame takes the blade away";
}

TEST_F(WeaponRoomTest, AWallRecoilsTheWielderOncePerContactAgainstItsFacing)
{
	// Fourteen rows from row 6 in column 20 make a wall one tile wide, from x 160 and from y 48
	// down to the floor at 160.
	Paint(6, {"#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#"}, 20);
	ASSERT_NE(Arm("Blade.ndd"), nullptr);
	NHealthComponent* health = WielderHealth();
	Swing(155, 100);
	// The hitbox spans x 147 to 163; the wall's left face at x 160 leaves 3 of its 16 units behind it.
	const float fraction = 3.0f / 16.0f;
	// With 3 of 16 units in the wall the recoil is 32 + 64 * 0.1875 = 44. It is negative because
	// the wielder faces right and is pushed left.
	EXPECT_NEAR(health->KnockbackSpeed, -(32.0f + 64.0f * fraction), 1e-3f) << "away from its facing";
	EXPECT_FLOAT_EQ(health->KnockbackFalloff, 10.0f);
	EXPECT_FLOAT_EQ(WielderHealth()->Health, 10.0f) << "a knockback without damage";
	// Zeroed by hand, so any recoil seen after the next swing must come from that swing.
	health->KnockbackSpeed = 0.0f;
	Swing(155, 100);
	EXPECT_FLOAT_EQ(health->KnockbackSpeed, 0.0f) << "the same contact";
	// At x 120 the hitbox ends at 128, well short of the wall, so the contact is dropped and the
	// next touch counts as new.
	Swing(120, 100);
	Swing(155, 100);
	EXPECT_LT(health->KnockbackSpeed, 0.0f) << "a new contact recoils again";
}

TEST_F(WeaponRoomTest, ARefusedHitRecoilsAndALandedOneDoesNot)
{
	// One row for each kind of target. RemInvTime is the invulnerability the critter starts with,
	// and Recoil tells whether the hit is expected to be refused and push the wielder back.
	struct Case
	{
		const char* Name;
		std::string Critter;
		float RemInvTime;
		bool Recoil;
	};
	const Case cases[] = {
	    {"an enemy takes it", CritterText("Enemy"), 0.0f, false},
	    {"an ally refuses it", CritterText("Player"), 0.0f, true},
	    {"an invulnerable enemy refuses it", CritterText("Enemy"), 5.0f, true},
	    {"an enemy whose rules refuse it",
	     CritterText("Enemy", "<Damage><Rule Role=\"Target\"><Logic Text=\"Set CanDamage 0\"/></Rule></Damage>"), 0.0f,
	     true},
	};
	ASSERT_NE(Arm("Blade.ndd"), nullptr);
	float x = 40.0f;
	for (const Case& c : cases)
	{
		NEntity* critter = Critter(c.Critter, x, 120);
		ASSERT_NE(critter, nullptr) << c.Name;
		critter->GetComponent<NHealthComponent>()->RemInvTime = c.RemInvTime;
		WielderHealth()->KnockbackSpeed = 0.0f;
		// The counter runs on across the cases because they share one blade, so each case compares
		// against its value just before the swing.
		const int hits = Hits();
		Swing(x + 4, 120);
		EXPECT_EQ(WielderHealth()->KnockbackSpeed < 0.0f, c.Recoil) << c.Name;
		EXPECT_EQ(Hits() - hits, c.Recoil ? 0 : 1) << c.Name << ": OnCausedDamage only for an accepted hit";
		// Lifts the blade to y 60, where it spans 56 to 64, away from the body at 114 to 126. The
		// next case then starts without a held contact.
		Swing(x + 4, 60);
		// Critters stand 40 apart. A blade at x + 4 reaches x + 12 and the next body starts at x +
		// 34, so earlier critters can stay where they are.
		x += 40.0f;
	}
}

TEST_F(WeaponRoomTest, AThrustBouncesTheWielderUnlessTheTargetForbidsIt)
{
	NPhysicsComponent* physics = Wielder->GetComponent<NPhysicsComponent>();
	// The launch speed must be above zero, or the expected -CANON_JUMP_UP of a bounce could not be
	// told from the 0 expected of an up thrust.
	ASSERT_GT(physics->CANON_JUMP_UP, 0.0f);
	NSpatialComponent* spatial = Wielder->GetComponent<NSpatialComponent>();
	// Vy is the wielder's vertical speed after the strike. Up is negative, so a bounce shows as
	// the negated launch speed, and 55 means the speed set before the swing was left alone.
	struct Case
	{
		const char* Name;
		const char* Sequence;
		std::string Critter;
		float Vy;
	};
	const Case cases[] = {
	    {"down thrust", "DownThrust", CritterText("Enemy"), -physics->CANON_JUMP_UP},
	    {"down thrust on a target that forbids the bounce", "DownThrust",
	     CritterText("Enemy", "<Damage><Rule Role=\"Target\"><Logic Text=\"Set CanBounce 0\"/></Rule></Damage>"),
	     55.0f},
	    {"up thrust", "UpThrust", CritterText("Enemy"), 0.0f},
	    {"a refused down thrust still bounces", "DownThrust", CritterText("Player"), -physics->CANON_JUMP_UP},
	};
	ASSERT_NE(Arm("Blade.ndd"), nullptr);
	float x = 40.0f;
	for (const Case& c : cases)
	{
		NEntity* critter = Critter(c.Critter, x, 120);
		ASSERT_NE(critter, nullptr) << c.Name;
		PlayOnly(c.Sequence);
		// A downward speed that matches neither a bounce nor a stop, so an untouched velocity can
		// be recognised.
		spatial->Game_Curr.Velocity.y = 55.0f;
		WielderHealth()->KnockbackSpeed = 0.0f;
		// At y 112 the hitbox spans 108 to 116 and dips 2 units into the body, whose top is at
		// 114.
		Swing(x, 112);
		EXPECT_FLOAT_EQ(spatial->Game_Curr.Velocity.y, c.Vy) << c.Name;
		EXPECT_FLOAT_EQ(WielderHealth()->KnockbackSpeed, 0.0f) << c.Name << ": a vertical attack never recoils";
		Swing(x, 60);
		x += 40.0f;
	}
}

TEST_F(WeaponRoomTest, ALadderIsTouchedButNotStruck)
{
	// Four ladder tiles in column 12 from row 10 cover x 96 to 104 and y 80 to 112. The hitbox at
	// (100, 80) spans y 76 to 84 and overlaps the top of the ladder.
	Paint(10, {"H", "H", "H", "H"}, 12);
	CombatComponent* combat = Arm("Blade.ndd");
	ASSERT_NE(combat, nullptr);
	Swing(100, 80);
	// Has to hold first, since the loop below would pass on an empty list without checking
	// anything.
	ASSERT_GT(combat->TouchedPrimitives.Count, 0u) << "the ladder's lines are touched";
	for (uint32_t i = 0; i < combat->TouchedPrimitives.Count; ++i)
		EXPECT_EQ(combat->TouchedPrimitives.Data[i], &Tiles()) << "only the tile world";
	EXPECT_EQ(combat->HitPrimitives.Count, 0u) << "a ladder cannot be struck";
	EXPECT_FLOAT_EQ(WielderHealth()->KnockbackSpeed, 0.0f) << "no strike, no recoil";
}

TEST_F(WeaponRoomTest, OnlyABladeThatSweepsTheTilesBreaksTheSoftBlock)
{
	// Two by two tiles form a block from x 96 to 112 and y 64 to 80. The hitbox at (100, 72) spans
	// x 92 to 108 and y 68 to 76, which reaches into all four.
	for (int x = 12; x <= 13; ++x)
		for (int y = 8; y <= 9; ++y)
			SetType(x, y, TT_Soft);
	ASSERT_NE(Arm("Dull.ndd"), nullptr);
	Swing(100, 72);
	EXPECT_EQ(World.DestroyedTiles.Count, 0u) << "without bit 2 in Sweep no tile breaks";
	EXPECT_EQ(Blade->GetComponent<CombatComponent>()->TouchedPrimitives.Count, 0u) << "nor is the tile world touched";
	// The next Arm replaces Blade, and TearDown releases only that newer one, so this blade has to
	// let go of the wielder here.
	Blade->GetComponent<NBasingComponent>()->Base = nullptr;

	ASSERT_NE(Arm("Blade.ndd"), nullptr);
	Swing(100, 72);
	EXPECT_EQ(World.DestroyedTiles.Count, 4u) << "the Soft block under the hitbox goes";
	// Four tiles go, but the game is told of the block once.
	EXPECT_EQ(Game.Count("OnBlockDestroyed 10"), 1);
}

TEST_F(WeaponRoomTest, ATitledEnemyBecomesTheWieldersTarget)
{
	ASSERT_NE(Arm("Blade.ndd"), nullptr);
	NEntity* plain = Critter(CritterText("Enemy"), 40, 120);
	NEntity* titled = Critter(CritterText("Enemy", "<Title/>"), 120, 120);
	ASSERT_TRUE(plain != nullptr && titled != nullptr);
	CombatComponent* wielderCombat = Wielder->GetComponent<CombatComponent>();
	// The untitled critter is struck first, while no target is set. In the other order the titled
	// one would already be the target and the null check could not hold.
	Swing(44, 120);
	EXPECT_EQ(wielderCombat->GetTargetEnemy().Get(), nullptr) << "an untitled enemy is not marked";
	Swing(124, 120);
	EXPECT_EQ(wielderCombat->GetTargetEnemy().Get(), titled);
}

TEST_F(WeaponRoomTest, ABladeWithoutAHitboxStrikesNothingAndLetsGo)
{
	CombatComponent* combat = Arm("Blade.ndd");
	ASSERT_NE(combat, nullptr);
	NEntity* critter = Critter(CritterText("Enemy"), 100, 120);
	ASSERT_NE(critter, nullptr);
	Swing(104, 120);
	// The blade must be holding a contact before its hitbox is taken away, otherwise the empty
	// lists checked below would not show a release.
	ASSERT_EQ(combat->HitPrimitives.Count, 1u);
	// The collision block names a primitive it does not have: no active primitive.
	Blade->GetComponent<NCollisionComponent>()->OverridePrimitiveName = NHashedString("NoSuchBox");
	ASSERT_EQ(Blade->GetComponent<NCollisionComponent>()->GetActivePrimitive(), nullptr);
	Swing(104, 120);
	EXPECT_EQ(combat->HitPrimitives.Count, 0u) << "every held contact released";
	EXPECT_EQ(combat->TouchedPrimitives.Count, 0u);
	EXPECT_FLOAT_EQ(HealthOf(critter), 2.0f) << "nothing struck";
	Blade->GetComponent<NCollisionComponent>()->OverridePrimitiveName = NHashedString("");
	// The blade has not moved, yet this touch strikes, because the step without a hitbox made it
	// forget the contact.
	Swing(104, 120);
	EXPECT_FLOAT_EQ(HealthOf(critter), 1.0f) << "with its hitbox back it starts fresh";
}

TEST_F(WeaponRoomTest, ASteadyContactAllocatesNothing)
{
	// The tile world's overlap test makes a probe primitive per call, whose handle costs an allocation:
	// the blade here leaves the tiles out of its sweep mask, so the steps measured are the weapon test's.
	ASSERT_NE(Arm("Dull.ndd"), nullptr);
	NEntity* critter = Critter(CritterText("Enemy"), 150, 100);
	ASSERT_NE(critter, nullptr);
	CombatComponent* combat = Blade->GetComponent<CombatComponent>();
	// Measured with the wielder at rest and moving, so both speeds have to be free of allocations.
	for (const float speed : {0.0f, 30.0f})
	{
		Wielder->GetComponent<NSpatialComponent>()->Game_Curr.Velocity = NVec3(speed, 0, 0);
		// Two steps outside the count: the first makes the contact and may allocate for it, the
		// second already runs with it held.
		Swing(155, 100);
		Swing(155, 100);
		gAllocations = 0;
		for (int step = 0; step < 5; ++step)
		{
			Place(Blade, 155, 100);
			// Counting is on only around the tick, so whatever Place allocates is left out.
			gCounting = true;
			combat->Tick_CommitUpdate(Dt, ETickGroup_GameFixed);
			gCounting = false;
		}
		EXPECT_EQ(gAllocations.load(), 0) << "a held contact, the wielder moving at " << speed;
		EXPECT_EQ(combat->HitPrimitives.Count, 1u) << "the critter stays struck";
	}
	// Fourteen steps over the two speeds cost one health point, because the contact was never
	// broken between them.
	EXPECT_FLOAT_EQ(HealthOf(critter), 2.0f) << "struck once";
}

} // namespace

namespace
{
// What the first blade's strike does to the second critter, from inside the hit callback.
std::function<void()> gOnFirstStruck;
// A plain function that can be hooked to a primitive's hit callback and forwards to
// gOnFirstStruck, which can hold a lambda with captures. It does nothing while that is empty.
bool RunOnFirstStruck(NCollisionInterface*, NCollisionInterface*, const NCollisionResult&)
{
	if (gOnFirstStruck)
		gOnFirstStruck();
	return false;
}

// A critter facing left whose body lies 12 units ahead of it along its facing.
const char* OffsetCritterText = "<Spatial/><Facing Facing=\"left\"/><Allegiance Name=\"Enemy\"/>"
                                "<Health Max=\"3\" Default=\"3\" InvTime=\"0\"/>"
                                "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"1\">"
                                "<Extents><Vector X=\"6\" Y=\"6\"/></Extents><Offset><Vector X=\"12\"/></Offset>"
                                "</Primitive></Collision>";
} // namespace

// Guards against a weapon test that works from contacts gathered before another blade's strike
// changed the room.
TEST_F(WeaponRoomTest, ASecondBladeInTheSameStepSeesWhatTheFirstOnesStrikeMoved)
{
	// Two blades test in turn in one fixed step; the first one's hit callback changes the second critter
	// before the second blade tests. The second blade's contacts are those of an overlap query made
	// afresh after the change, and the case says whether the second critter is among them.
	struct Case
	{
		const char* Name;
		std::string Text;
		float StartX;
		bool bTouched;
	};
	// The second blade stands at x + 200 and spans 192 to 208. A body at 204 spans 198 to 210 and
	// is inside; one at 300 is far outside. The offset critter at 192 has its body centred at 180
	// while facing left, ending at 186, and at 204 once it faces right.
	const Case cases[] = {
	    {"moved into the second blade", CritterText("Enemy"), 300, true},
	    {"moved out of the second blade", CritterText("Enemy"), 204, false},
	    {"killed in the second blade", CritterText("Enemy"), 204, false},
	    {"turned so its body reaches the second blade", OffsetCritterText, 192, true},
	};
	NCollisionSpace* space = NCollisionSpace::GetInstance();
	std::vector<NEntity*> blades;
	float x = 0.0f;
	for (const Case& c : cases)
	{
		CombatComponent* first = Arm("Blade.ndd");
		// Kept, because the second Arm overwrites Blade.
		NEntity* firstBlade = Blade;
		CombatComponent* second = Arm("Blade.ndd");
		NEntity* secondBlade = Blade;
		ASSERT_TRUE(first != nullptr && second != nullptr) << c.Name;
		blades.push_back(firstBlade);
		blades.push_back(secondBlade);
		NEntity* struck = Critter(CritterText("Enemy"), x + 100, 120);
		NEntity* moved = Critter(c.Text, x + c.StartX, 120);
		ASSERT_TRUE(struck != nullptr && moved != nullptr) << c.Name;
		// Used later only to be compared with the touched pointers. It must not be followed after
		// the first blade's step, since one case destroys its owner there.
		NCollisionInterface* body = moved->GetComponent<NCollisionComponent>()->GetActivePrimitive();
		static_cast<NCollisionInstance*>(struck->GetComponent<NCollisionComponent>()->GetActivePrimitive())
		    ->dOtherHitMe.Functions.push(&RunOnFirstStruck);
		const std::string name = c.Name;
		// The change is written straight into position or facing, with no Place and no tick after
		// it, so the second blade has to notice it by itself.
		gOnFirstStruck = [this, name, moved, x]()
		{
			NSpatialComponent* spatial = moved->GetComponent<NSpatialComponent>();
			if (name == "moved into the second blade")
				spatial->Game_Curr.Position.x = x + 204;
			else if (name == "moved out of the second blade")
				spatial->Game_Curr.Position.x = x + 300;
			else if (name == "killed in the second blade")
			{
				// Removed from Built before being destroyed, or TearDown would destroy it a second
				// time.
				Built.erase(std::find(Built.begin(), Built.end(), moved));
				NEntityFactory::DestroyEntity(moved);
			}
			else
				moved->GetComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Right;
			// An empty function marks that the change has run, which the test checks right after
			// the first blade's step.
			gOnFirstStruck = nullptr;
		};
		// Both blades are in place before either is stepped, so the callback's change is the only
		// one made between the two tests.
		Place(firstBlade, x + 104, 120);
		Place(secondBlade, x + 200, 120);

		first->Tick_CommitUpdate(Dt, ETickGroup_GameFixed);
		EXPECT_FALSE(gOnFirstStruck) << c.Name << ": the first blade struck and ran the change";
		second->Tick_CommitUpdate(Dt, ETickGroup_GameFixed);

		NCollisionInterface* hitbox = secondBlade->GetComponent<NCollisionComponent>()->GetActivePrimitive();
		NUtilVector<NCollisionResult> fresh;
		(void)space->Intersects(fresh, hitbox, NVec3(x + 200, 120, 0), 0, second->GetCollisionFilter());
		std::vector<NCollisionInterface*> expected;
		for (uint32_t i = 0; i < fresh.Count; ++i)
			expected.push_back(Cast<NCollisionInterface>(fresh.Data[i].HitPrimitive.Get()));
		fresh.free();
		const std::vector<NCollisionInterface*> touched(
		    second->TouchedPrimitives.Data, second->TouchedPrimitives.Data + second->TouchedPrimitives.Count);
		// Comparing vectors also compares order, so the blade must hold the same primitives in the
		// same sequence as the fresh query, with no duplicates or leftovers.
		EXPECT_EQ(touched, expected) << c.Name << ": the second blade's contacts against a fresh overlap query";
		const bool touchedBody = std::find(touched.begin(), touched.end(), body) != touched.end();
		EXPECT_EQ(touchedBody, c.bTouched) << c.Name;
		if (c.bTouched)
		{
			// The first blade never reaches this critter, so the lost point of its 3 can only come
			// from the second one.
			EXPECT_FLOAT_EQ(HealthOf(moved), 2.0f) << c.Name << ": struck by the second blade in the same step";
		}
		// A case reaches to about x + 306 and the next begins at x + 494, so the cases cannot
		// touch each other.
		x += 400.0f;
	}
	// If a strike never came, the function would still hold pointers to this fixture and its
	// critter after the test.
	gOnFirstStruck = nullptr;
	for (NEntity* blade : blades)
		blade->GetComponent<NBasingComponent>()->Base = nullptr;
}
