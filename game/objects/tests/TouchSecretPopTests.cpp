// Touch reports, secrets, hidden entities and pop blocks in a real collision space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldObjectsSupport.h"
#include "combat/CombatComponent.h"
#include "components/NDeleteComponent.h"
#include "entity/NDataComponent.h"
#include "objects/HiddenComponent.h"
#include "objects/PopComponent.h"
#include "objects/SecretComponent.h"
#include "objects/TouchComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NRenderableComponent.h"

namespace
{
using entitytest::ActionLog;
using entitytest::Node;
using entitytest::With;
using physicstest::BlockerBox;
using physicstest::BoxPrimitive;
using physicstest::BuildEntity;
using physicstest::Collision;
using physicstest::CollisionBlock;
using physicstest::MoverBox;
using physicstest::Spatial;
using physicstest::SpatialBlock;
using worldobjects::Give;
using worldobjects::Saved;
using worldobjects::WorldObjectsTest;

// What the touch notifications reported, as "touch <key>" / "untouch <key>".
std::vector<std::string> Reports;

// Reports keeps call order, so a test can compare the whole sequence and not just the number of
// calls. Only the handle's Key is stored, which stays readable as text after the entity behind it
// has gone.
void RecordTouch(NEntity*, NHandle other)
{
	Reports.push_back("touch " + std::to_string(other.Key));
}
void RecordUntouch(NEntity*, NHandle other)
{
	Reports.push_back("untouch " + std::to_string(other.Key));
}
// Takes no key from its arguments, so the plain word "late" in Reports shows only when this
// function ran.
void LateTouch(NEntity*, NHandle)
{
	Reports.push_back("late");
}
// A touch function that registers LateTouch on the same notification while it runs.
void RegisteringTouch(NEntity* owner, NHandle)
{
	// Logged before the push below, so "registering" stands ahead of anything the newly added
	// function writes.
	Reports.push_back("registering");
	// This grows the very list that is being walked. LateTouch is heard in the same report only if
	// the walk sees the new length, which the test using this function expects.
	Resolve<TouchComponent>(owner)->dOnTouch.Functions.push(&LateTouch);
}

// Formats the key the same way as the two recorders, so expected strings are built from live
// primitives and no test depends on a particular key number.
std::string Key(NCollisionInterface* primitive)
{
	return std::to_string(primitive->GetHandle().Key);
}

// Fixture for contacts between two entities. Toucher builds the side that listens and Hit injects
// a contact without any movement, so a test decides exactly how many contacts are stored before
// the next Step.
class TouchTest : public WorldObjectsTest
{
protected:
	void SetUp() override
	{
		WorldObjectsTest::SetUp();
		// Reports is a namespace-level vector that outlives each test, so entries left by an
		// earlier test would otherwise count in this one.
		Reports.clear();
	}

	// A 16 x 16 box entity at (100, 100) with a touch component that reports into Reports.
	std::unique_ptr<NEntity> Toucher()
	{
		// Half extents of 8 around (100, 100) give a box from 92 to 108 on both axes. The tests
		// choose the other entity's position against these edges: 104 overlaps, 300 does not.
		std::unique_ptr<NEntity> entity = MoverBox(NVec3(100.0f, 100.0f, 0.0f), NVec3(8.0f, 8.0f, 1.0f));
		TouchComponent* touch = Give<TouchComponent>(entity, Node("Touch"));
		touch->PostLoad(NHandle(), false);
		touch->dOnTouch.Functions.push(&RecordTouch);
		touch->dOnUntouch.Functions.push(&RecordUntouch);
		return entity;
	}
	// other's active primitive hits owner's, as a swept move or a weapon test reports it.
	static void Hit(const std::unique_ptr<NEntity>& owner, NCollisionInterface* other)
	{
		// Calls the owner's own box as if it had been struck. The contact result is default
		// constructed, so what these tests check rests on who hit whom and not on a normal. The
		// owner must have an active primitive at this point.
		NCollisionInterface* own = Collision(owner)->GetActivePrimitive();
		own->OtherHitMe(own, other, NCollisionResult());
	}
};

TEST_F(TouchTest, ASweptMoveIntoTheOwnerIsTouchedThenUntouchedAtTheNextFixedCommit)
{
	std::unique_ptr<NEntity> owner = Toucher();
	std::unique_ptr<NEntity> mover = MoverBox(NVec3(60.0f, 100.0f, 0.0f), NVec3(4.0f, 4.0f, 1.0f));
	NCollisionInterface* moverBox = Collision(mover)->GetActivePrimitive();
	// The mover's half width is 4 and the owner's left edge is at x 92, so the boxes meet when the
	// mover's centre reaches 88, well before the target of 120.
	Spatial(mover)->DoSweptMove(NVec3(60.0f, 100.0f, 0.0f), NVec3(120.0f, 100.0f, 0.0f));
	// Stops the test here when nothing was reported, because front() on an empty vector is
	// undefined.
	ASSERT_FALSE(Reports.empty());
	EXPECT_EQ(Reports.front(), "touch " + Key(moverBox));
	// One sweep may report the contact more than once, so the count is remembered and later checks
	// are made relative to it.
	const size_t touches = Reports.size();
	RenderFrame();
	EXPECT_EQ(Reports.size(), touches) << "the render pass changes nothing";
	EXPECT_EQ(Resolve<TouchComponent>(owner.get())->Touching.Count, touches);
	// The fixed step empties the touch list and sends one untouch per stored contact. With 1 touch
	// Reports grows to 2 entries, with 3 touches to 6.
	Step();
	ASSERT_EQ(Reports.size(), 2 * touches);
	// rfind with position 0 matches only at the start of the string, so this is a "starts with"
	// check that leaves the key open.
	EXPECT_EQ(Reports.back().rfind("untouch ", 0), 0u);
	EXPECT_EQ(Resolve<TouchComponent>(owner.get())->Touching.Count, 0u);
}

TEST_F(TouchTest, TwoHitsBeforeACommitGiveTwoTouchesAndTwoUntouchesAndANullOtherNothing)
{
	std::unique_ptr<NEntity> owner = Toucher();
	// Far away: the re-test finds no overlap, so the other's active primitive is reported.
	std::unique_ptr<NEntity> other = MoverBox(NVec3(300.0f, 100.0f, 0.0f), NVec3(4.0f, 4.0f, 1.0f));
	NCollisionInterface* box = Collision(other)->GetActivePrimitive();
	Hit(owner, box);
	// The null hit sits between two real ones to show that it neither adds an entry nor disturbs
	// its neighbours.
	Hit(owner, nullptr);
	Hit(owner, box);
	EXPECT_EQ(Reports, (std::vector<std::string>{"touch " + Key(box), "touch " + Key(box)}));
	Step();
	// Contacts with the same primitive are not merged: two stored entries give two untouches, in
	// the order touch, touch, untouch, untouch.
	EXPECT_EQ(Reports, (std::vector<std::string>{"touch " + Key(box), "touch " + Key(box), "untouch " + Key(box),
	                                             "untouch " + Key(box)}));
	Step();
	EXPECT_EQ(Reports.size(), 4u) << "each contact is untouched once";
}

TEST_F(TouchTest, TheUntouchCarriesTheStoredHandleWhileTheReTestOverlapsAndTheActiveOneOtherwise)
{
	// The owner's box still overlaps the other's box and point: the stored handle (here the other's
	// second primitive, not its active one) is passed on.
	std::unique_ptr<NEntity> owner = Toucher();
	// The other box spans x 100 to 108, inside the owner's 92 to 108, so the re-test at the commit
	// finds an overlap. "Body" is marked default and is therefore the active primitive, which lets
	// the test tell it apart from "Second".
	std::unique_ptr<NEntity> other =
	    BuildEntity({SpatialBlock(NVec3(104.0f, 100.0f, 0.0f)),
	                 CollisionBlock({}, {BoxPrimitive("Body", NVec3(4.0f, 4.0f, 1.0f), {{"Default", "True"}}),
	                                     BoxPrimitive("Second", NVec3(2.0f, 2.0f, 1.0f))})});
	NCollisionInterface* second = Collision(other)->GetPrimitiveByName(NHashedString("Second", false));
	ASSERT_NE(second, nullptr);
	Hit(owner, second);
	Step();
	// Had the active primitive been passed on, this key would be that of "Body".
	EXPECT_EQ(Reports.back(), "untouch " + Key(second));

	// A point primitive as the other's active one overlapping the owner's box: stored handle too.
	Reports.clear();
	// The point at (101, 101) lies inside the owner's box, so a point on the other side still
	// counts as overlapping.
	std::unique_ptr<NEntity> pointer = BuildEntity(
	    {SpatialBlock(NVec3(101.0f, 101.0f, 0.0f)),
	     CollisionBlock({}, {With(Node("Primitive", {{"Name", "Tip"}, {"Type", "Point"}, {"Default", "True"}}), {})})});
	NCollisionInterface* tip = Collision(pointer)->GetActivePrimitive();
	ASSERT_NE(tip, nullptr);
	Hit(owner, second);
	Hit(owner, tip);
	Step();
	// The two hits fill slots 0 and 1 with touches, so the untouches land in slots 2 and 3, in the
	// order the contacts were stored.
	EXPECT_EQ(Reports[2], "untouch " + Key(second));
	EXPECT_EQ(Reports[3], "untouch " + Key(tip));

	// An owner whose active primitive is a point never overlaps: the other's active primitive is passed.
	Reports.clear();
	// The point at (104, 100) is in the middle of the other's "Body" box, so distance cannot
	// explain the missing overlap; only the owner's primitive type can.
	std::unique_ptr<NEntity> pointOwner =
	    BuildEntity({SpatialBlock(NVec3(104.0f, 100.0f, 0.0f)),
	                 CollisionBlock({}, {Node("Primitive", {{"Name", "P"}, {"Type", "Point"}, {"Default", "True"}})})});
	TouchComponent* touch = Give<TouchComponent>(pointOwner, Node("Touch"));
	touch->PostLoad(NHandle(), false);
	// No touch recorder is registered on this owner, so the untouch is the only entry expected.
	// The first owner is still alive, but its list was emptied by the previous step.
	touch->dOnUntouch.Functions.push(&RecordUntouch);
	// The collision component hooks only its boxes: the hit is reported as the box's hook would.
	TouchComponent::OnHitByOther(pointOwner.get(), Collision(pointOwner)->GetActivePrimitive(), second,
	                             NCollisionResult());
	Step();
	// The contact was stored with "Second", yet the report names "Body", which shows the fallback
	// to the other's active primitive.
	EXPECT_EQ(Reports, (std::vector<std::string>{"untouch " + Key(Collision(other)->GetActivePrimitive())}));
}

TEST_F(TouchTest, AContactWhoseEntityIsGoneIsUntouchedWithItsStoredHandle)
{
	std::unique_ptr<NEntity> owner = Toucher();
	std::unique_ptr<NEntity> other = MoverBox(NVec3(300.0f, 100.0f, 0.0f), NVec3(4.0f, 4.0f, 1.0f));
	NCollisionInterface* box = Collision(other)->GetActivePrimitive();
	// The key is copied into a string while the primitive still exists; box dangles once the
	// entity is reset below.
	const std::string stored = Key(box);
	Hit(owner, box);
	// Destroys the entity between the touch and the commit, so the stored handle no longer leads
	// to a live primitive when the list is worked off.
	other.reset();
	Step();
	EXPECT_EQ(Reports.back(), "untouch " + stored);
}

TEST_F(TouchTest, AnOwnerWithoutAnActivePrimitiveUntouchesWithTheStoredHandleAndEmptiesTheList)
{
	std::unique_ptr<NEntity> owner = Toucher();
	std::unique_ptr<NEntity> other = MoverBox(NVec3(300.0f, 100.0f, 0.0f), NVec3(4.0f, 4.0f, 1.0f));
	NCollisionInterface* box = Collision(other)->GetActivePrimitive();
	// The hit has to come before the name is overridden, because Hit itself goes through the
	// owner's active primitive.
	Hit(owner, box);
	// The owner switches to a name it has no primitive for.
	Collision(owner)->OverridePrimitiveName = NHashedString("Nothing", false);
	ASSERT_EQ(Collision(owner)->GetActivePrimitive(), nullptr);
	Step();
	EXPECT_EQ(Reports.back(), "untouch " + Key(box));
	// The entry must leave the list even though no re-test was possible; otherwise the same
	// contact would be untouched again at each later step.
	EXPECT_EQ(Resolve<TouchComponent>(owner.get())->Touching.Count, 0u);
}

TEST_F(TouchTest, WithoutASpatialComponentTheListWaitsAndNoUntouchIsSent)
{
	// Built from a collision block alone, so the owner has a box but no position to re-test from.
	std::unique_ptr<NEntity> owner =
	    BuildEntity({CollisionBlock({}, {BoxPrimitive("Body", NVec3(8.0f, 8.0f, 1.0f), {{"Default", "True"}})})});
	TouchComponent* touch = Give<TouchComponent>(owner, Node("Touch"));
	touch->PostLoad(NHandle(), false);
	touch->dOnUntouch.Functions.push(&RecordUntouch);
	std::unique_ptr<NEntity> other = MoverBox(NVec3(300.0f, 100.0f, 0.0f), NVec3(4.0f, 4.0f, 1.0f));
	// Without a controller the box's hook finds no owner: the hit is reported as it would report it.
	TouchComponent::OnHitByOther(owner.get(), Collision(owner)->GetActivePrimitive(),
	                             Collision(other)->GetActivePrimitive(), NCollisionResult());
	Step();
	EXPECT_TRUE(Reports.empty());
	// The contact is kept and not dropped: the step neither reports it nor removes it.
	EXPECT_EQ(touch->Touching.Count, 1u);
}

TEST_F(TouchTest, AFunctionRegisteredDuringATouchReportRunsInThatReport)
{
	std::unique_ptr<NEntity> owner = Toucher();
	// Pushed after the RecordTouch that Toucher registered. Functions run in the order they were
	// pushed, which gives "touch", "registering" and then the newly added "late".
	Resolve<TouchComponent>(owner.get())->dOnTouch.Functions.push(&RegisteringTouch);
	std::unique_ptr<NEntity> other = MoverBox(NVec3(300.0f, 100.0f, 0.0f), NVec3(4.0f, 4.0f, 1.0f));
	NCollisionInterface* box = Collision(other)->GetActivePrimitive();
	Hit(owner, box);
	EXPECT_EQ(Reports, (std::vector<std::string>{"touch " + Key(box), "registering", "late"}));
}

TEST_F(TouchTest, AWeaponHitReachesTheTouchComponent)
{
	std::unique_ptr<NEntity> owner = Toucher();
	// The weapon's box spans x 102 to 110 and the owner's ends at 108, so the two overlap from the
	// start and no swept move is needed for a hit.
	std::unique_ptr<NEntity> weapon = MoverBox(NVec3(106.0f, 100.0f, 0.0f), NVec3(4.0f, 4.0f, 1.0f));
	CombatComponent* combat = Give<CombatComponent>(weapon, Node("Combat", {{"Role", "weapon"}}));
	// Checks that the "Role" key was read, since the weapon test below would say nothing about a
	// component that is not a weapon.
	ASSERT_TRUE(combat->bIsWeapon);
	combat->DoWeaponTest(1.0f / 60.0f, NVec3());
	ASSERT_FALSE(Reports.empty());
	EXPECT_EQ(Reports.front(), "touch " + Key(Collision(weapon)->GetActivePrimitive()));
}

// ---- Secret ----

class SecretTest : public TouchTest
{
protected:
	// A secret at (100, 100): box, renderable, touch and secret (with a recording "OnRevealed"), each
	// PostLoad in the factory's order. saved: the secret's saved block, applied after its definition.
	// visible: the definition block says "bVisible" true (in its serial child).
	std::unique_ptr<NEntity> BuildSecret(const NDefFileNode* saved = nullptr, bool withSpatial = true,
	                                     bool visible = false)
	{
		// Blocks are gathered first because the spatial block is optional. Without it the touch
		// list is never worked off, and that is what the tests with withSpatial false rely on.
		std::vector<NDefFileNode> blocks;
		if (withSpatial)
			blocks.push_back(SpatialBlock(NVec3(100.0f, 100.0f, 0.0f)));
		blocks.push_back(CollisionBlock({}, {BoxPrimitive("Body", NVec3(8.0f, 8.0f, 1.0f), {{"Default", "True"}})}));
		std::unique_ptr<NEntity> entity = BuildEntity(blocks);
		Give<NRenderableComponent>(entity, Node("Renderable"));
		TouchComponent* touch = Give<TouchComponent>(entity, Node("Touch"));
		NDefFileNode definition = With(Node("Secret"), {entitytest::RecordingEvent("OnRevealed")});
		if (visible)
			NSerialComponent::DoEZSave(definition, NHashedString("bVisible", false), true);
		// The definition is applied first and the saved block over it, so a saved "bVisible" wins
		// over the one from the definition. Both must be in place before PostLoad, after which the
		// tests read the resulting visibility.
		SecretComponent* secret = Give<SecretComponent>(entity, definition);
		if (saved != nullptr)
			secret->ApplyDefinitionData(*saved, worldobjects::NoStrings(), true);
		// A saved block also turns on the second PostLoad argument, so one pointer selects both
		// the data and the load path.
		touch->PostLoad(NHandle(), saved != nullptr);
		secret->PostLoad(NHandle(), saved != nullptr);
		return entity;
	}
	// Reads the renderable and not the secret's own bVisible, so a test can check that the flag
	// really reached what is drawn.
	static bool Shown(const std::unique_ptr<NEntity>& entity)
	{
		return Resolve<NRenderableComponent>(entity.get())->bPreservedVis;
	}
	static size_t Revealed() { return entitytest::CountOf(Joined(), "OnRevealed"); }
	// The ";" after each text keeps two neighbouring names from running together into a match that
	// no single event produced.
	static std::string Joined()
	{
		std::string all;
		for (const std::string& text : ActionLog::Texts())
			all += text + ";";
		return all;
	}
};

TEST_F(SecretTest, HiddenAfterLoadShownAtTheFirstContactsCommitWithOnRevealedOnce)
{
	std::unique_ptr<NEntity> secret = BuildSecret();
	EXPECT_FALSE(Shown(secret));
	std::unique_ptr<NEntity> other = MoverBox(NVec3(300.0f, 100.0f, 0.0f), NVec3(4.0f, 4.0f, 1.0f));
	NCollisionInterface* box = Collision(other)->GetActivePrimitive();
	// Only stores the contact. The reveal hangs on the untouch sent at the next fixed commit,
	// which is why neither the hit nor the render pass changes what is shown.
	Hit(secret, box);
	EXPECT_FALSE(Shown(secret)) << "the touch alone changes nothing";
	RenderFrame();
	EXPECT_FALSE(Shown(secret));
	Step();
	EXPECT_TRUE(Shown(secret));
	EXPECT_TRUE(Resolve<SecretComponent>(secret.get())->bVisible);
	ASSERT_EQ(Revealed(), 1u);
	EXPECT_EQ(ActionLog::Entries.back().other, box->GetHandle().Key) << "other: the touching primitive";
	// A second full contact and commit, because a repeat of the event could only show up after
	// another untouch.
	Hit(secret, box);
	Step();
	EXPECT_EQ(Revealed(), 1u) << "revealed once";
}

TEST_F(SecretTest, ARevealedSecretRebuiltFromItsSaveStaysShownWithoutASecondEvent)
{
	// Declared outside the block so that it outlives the first secret. Leaving the block destroys
	// both entities, and the rebuilt secret then stands alone at the same place.
	NDefFileNode saved;
	{
		std::unique_ptr<NEntity> secret = BuildSecret();
		std::unique_ptr<NEntity> other = MoverBox(NVec3(300.0f, 100.0f, 0.0f), NVec3(4.0f, 4.0f, 1.0f));
		Hit(secret, Collision(other)->GetActivePrimitive());
		Step();
		ASSERT_EQ(Revealed(), 1u);
		saved = Saved(Resolve<SecretComponent>(secret.get()));
	}
	std::unique_ptr<NEntity> rebuilt = BuildSecret(&saved);
	EXPECT_TRUE(Resolve<SecretComponent>(rebuilt.get())->bVisible);
	EXPECT_TRUE(Shown(rebuilt));
	std::unique_ptr<NEntity> other = MoverBox(NVec3(300.0f, 100.0f, 0.0f), NVec3(4.0f, 4.0f, 1.0f));
	Hit(rebuilt, Collision(other)->GetActivePrimitive());
	Step();
	// The action log is not cleared in between, so the 1 is the event from the first secret; a
	// second event would make it 2.
	EXPECT_EQ(Revealed(), 1u);
}

TEST_F(SecretTest, VisibleFromTheDefinitionIsNeverHiddenAndNeverRevealed)
{
	// The arguments mean no saved block, with a spatial component, and "bVisible" true in the
	// definition.
	std::unique_ptr<NEntity> secret = BuildSecret(nullptr, true, true);
	EXPECT_TRUE(Shown(secret));
	std::unique_ptr<NEntity> other = MoverBox(NVec3(300.0f, 100.0f, 0.0f), NVec3(4.0f, 4.0f, 1.0f));
	Hit(secret, Collision(other)->GetActivePrimitive());
	Step();
	EXPECT_EQ(Revealed(), 0u);
}

TEST_F(SecretTest, WithoutASpatialComponentTheSecretIsNeverRevealed)
{
	std::unique_ptr<NEntity> secret = BuildSecret(nullptr, false);
	std::unique_ptr<NEntity> other = MoverBox(NVec3(300.0f, 100.0f, 0.0f), NVec3(4.0f, 4.0f, 1.0f));
	Hit(secret, Collision(other)->GetActivePrimitive());
	Step();
	// A second step, so that a reveal that merely came one step late would be noticed too.
	Step();
	EXPECT_FALSE(Shown(secret));
	EXPECT_EQ(Revealed(), 0u);
}

// ---- Hidden ----

TEST_F(WorldObjectsTest, HiddenCountsOnlyTrueInAnyCaseAndKeepsItOnceSet)
{
	// Upper, mixed and lower case spellings of "true" count. Other words, the digit 1 and an empty
	// value leave the flag false.
	const struct
	{
		const char* Text;
		bool Fully;
	} cases[] = {{"TRUE", true}, {"True", true}, {"true", true}, {"yes", false}, {"1", false}, {"", false}};
	for (const auto& c : cases)
	{
		// Each row needs a fresh entity, because a flag set by one row would stay set for the
		// next.
		std::unique_ptr<NEntity> entity = BuildEntity({SpatialBlock(NVec3(10.0f, 10.0f, 0.0f))});
		Give<NRenderableComponent>(entity, Node("Renderable"));
		HiddenComponent* hidden = Give<HiddenComponent>(entity, Node("Hidden", {{"Fully", c.Text}}));
		EXPECT_EQ(hidden->bFully, c.Fully) << c.Text;
		// Holds for the false rows too: the renderable is hidden whatever "Fully" says.
		EXPECT_FALSE(Resolve<NRenderableComponent>(entity.get())->bPreservedVis) << c.Text;
		EXPECT_FALSE(hidden->ShouldBeVisible());
		// For the rows that began as true this shows that "no" does not clear the flag; for the
		// others it shows that "no" does not set it.
		hidden->ApplyDefinitionData(Node("Hidden", {{"Fully", "no"}}), worldobjects::NoStrings(), false);
		EXPECT_EQ(hidden->bFully, c.Fully) << "a second block keeps it: " << c.Text;
	}
}

TEST_F(WorldObjectsTest, AFullyHiddenEntityRunsOnDeletedWhileBuiltAndIsNotSavedDead)
{
	std::unique_ptr<NEntity> entity = BuildEntity({SpatialBlock(NVec3(10.0f, 10.0f, 0.0f))});
	NRenderableComponent* renderable = Give<NRenderableComponent>(entity, Node("Renderable"));
	// The delete component is added before the hidden one and carries a recording event, so the
	// log shows both whether and when the deletion ran.
	NDeleteComponent* deletion = Give<NDeleteComponent>(
	    entity, With(Node("Delete", {{"Deletable", "true"}}), {entitytest::RecordingEvent("OnDeleted")}));
	HiddenComponent* hidden = Give<HiddenComponent>(entity, Node("Hidden", {{"Fully", "True"}}));
	// Applying the definition must not delete anything yet; the deletion belongs to PostLoad.
	EXPECT_TRUE(ActionLog::Texts().empty());
	hidden->PostLoad(NHandle(), false);
	EXPECT_TRUE(deletion->Deleted);
	// Deleted without being permanent is the state that keeps the "Dead" key out of the save, as
	// checked at the end.
	EXPECT_FALSE(deletion->Permanent);
	EXPECT_EQ(ActionLog::Texts(), (std::vector<std::string>{"OnDeleted"}));
	EXPECT_FALSE(renderable->bPreservedVis);
	const NDefFileNode saved = Saved(deletion);
	EXPECT_FALSE(saved.HasKey(NHashedString("Dead", false))) << "not saved dead";
}

// ---- Pop ----

class PopTest : public WorldObjectsTest
{
protected:
	// A hidden pop block, 16 x 16 at (100, 100), with data, renderable and a recording "OnPop".
	// saved: the data component's saved block.
	std::unique_ptr<NEntity> BuildBlock(const NDefFileNode* saved = nullptr, bool withData = true)
	{
		std::unique_ptr<NEntity> entity = BlockerBox(NVec3(100.0f, 100.0f, 0.0f), NVec3(8.0f, 8.0f, 1.0f));
		Give<NRenderableComponent>(entity, Node("Renderable"));
		// The data component holds the block's revealed flag between builds. It has to be filled
		// from the save before the pop component's PostLoad, which decides from it whether the
		// block starts solid.
		if (withData)
		{
			NDataComponent* data = Give<NDataComponent>(entity, Node("Data"));
			if (saved != nullptr)
				data->ApplyDefinitionData(*saved, worldobjects::NoStrings(), true);
		}
		PopComponent* pop = Give<PopComponent>(entity, With(Node("Pop"), {entitytest::RecordingEvent("OnPop")}));
		pop->PostLoad(NHandle(), saved != nullptr);
		return entity;
	}
	// A 4 x 4 mover swept from `from` to `to`; where it ended.
	NVec3 Sweep(const NVec3& from, const NVec3& to)
	{
		// The mover lives only for this call, so it is no obstacle for the next sweep.
		std::unique_ptr<NEntity> mover = MoverBox(from, NVec3(2.0f, 2.0f, 1.0f));
		Spatial(mover)->DoSweptMove(from, to);
		return Spatial(mover)->Game_Curr.Position;
	}
	// Counts every recorded text. That equals the number of pops because "OnPop" is the only
	// recording event these entities carry.
	static size_t Pops() { return ActionLog::Texts().size(); }
};

TEST_F(PopTest, TheThresholdIsStrict)
{
	std::unique_ptr<NEntity> block = BuildBlock();
	NCollisionInterface* own = Collision(block)->GetActivePrimitive();
	NCollisionResult contact;
	// The handler is called directly, so the normal can be set exactly. A y of 0.707107 lets the
	// other through without an event, while 0.71 blocks and fires it.
	contact.Normal = NVec3(0.0f, 0.707107f, 0.0f);
	EXPECT_FALSE(PopComponent::BlocksOtherResult(own, nullptr, contact));
	EXPECT_EQ(Pops(), 0u);
	contact.Normal = NVec3(0.0f, 0.71f, 0.0f);
	EXPECT_TRUE(PopComponent::BlocksOtherResult(own, nullptr, contact));
	EXPECT_EQ(Pops(), 1u);
}

TEST_F(PopTest, AJumpFromBelowIsBlockedInThatSweepAndPopsOnceASecondStrikeIsBlockedQuietly)
{
	std::unique_ptr<NEntity> block = BuildBlock();
	EXPECT_FALSE(Resolve<NRenderableComponent>(block.get())->bPreservedVis);
	// From below (y grows downward): the mover's top stops at the block's underside (y 108).
	const NVec3 end = Sweep(NVec3(100.0f, 130.0f, 0.0f), NVec3(100.0f, 90.0f, 0.0f));
	// The underside is at 100 + 8 = 108 and the mover's half height is 2, so its centre stops at
	// 110.
	EXPECT_NEAR(end.y, 110.0f, 0.1f);
	EXPECT_EQ(Pops(), 1u);
	EXPECT_TRUE(Resolve<PopComponent>(block.get())->IsVisible());
	EXPECT_TRUE(Resolve<NRenderableComponent>(block.get())->bPreservedVis);
	const NVec3 again = Sweep(NVec3(100.0f, 130.0f, 0.0f), NVec3(100.0f, 90.0f, 0.0f));
	EXPECT_NEAR(again.y, 110.0f, 0.1f);
	EXPECT_EQ(Pops(), 1u) << "no second event";
	// Revealed: landing on top is blocked too.
	const NVec3 landed = Sweep(NVec3(100.0f, 70.0f, 0.0f), NVec3(100.0f, 100.0f, 0.0f));
	// The top is at 100 - 8 = 92, less the mover's half height of 2, which gives 90. While hidden,
	// the block would have let this sweep through to 100.
	EXPECT_NEAR(landed.y, 90.0f, 0.1f);
}

TEST_F(PopTest, LandingOnAHiddenBlockAndTouchingItsSidePassThrough)
{
	std::unique_ptr<NEntity> block = BuildBlock();
	const NVec3 landed = Sweep(NVec3(100.0f, 70.0f, 0.0f), NVec3(100.0f, 100.0f, 0.0f));
	// The sweep ends exactly on its target, so nothing shortened it, even though the mover
	// finishes in the middle of the block.
	EXPECT_FLOAT_EQ(landed.y, 100.0f);
	// A side contact has a horizontal normal with y 0, which is below the threshold for a strike
	// from below.
	const NVec3 side = Sweep(NVec3(70.0f, 100.0f, 0.0f), NVec3(100.0f, 100.0f, 0.0f));
	EXPECT_FLOAT_EQ(side.x, 100.0f);
	EXPECT_EQ(Pops(), 0u);
	EXPECT_FALSE(Resolve<PopComponent>(block.get())->IsVisible());
}

TEST_F(PopTest, AFirstBuildStoresFalseAndARevealedBlockRebuiltFromItsSaveIsSolidAtOnce)
{
	NDefFileNode saved;
	{
		std::unique_ptr<NEntity> block = BuildBlock();
		NDataComponent* data = Resolve<NDataComponent>(block.get());
		// The key exists before any strike: the first build writes an explicit false, so the save
		// can tell a hidden block from one with no value.
		ASSERT_TRUE(data->HasValue(NHashedString("POPCOMPVIS", false)));
		GenericData value;
		ASSERT_TRUE(data->GetValue(NHashedString("POPCOMPVIS", false), value));
		EXPECT_EQ(value.Type, GenDataType_Bool);
		EXPECT_FALSE(value.GetBool());
		(void)Sweep(NVec3(100.0f, 130.0f, 0.0f), NVec3(100.0f, 90.0f, 0.0f));
		ASSERT_EQ(Pops(), 1u);
		// Taken from the data component and not from the pop component, since the revealed state
		// is kept there. It must be copied before the block is destroyed at the end of this scope.
		saved = Saved(data);
	}
	std::unique_ptr<NEntity> rebuilt = BuildBlock(&saved);
	EXPECT_TRUE(Resolve<NRenderableComponent>(rebuilt.get())->bPreservedVis);
	// A landing from above is the telling sweep, because a hidden block stops only strikes from
	// below.
	const NVec3 landed = Sweep(NVec3(100.0f, 70.0f, 0.0f), NVec3(100.0f, 100.0f, 0.0f));
	EXPECT_NEAR(landed.y, 90.0f, 0.1f);
	// The one pop comes from the first block; the log still holds it.
	EXPECT_EQ(Pops(), 1u) << "no event on the rebuild";
}

TEST_F(PopTest, AnEarlierHandlerOnThePrimitiveIsRemoved)
{
	std::unique_ptr<NEntity> block = BlockerBox(NVec3(100.0f, 100.0f, 0.0f), NVec3(8.0f, 8.0f, 1.0f));
	// The handler list is a member of the concrete instance type. A static_cast checks nothing at
	// run time, so this holds only while the box's primitive is such an instance.
	auto* instance = static_cast<NCollisionInstance*>(Collision(block)->GetActivePrimitive());
	// Without a handler already in place, the check for a single one below would prove nothing
	// about removal.
	ASSERT_GE(instance->dIBlockOtherResult.Functions.Count, 1u);
	PopComponent* pop = Give<PopComponent>(block, Node("Pop"));
	pop->PostLoad(NHandle(), false);
	// PostLoad replaces the list and does not add to it, so an earlier handler cannot decide on
	// the contact any more.
	ASSERT_EQ(instance->dIBlockOtherResult.Functions.Count, 1u);
	EXPECT_EQ(instance->dIBlockOtherResult.Functions.Data[0], &PopComponent::BlocksOtherResult);
}

TEST_F(PopTest, WithoutADataComponentEveryStrikeFromBelowPopsAgain)
{
	std::unique_ptr<NEntity> block = BuildBlock(nullptr, false);
	// Every contact decision of an underside strike pops again (a sweep may ask more than once).
	(void)Sweep(NVec3(100.0f, 130.0f, 0.0f), NVec3(100.0f, 90.0f, 0.0f));
	// The number of decisions in one sweep is not fixed, so the second sweep is compared with this
	// count and not with a constant.
	const size_t first = Pops();
	EXPECT_GE(first, 1u);
	(void)Sweep(NVec3(100.0f, 130.0f, 0.0f), NVec3(100.0f, 90.0f, 0.0f));
	EXPECT_GT(Pops(), first);
	// With no place to store the revealed flag the block falls back to hidden after each strike,
	// and a landing passes through to the target.
	const NVec3 landed = Sweep(NVec3(100.0f, 70.0f, 0.0f), NVec3(100.0f, 100.0f, 0.0f));
	EXPECT_FLOAT_EQ(landed.y, 100.0f) << "never solid for good";
}

} // namespace
