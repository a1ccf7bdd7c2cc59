// The player's hands in the actor test game: controller components over the control configuration,
// the frob search in the fixture room with real collision, pickup, throw and the inventory's
// cycling, and the achievements component with its framework entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "ActorTestGame.h"
#include "AudioTestSupport.h"
#include "FakeInputHost.h"
#include "audio/NAudioMgr.h"
#include "audio/NSound.h"
#include "components/NAchievementsComponent.h"
#include "components/NAchievementsHost.h"
#include "components/NControllerComponent.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "components/NFrobComponent.h"
#include "components/NInventoryComponent.h"
#include "components/NPickupComponent.h"
#include "core/NEntity.h"
#include "entity/NLogicCore.h"
#include "input/NControlConfig.h"
#include "input/NInputHandler.h"
#include "physics/NBasingComponent.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"
#include "presentation/NActorEntity.h"
#include "support/TestSupport.h"

// Counts allocations (support/CountingNew.h, the program's one replacement of operator new) to show
// a search allocates nothing once warm.
#include "support/CountingNew.h"

using countingnew::gAllocations;
using countingnew::gCounting;

using actortest::ActorTestGame;

namespace
{
// Gives names in this file the same second argument, so that a name used for registering and one
// used for looking up are built alike.
NHashedString N(const char* text)
{
	return NHashedString(text, false);
}

// A box body; filter 100001 is seen by the frob search (0x100000) and by the room's physics (1).
std::string Box(const char* x, const char* filter = "100001")
{
	// A centre at Y 84 is the height at which this box rests on the floor of the room, so bodies
	// built from it start in line with each other and differ in x alone.
	return std::string("<Spatial><Position><Vector X=\"") + x +
	       "\" Y=\"84\" Z=\"0\"/></Position></Spatial>"
	       "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"" +
	       filter + "\"><Extents><Vector X=\"8\" Y=\"8\"/></Extents></Primitive></Collision>";
}

// Only the crate gets this block. The plain body and the item go without physics, which pickups
// have to cope with.
const char* const kPhysics =
    "<Physics><Constants FootSpeed=\"60\" JumpTime=\"0.3\" ShortJumpScalar=\"0.5\"><Jump Height=\"32\"/>"
    "</Constants></Physics>";

// Registers small definitions from text, and each test builds the ones it needs. The room is left
// to the tests that need real surroundings.
class InteractionTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Game.SetClocks(0.0f, 1.0f / 60.0f);
		Game.SetFixedGameStep(1.0f / 60.0f);
		// The frobber as the player sets it up: a body and the search primitive "FrobSweep".
		Game.AddDefinition("Frobber.ndd",
		                   "<Class Name=\"TestActor\"/>"
		                   "<Spatial><Position><Vector X=\"0\" Y=\"84\" Z=\"0\"/></Position></Spatial>"
		                   "<Collision>"
		                   "<Primitive Name=\"Body\" Type=\"Box\" Default=\"true\" Filter=\"1\"><Extents><Vector "
		                   "X=\"8\" Y=\"8\"/></Extents></Primitive>"
		                   "<Primitive Name=\"FrobSweep\" Type=\"Box\" Filter=\"0\"><Extents><Vector X=\"6\" "
		                   "Y=\"6\"/></Extents></Primitive>"
		                   "</Collision><Basing Role=\"both\"/><Facing Facing=\"right\"/><Frob/><Inventory/>");
		// The crate of the issue: frobbable, can be picked up, and picks itself up when frobbed.
		Game.AddDefinition("FrobCrate.ndd",
		                   "<Class Name=\"TestActor\"/>" + Box("24") + "<Basing Role=\"both\"/>" + kPhysics +
		                       "<Frob Offset=\"4\"><Event Name=\"OnFrobbed\"><Action Text=\"rec frobbed\"/>"
		                       "<Action Text=\"pickup\"/></Event></Frob><Pickup/>");
		// Has no Frob block, so the search can never choose it. It stands at 14, between the
		// frobber at 0 and a crate further right, and can only hide what is behind it.
		Game.AddDefinition("Plain.ndd", "<Class Name=\"TestActor\"/>" + Box("14") + "<Basing Role=\"both\"/>");
		// The second Collision block marks the entity as a blocker and adds no further body.
		Game.AddDefinition("Wall.ndd", "<Class Name=\"NEntity\"/>" + Box("14") + "<Collision Blocker=\"True\"/>");
		// The filter is 1 alone, so the frob search does not see items, and at x = 100 they stand
		// clear of the frobber.
		Game.AddDefinition("Item.ndd",
		                   "<Class Name=\"TestActor\"/>" + Box("100", "1") + "<Basing Role=\"both\"/><Pickup/>");
	}

	// Pass false to keep the frobber out of the game's dynamic list, so that clearing that list
	// leaves it alive.
	NEntity* Frobber(bool dynamic = true)
	{
		NEntity* frobber = Game.Build({"Frobber"}, 0xFFFFFFFFu, dynamic);
		NFrobComponent* frob = frobber->GetComponent<NFrobComponent>();
		// The reach, primitive and filter are set from code because the definition leaves them
		// out. The filter 0x100000 is the upper bit of the 100001 that Box gives by default.
		frob->FrobDistance = 20.0f;
		frob->FrobPrimitive = N("FrobSweep");
		frob->FrobFilter = 0x100000;
		return frobber;
	}
	// Destroys an entity built as dynamic, as other code would: out of the game's list first.
	void Destroy(NEntity* e)
	{
		// The list holds raw pointers, so an entity destroyed while still listed would be ticked
		// or destroyed again by the game.
		Game.DynamicEntities.eraseElement(e);
		NEntityFactory::DestroyEntity(e);
	}
	static NSpatialComponent* Spatial(NEntity* e) { return e->GetComponent<NSpatialComponent>(); }
	// Init follows the write, so that it works from the new position. The z is always set back to
	// 0, which also undoes the offset a carried crate is given.
	static void MoveTo(NEntity* e, float x, float y = 84.0f)
	{
		Spatial(e)->Game_Curr.Position = NVec3(x, y, 0.0f);
		Spatial(e)->Init();
	}

	ActorTestGame Game;
};
} // namespace

// ---- Controllers ----

TEST_F(InteractionTest, PlayerControllerAnswersFromTheConfigurationAndNothingWhilePaused)
{
	NControlConfig* config = NControlConfig::GetInstance();
	config->RegisterGroup(N("Gameplay"), true, true, false, false);
	NNamedControl* interact = config->RegisterControl(N("Gameplay"), N("Interact"), false);
	ASSERT_NE(interact, nullptr);
	// Lives on the stack and was not built by the factory, so the game does not own it and it goes
	// away with this scope.
	NEntity entity(EEnforcement_None);
	// Both controllers are held through the base class, so the same queries can be put to either
	// in the loop below.
	NControllerComponent* player = entity.AddComponent<NPlayerControllerComponent>();
	NControllerComponent* ai = entity.AddComponent<NAIControllerComponent>();
	const NHashedString group = N("Gameplay");
	const NHashedString control = N("Interact");

	// Exactly the threshold is down and not up; coming from zero it is the down edge.
	interact->value = 0.5f;
	interact->previousValue = 0.0f;
	EXPECT_TRUE(player->IsDown(group, control));
	EXPECT_TRUE(player->IsDownEdge(group, control));
	EXPECT_TRUE(player->IsUp(group, control)) << "up: the previous value was below the threshold";
	// Holding exactly at the threshold in both frames is down without an edge, and no longer
	// counts as up.
	interact->previousValue = 0.5f;
	EXPECT_FALSE(player->IsUp(group, control));
	EXPECT_FALSE(player->IsDownEdge(group, control));
	EXPECT_FLOAT_EQ(player->GetValue(group, control), 0.5f);
	// From 0.5 down to 0 crosses the threshold the other way, which is the up edge.
	interact->value = 0.0f;
	EXPECT_TRUE(player->IsUpEdge(group, control));

	// The AI controller and unknown names answer nothing.
	interact->value = 1.0f;
	// The two share the checks but fail for different reasons: the AI controller is asked for a
	// control that exists, the player for a group that does not. With the value at 1 a wrong
	// answer would be noticed.
	for (NControllerComponent* c : {ai, player})
	{
		const NHashedString g = c == ai ? group : N("Nowhere");
		EXPECT_FALSE(c->IsDown(g, control));
		EXPECT_FALSE(c->IsUp(g, control));
		EXPECT_FALSE(c->IsDownEdge(g, control));
		EXPECT_FALSE(c->IsUpEdge(g, control));
		EXPECT_FALSE(c->IsRepeating(g, control));
		EXPECT_EQ(c->GetValue(g, control), 0.0f);
	}
	EXPECT_FALSE(player->IsDown(group, N("Nothing")));

	// Paused: every query is silent, IsUp too.
	inputtest::FakeInputHost host;
	host.Paused = true;
	interact->value = 1.0f;
	// These values would make a down edge, so the silence below can come only from the pause.
	interact->previousValue = 0.0f;
	EXPECT_FALSE(player->IsDown(group, control));
	EXPECT_FALSE(player->IsDownEdge(group, control));
	EXPECT_FALSE(player->IsUp(group, control));
	EXPECT_FALSE(player->IsRepeating(group, control));
	EXPECT_EQ(player->GetValue(group, control), 0.0f);
	// The control was not touched during the pause, so the same values give the edge as soon as it
	// ends. The next test shows what happens when the controls tick meanwhile.
	host.Paused = false;
	EXPECT_TRUE(player->IsDownEdge(group, control));
}

TEST_F(InteractionTest, PlayerControllerRepeatsAfterTheDelayThenAtTheRate)
{
	NControlConfig* config = NControlConfig::GetInstance();
	config->RegisterGroup(N("Gameplay"), true, true, false, false);
	config->RegisterControl(N("Gameplay"), N("Interact"), false);
	// Unlike the test above, the value comes from a key, so Tick computes both the value and its
	// previous one.
	config->AddInputForControl(N("Gameplay"), N("Interact"), NDefinedInput::Button(EBD_Keyboard, 40));
	NEntity entity(EEnforcement_None);
	NControllerComponent* player = entity.AddComponent<NPlayerControllerComponent>();
	NInputHandler* input = NInputHandler::GetInstance();
	float now = 0.0f;
	std::vector<int> pulses;
	input->CurrentState.Keys[40] = 1;
	// Steps of 1/32 s (exact in binary): pulses at the edge, at 0.35 s, then every 0.075 s.
	const float dt = 0.03125f;
	for (int i = 0; i < 20; ++i)
	{
		now += dt;
		config->Tick(dt, now, 2);
		// This frame's keys become the previous ones after the tick. Copying them earlier would
		// hide a change from Tick.
		input->PreviousState = input->CurrentState;
		if (player->IsRepeating(N("Gameplay"), N("Interact")))
			pulses.push_back(i);
	}
	// Counted from the press at step 0, step 11 is at 0.34375 s and step 12 at 0.375 s, the first
	// past 0.35. Each wait of 0.075 s then runs from the pulse before: 0.375 + 0.075 = 0.45 is
	// passed at step 15 (0.46875 s), and 0.46875 + 0.075 = 0.54375 at step 18 (0.5625 s). The next
	// would be step 21, after the loop.
	EXPECT_EQ(pulses, (std::vector<int>{0, 12, 15, 18}));

	// Released and pressed again during a pause: once the pause ends, the edge is gone.
	auto tick = [&]()
	{
		now += dt;
		config->Tick(dt, now, 2);
		input->PreviousState = input->CurrentState;
	};
	// The key is let go for one tick, so that the press during the pause is a real edge.
	input->CurrentState.Keys[40] = 0;
	tick();
	inputtest::FakeInputHost host;
	host.Paused = true;
	input->CurrentState.Keys[40] = 1;
	tick();
	EXPECT_FALSE(player->IsDownEdge(N("Gameplay"), N("Interact"))) << "paused";
	EXPECT_FALSE(player->IsDown(N("Gameplay"), N("Interact"))) << "paused";
	// The controls go on ticking while paused. This second tick with the key held moves the
	// pressed value into the previous one, and so uses up the edge before the pause ends.
	tick();
	host.Paused = false;
	EXPECT_TRUE(player->IsDown(N("Gameplay"), N("Interact")));
	EXPECT_FALSE(player->IsDownEdge(N("Gameplay"), N("Interact"))) << "the edge made during the pause is never seen";
	// The input handler is shared by the whole program, so the key must not stay pressed for later
	// tests.
	input->CurrentState.Keys[40] = 0;
}

// ---- Frob ----

TEST_F(InteractionTest, FrobSearchFindsTheCrateInFrontAndNothingPastABlocker)
{
	Game.BuildRoom();
	NEntity* frobber = Frobber();
	NFrobComponent* frob = frobber->GetComponent<NFrobComponent>();
	NEntity* crate = Game.Build({"FrobCrate"});
	// The search answers with handles, so the crate is compared by its handle. This also stays
	// valid when an entity is destroyed.
	const NHandle crateHandle = GetHandle(crate);
	EXPECT_EQ(frob->FindBestFrobbable(), crateHandle) << "within 20 to the right";

	// 60 is well beyond the FrobDistance of 20, even allowing for the half widths of the boxes.
	MoveTo(crate, 60.0f);
	EXPECT_EQ(frob->FindBestFrobbable().Get(), nullptr) << "out of reach";
	MoveTo(crate, 24.0f);

	// Two kinds of obstacle: a wall marked as a blocker and an ordinary actor that cannot be
	// frobbed. Either one ends the search, so it does not go on to the crate behind.
	for (const char* blocker : {"Wall", "Plain"})
	{
		NEntity* between = Game.Build({blocker});
		// The blocker at 14 reaches from 6 to 22. At its old place the crate would begin at 16 and
		// overlap it; at 34 it begins at 26 and is truly behind.
		MoveTo(crate, 34.0f);
		EXPECT_EQ(frob->FindBestFrobbable().Get(), nullptr) << blocker << " in front hides the crate";
		Destroy(between);
		EXPECT_EQ(frob->FindBestFrobbable(), crateHandle) << blocker << " gone";
	}

	// Overlapping, with nothing ahead: found by the overlap test; facing up: only an overlap.
	MoveTo(crate, 4.0f);
	EXPECT_EQ(frob->FindBestFrobbable(), crateHandle) << "overlap";
	// Facing up gives the sweep no distance, so the crate is found while it overlaps at 4 but not
	// at 24, where facing right finds it.
	frobber->GetComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Up;
	EXPECT_EQ(frob->FindBestFrobbable(), crateHandle) << "facing up, overlapping";
	MoveTo(crate, 24.0f);
	EXPECT_EQ(frob->FindBestFrobbable().Get(), nullptr) << "facing up sweeps no distance";
	frobber->GetComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Right;

	// Unfrobbable unless the target's delegate has entries; the frobber's own delegate can refuse.
	NFrobComponent* target = crate->GetComponent<NFrobComponent>();
	target->bFrobbable = false;
	EXPECT_EQ(frob->FindBestFrobbable().Get(), nullptr);
	// Once the delegate has an entry it decides alone, so this crate is found although bFrobbable
	// is false.
	target->CanBeFrobbedByDelegate.Functions.push([](NEntity*, NHandle) { return true; });
	EXPECT_EQ(frob->FindBestFrobbable(), crateHandle) << "the delegate answers, bFrobbable is ignored";
	// Both sides have to agree: the crate's delegate still says yes here, and the refusal of the
	// frobber wins.
	frob->CanFrobDelegate.Functions.push([](NEntity*, NHandle) { return false; });
	EXPECT_EQ(frob->FindBestFrobbable().Get(), nullptr);
	// With the lists empty again the bFrobbable flag decides once more, so it is set back too.
	frob->CanFrobDelegate.Functions.free();
	target->CanBeFrobbedByDelegate.Functions.free();
	target->bFrobbable = true;

	// Without the primitive nothing is found.
	frob->FrobPrimitive = N("Missing");
	// A missing primitive ends the search with an empty handle, although the crate stands in
	// reach.
	EXPECT_EQ(frob->FindBestFrobbable().Get(), nullptr);
	frob->FrobPrimitive = N("FrobSweep");

	// Warm, a search allocates nothing.
	frob->Update();
	// The Update just above ran uncounted, so that buffers which grow on first use have already
	// grown.
	gAllocations = 0;
	gCounting = true;
	for (int i = 0; i < 10; ++i)
		frob->Update();
	// Counting stops before the check, because the test macros may allocate themselves.
	gCounting = false;
	EXPECT_EQ(gAllocations.load(), 0);
}

TEST_F(InteractionTest, FrobRaisesTheEventAndTheCrateIsPickedUpAndNeverFoundWhileCarried)
{
	Game.BuildRoom();
	NEntity* frobber = Frobber();
	NFrobComponent* frob = frobber->GetComponent<NFrobComponent>();
	NEntity* crate = Game.Build({"FrobCrate"});
	static std::vector<std::string> told;
	told.clear();
	// Writes to the same log as the "rec" verb, so the log shows whether the delegate or the event
	// of the definition comes first.
	crate->GetComponent<NFrobComponent>()->FrobbedDelegate.Functions.push([](NEntity*, NHandle)
	                                                                      { ActorTestGame::Record("delegate"); });

	// Frob does not search by itself. It acts on the target that the last Update stored in
	// BestFrobbable, and without one it returns false.
	EXPECT_FALSE(frob->Frob()) << "no search yet";
	frob->Update();
	ActorTestGame::Log().clear();
	EXPECT_TRUE(frob->Frob());
	// The delegate comes before the event's actions. The second action, "pickup", writes no line;
	// its effect is checked through the basing below.
	EXPECT_EQ(ActorTestGame::Log(), (std::vector<std::string>{"delegate", "frobbed"}));

	NBasingComponent* crateBasing = crate->GetComponent<NBasingComponent>();
	NBasingComponent* carrierBasing = frobber->GetComponent<NBasingComponent>();
	EXPECT_EQ(crateBasing->Base, frobber);
	EXPECT_TRUE(crateBasing->bHardAttached);
	EXPECT_EQ(crateBasing->HardAttachOffset, NVec3(0.0f, 0.0f, 1.8f));
	// Physics is off while the crate is carried, so it follows its base and does not fall.
	EXPECT_TRUE(crate->GetComponent<NPhysicsComponent>()->bPhysicsDisabled);
	// Picked up twice: listed once.
	crate->GetComponent<NPickupComponent>()->PickedUpBy(frobber);
	// Counts entries instead of asking whether the crate is listed, since a second entry is the
	// thing to rule out.
	uint32_t listed = 0;
	for (uint32_t i = 0; i < carrierBasing->Children.Count; ++i)
		listed += carrierBasing->Children.Data[i] == crate ? 1u : 0u;
	EXPECT_EQ(listed, 1u);

	// Carried, it is never found, even overlapping the frobber.
	MoveTo(crate, 4.0f);
	EXPECT_EQ(frob->FindBestFrobbable().Get(), nullptr);

	// A destroyed target: false and no event.
	crateBasing->TryUnbase(true);
	MoveTo(crate, 24.0f);
	frob->Update();
	ASSERT_NE(frob->BestFrobbable.Get(), nullptr);
	// BestFrobbable still holds the handle, but it no longer leads to an entity. Frob has to
	// notice that before it raises any event.
	Destroy(crate);
	ActorTestGame::Log().clear();
	EXPECT_FALSE(frob->Frob());
	EXPECT_TRUE(ActorTestGame::Log().empty());
}

TEST_F(InteractionTest, FrobSavesOnlyAnUnfrobbableState)
{
	// The GUID ties the entity to its saved data: F20B here is the 0xF20B given to SavedBlock
	// below.
	Game.AddDefinition("SavedFrob.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"F20B\"/><Frob Offset=\"2.5\"/>");
	NEntity* entity = Game.Build({"SavedFrob"});
	NFrobComponent* frob = entity->GetComponent<NFrobComponent>();
	EXPECT_FLOAT_EQ(frob->Offset, 2.5f);
	NDefFileNode block;
	block.SetKeyValue(N("Offset"), "high");
	// The block has an Offset but no bFrobbable, so the one call shows both a value that cannot be
	// read and a key that is absent.
	frob->ApplyDefinitionData(block, NUtilVector<NString>(), false);
	EXPECT_EQ(frob->Offset, 0.0f) << "text that is no number reads as 0";
	EXPECT_TRUE(frob->bFrobbable) << "absent, the flag keeps its value";
	NEntityFactory::SaveEntity(entity);
	// The key is left out while the flag is true, so a missing key means frobbable. Only false is
	// written.
	EXPECT_EQ(ActorTestGame::EZValue(ActorTestGame::SavedBlock(0xF20B, "Frob"), "bFrobbable"), "");
	frob->bFrobbable = false;
	NEntityFactory::SaveEntity(entity);
	EXPECT_EQ(ActorTestGame::EZValue(ActorTestGame::SavedBlock(0xF20B, "Frob"), "bFrobbable"), "false");
	Destroy(entity);
	// The definition says nothing of bFrobbable and a new component starts with true, so the false
	// can come only from the save.
	NEntity* again = Game.Build({"SavedFrob"});
	EXPECT_FALSE(again->GetComponent<NFrobComponent>()->bFrobbable) << "restored from the save";
}

// ---- Pickup and throw ----

TEST_F(InteractionTest, PickupLeavesAnEarlierBaseAndAThrowSetsTheFlight)
{
	Game.BuildRoom();
	NEntity* carrier = Frobber();
	NEntity* other = Game.Build({"Plain"});
	NEntity* crate = Game.Build({"FrobCrate"});
	NBasingComponent* crateBasing = crate->GetComponent<NBasingComponent>();
	// The crate starts out on another entity, so the pickup has to undo a link before it makes its
	// own.
	crateBasing->TryBaseOn(GetHandle(other));
	ASSERT_EQ(crateBasing->Base, other);

	crate->GetComponent<NPickupComponent>()->PickedUpBy(carrier);
	EXPECT_EQ(crateBasing->Base, carrier);
	NBasingComponent* otherBasing = other->GetComponent<NBasingComponent>();
	// The link is held on both sides, as the Base of the crate and in the Children of the other. A
	// crate left in the old list would be treated as resting on two entities.
	for (uint32_t i = 0; i < otherBasing->Children.Count; ++i)
		EXPECT_NE(otherBasing->Children.Data[i], crate) << "the earlier base let it go";

	// Thrown with strength 1 along (1, 0, 0).
	const float z = Spatial(crate)->Game_Curr.Position.z;
	// Strength 1 gives 3 along the thrower's x axis and 1.5 along z. The throw also lifts the
	// crate by 0.1, lets go of the base, turns physics on again and allows one bounce.
	crate->GetComponent<NPickupComponent>()->ThrownBy(carrier, 1.0f);
	EXPECT_EQ(Spatial(crate)->Game_Curr.Velocity, NVec3(3.0f, 0.0f, 1.5f));
	EXPECT_FLOAT_EQ(Spatial(crate)->Game_Curr.Position.z, z + 0.1f);
	EXPECT_EQ(crateBasing->Base, nullptr);
	NPhysicsComponent* physics = crate->GetComponent<NPhysicsComponent>();
	EXPECT_EQ(physics->BouncesRemaining, 1);
	EXPECT_FALSE(physics->bPhysicsDisabled);

	// A pickup of an entity without a base or physics on a carrier without basing does not crash.
	NEntity bare(EEnforcement_None);
	NPickupComponent* barePickup = bare.AddComponent<NPickupComponent>();
	barePickup->PickedUpBy(carrier);
	// The thrower is as bare as the pickup itself, so neither side has a position or basing to
	// work from.
	barePickup->ThrownBy(&bare, 1.0f);
	barePickup->RetrievedFromInventoryBy(carrier);
	// Retrieving put the entity into the game's dynamic list. It lives on the stack, so it must be
	// taken out before the game destroys what is listed there.
	Game.DynamicEntities.eraseElement(&bare);
}

// A thrown crate in the room with the game's up (0, -1, 0): it flies along the thrower's x axis,
// falls onto the floor, bounces off it once and then comes to rest there.
TEST_F(InteractionTest, AThrownCrateArcsBouncesOnceAndComesToRest)
{
	// WorldUp is global and is put back at the end. With this value a smaller y is higher, which
	// turns the signs in the checks below.
	const NVec3 up = NPhysicsGlobals::WorldUp;
	NPhysicsGlobals::WorldUp = NVec3(0.0f, -1.0f, 0.0f);
	Game.BuildRoom();
	NEntity* carrier = Frobber();
	auto* crate = Cast<ActorTestGame::TestActor>(Game.Build({"FrobCrate"}));
	ASSERT_NE(crate, nullptr);
	NPhysicsComponent* physics = crate->GetComponent<NPhysicsComponent>();
	NSpatialComponent* spatial = Spatial(crate);
	crate->OnCommit = [&](ActorTestGame::TestActor&, float dt, unsigned char mask)
	{
		// While the crate is carried its physics is disabled and its base moves it, so the passes
		// are skipped until the throw.
		if ((mask & ETickGroup_GameFixed) == 0 || physics->bPhysicsDisabled)
			return;
		physics->Function1_GravityUpkeep(false);
		// The crate does not walk, so this takes the place of the Function2_ApplyMoveAttempt used
		// for a living actor. The other passes keep their order.
		physics->Function2_NonSentient();
		physics->Function3_PrepareIntegration(NVec3(), false, false);
		physics->Function4_CommitUpkeep(dt);
		physics->Function5_Integrate(dt);
		physics->Function6_ApplyTerminalVelocity();
		physics->Function7_TickGracePeriods(dt);
	};
	crate->GetComponent<NPickupComponent>()->PickedUpBy(carrier);
	Game.Step(2);
	// Lifted to 44 units above the resting height of 84, so that there is room for a fall before
	// the bounce.
	MoveTo(crate, 0.0f, 40.0f);
	crate->GetComponent<NPickupComponent>()->ThrownBy(carrier, 1.0f);
	ASSERT_EQ(physics->BouncesRemaining, 1);
	// The lowest point in the room is the largest y, which is why the loop keeps the maximum.
	float lowest = 0.0f;
	int bouncedAt = -1;
	// Waits for at most ten seconds and stops at the step that uses up the bounce, so the velocity
	// is read before gravity turns it round again.
	for (int step = 0; step < 600 && bouncedAt < 0; ++step)
	{
		Game.Step(1);
		lowest = std::max(lowest, spatial->Game_Curr.Position.y);
		if (physics->BouncesRemaining == 0)
			bouncedAt = step;
	}
	ASSERT_GE(bouncedAt, 0) << "it reached the floor";
	// Negative y is upwards here.
	EXPECT_LT(spatial->Game_Curr.Velocity.y, 0.0f) << "the bounce sent it up again";
	EXPECT_GT(spatial->Game_Curr.Position.x, 0.0f) << "flew along the thrower's x axis";
	EXPECT_LE(lowest, 84.0f + 0.1f) << "the floor held it";
	Game.Step(600);
	EXPECT_EQ(physics->BouncesRemaining, 0);
	EXPECT_NEAR(spatial->Game_Curr.Position.y, 84.0f, 0.1f) << "at rest on the floor";
	// Two positions half a second apart are compared, because a crate may pass through the right
	// height while still moving.
	const NVec3 at = spatial->Game_Curr.Position;
	Game.Step(30);
	EXPECT_NEAR((spatial->Game_Curr.Position - at).length(), 0.0f, 0.01f) << "no longer moving";
	// The function refers to local variables, while the game is a member of the fixture and
	// outlives this body.
	crate->OnCommit = nullptr;
	NPhysicsGlobals::WorldUp = up;
}

TEST_F(InteractionTest, PickupPlaysItsSoundWhenRegisteredAndAThrowWithoutOneIsSilent)
{
	NEntity* carrier = Frobber();
	NEntity* crate = Game.Build({"FrobCrate"});
	testsupport::TempDir dir;
	dir.Write("pickup.wav", audiotest::WaveBytes16(audiotest::Sine(4410, 700.0, 8000.0)));
	audiotest::FreshAudio fresh;
	{
		audiotest::StreamFolder folder(dir.Path());
		// Registered under "Pickup", the name by which the pickup component finds its sound.
		NAudioMgr::GetInstance()->LoadSound("pickup.wav", N("Pickup"), gNullStr, false);
	}
	auto* sound = static_cast<NSound*>(NAudioMgr::GetInstance()->GetSound(N("Pickup")));
	ASSERT_NE(sound, nullptr);
	NPickupComponent* pickup = crate->GetComponent<NPickupComponent>();
	pickup->PickedUpBy(carrier);
	// One instance means that the sound was started once.
	ASSERT_EQ(sound->instances.Count, 1u);
	EXPECT_FLOAT_EQ(sound->instances.Data[0]->volume, 0.8f);
	pickup->ThrownBy(carrier, 1.0f);
	// No sound is registered as "Throw", so the throw has to go on without one. The count on the
	// next line shows that it does not play the pickup sound instead.
	EXPECT_EQ(NAudioMgr::GetInstance()->GetSound(N("Throw")), nullptr) << "nothing registered, nothing played";
	EXPECT_EQ(sound->instances.Count, 1u);
}

TEST_F(InteractionTest, StowedEntitiesLeaveTheWorldAndSurviveClearingTheDynamicEntities)
{
	// The carrier stays out of the dynamic list, because that list is cleared below and the
	// carrier is needed afterwards.
	NEntity* carrier = Frobber(false);
	NEntity* item = Game.Build({"Item"});
	NPickupComponent* pickup = item->GetComponent<NPickupComponent>();
	pickup->SentToInventoryBy(carrier);
	// The stowed item is parked far out along z, out of the way of the room.
	EXPECT_FLOAT_EQ(Spatial(item)->Game_Curr.Position.z, 10000.0f);
	// Being off this list is what lets the item survive ClearDynamicEntities. From here on the
	// inventory side is responsible for it.
	for (uint32_t i = 0; i < Game.DynamicEntities.Count; ++i)
		EXPECT_NE(Game.DynamicEntities.Data[i], item);
	EXPECT_TRUE(Cast<NActorEntity>(item)->GetSuppressTick());
	const NHandle handle = GetHandle(item);
	Game.ClearDynamicEntities(false);
	ASSERT_NE(Resolve<NEntity>(handle.Get()), nullptr) << "the inventory owns it now";

	// Puts the carrier at a known place, so that one unit along its x axis is exactly x = 1.
	MoveTo(carrier, 0.0f);
	pickup->RetrievedFromInventoryBy(carrier);
	EXPECT_EQ(Spatial(item)->Game_Curr.Position, NVec3(1.0f, 84.0f, 0.0f)) << "one unit along the x axis";
	EXPECT_FALSE(Cast<NActorEntity>(item)->GetSuppressTick());
	EXPECT_EQ(item->GetComponent<NBasingComponent>()->Base, carrier);
	// The item is listed again, so the game ticks it and destroys it as before.
	EXPECT_EQ(Game.DynamicEntities.Data[Game.DynamicEntities.Count - 1], item);
}

// ---- Inventory ----

TEST_F(InteractionTest, CycleFollowsTheStowAndChooseRules)
{
	NEntity* carrier = Frobber();
	NInventoryComponent* inventory = carrier->GetComponent<NInventoryComponent>();
	std::vector<NEntity*> items;
	// The items A to E in the notes below are items[0] to items[4].
	for (int i = 0; i < 5; ++i)
		items.push_back(Game.Build({"Item"}));
	auto stowed = [&]()
	{
		std::vector<NEntity*> out;
		for (uint32_t i = 0; i < inventory->Stowed.Count; ++i)
			out.push_back(inventory->GetStowed(i));
		return out;
	};
	// Taken while the items live. Some are destroyed later on, and then the handle tells this
	// without touching the old pointer.
	std::vector<NHandle> handles;
	for (NEntity* item : items)
		handles.push_back(GetHandle(item));
	// Lays out the inventory; every other living item goes back to the dynamic list (once), so the
	// game or the inventory destroys each exactly once at the end.
	auto setStowed = [&](std::initializer_list<int> which, int index)
	{
		// The list is rebuilt in the order of the items, whatever the order in which the numbers
		// are given.
		inventory->Stowed.clear();
		for (size_t i = 0; i < items.size(); ++i)
		{
			// A destroyed item goes into neither list, since its pointer may no longer be used.
			if (Resolve<NEntity>(handles[i].Get()) == nullptr)
				continue;
			// An item can be in the list because it was built or because a cycle brought it out.
			// It is erased until no entry is left, and pushed at most once after that.
			while (Game.DynamicEntities.Count > 0 &&
			       [&]()
			       {
				       for (uint32_t k = 0; k < Game.DynamicEntities.Count; ++k)
					       if (Game.DynamicEntities.Data[k] == items[i])
						       return true;
				       return false;
			       }())
				Game.DynamicEntities.eraseElement(items[i]);
			if (std::find(which.begin(), which.end(), static_cast<int>(i)) == which.end())
				Game.DynamicEntities.push(items[i]);
			else
				inventory->Stowed.push(handles[i]);
		}
		// The index is the slot the carried item came from, with -1 for empty hands.
		inventory->CarriedIndex = index;
	};
	NUtilVector<NEntity*> none;
	NUtilVector<NEntity*> hands;

	// Empty does nothing.
	inventory->CycleNext(none);
	EXPECT_EQ(inventory->CarriedIndex, -1);
	EXPECT_TRUE(stowed().empty());

	// [A, B], empty hands: A comes out at index 0.
	setStowed({0, 1}, -1);
	// From -1 the next slot is 0. The item taken out leaves the list, so B moves up to the front.
	inventory->CycleNext(none);
	EXPECT_EQ(inventory->CarriedIndex, 0);
	EXPECT_EQ(stowed(), (std::vector<NEntity*>{items[1]}));
	EXPECT_EQ(items[0]->GetComponent<NBasingComponent>()->Base, carrier);

	// [A, B], index 2, C carried: C is stowed at 2 and the hands stay empty.
	setStowed({0, 1}, 2);
	hands.clear();
	hands.push(items[2]);
	inventory->CycleNext(hands);
	// Three in all: stepping past the end gives empty hands instead of going round to the first.
	// With five, as below, it wraps.
	EXPECT_EQ(inventory->CarriedIndex, -1);
	EXPECT_EQ(stowed(), (std::vector<NEntity*>{items[0], items[1], items[2]}));

	// Five in all: stepping past either end wraps.
	// E was taken from the end (index 4 = n, a valid state: it goes back at the end).
	setStowed({0, 1, 2, 3}, 4);
	hands.clear();
	hands.push(items[4]);
	// E goes back to slot 4, which makes five. The next slot would be 5, so it wraps to 0 and A
	// comes out.
	inventory->CycleNext(hands);
	EXPECT_EQ(inventory->CarriedIndex, 0) << "past the end to the first";
	EXPECT_EQ(stowed(), (std::vector<NEntity*>{items[1], items[2], items[3], items[4]}));
	EXPECT_EQ(items[0]->GetComponent<NBasingComponent>()->Base, carrier);
	hands.clear();
	hands.push(items[0]);
	// A returns to slot 0 and the step back to -1 wraps to 4, so E comes out again.
	inventory->CyclePrev(hands);
	EXPECT_EQ(inventory->CarriedIndex, 4) << "before the first to the last";
	EXPECT_EQ(stowed(), (std::vector<NEntity*>{items[0], items[1], items[2], items[3]}));
	// From the middle the carried one goes back to its slot and the next one comes out.
	hands.clear();
	hands.push(items[4]);
	// E goes into slot 2, giving A, B, E, C, D. Slot 3 then holds C, which comes out and leaves A,
	// B, E, D.
	inventory->CarriedIndex = 2;
	inventory->CycleNext(hands);
	EXPECT_EQ(inventory->CarriedIndex, 3);
	EXPECT_EQ(stowed(), (std::vector<NEntity*>{items[0], items[1], items[4], items[3]}));
	setStowed({0, 1, 2, 3}, 4);

	// After a throw the next cycle starts at the first (next) or the last (previous).
	inventory->ThrewCarried();
	inventory->CycleNext(none);
	EXPECT_EQ(inventory->CarriedIndex, 0);
	inventory->ThrewCarried();
	inventory->CyclePrev(none);
	// The cycle before took A out, so three are left and the last of them is at index 2.
	EXPECT_EQ(inventory->CarriedIndex, 2);

	// A carried entity thrown without ThrewCarried, nothing stowed: the index is reset, nothing erased.
	setStowed({}, 3);
	// The index 3 points past an empty list, so it must not be used to erase or fetch anything.
	inventory->CycleNext(none);
	EXPECT_EQ(inventory->CarriedIndex, -1);

	// A carried entity without a pickup component: nothing happens.
	NEntity* plain = Game.Build({"Plain"});
	setStowed({0}, -1);
	hands.clear();
	hands.push(plain);
	inventory->CycleNext(hands);
	EXPECT_EQ(stowed(), (std::vector<NEntity*>{items[0]}));

	// A stowed entity destroyed elsewhere is skipped, and not destroyed twice by the inventory.
	setStowed({0, 1}, -1);
	// The handle of A stays in the list but no longer leads to an entity. The cycle drops it, so B
	// comes out and the index is 0, not 1.
	Destroy(items[0]);
	inventory->CycleNext(none);
	EXPECT_EQ(inventory->CarriedIndex, 0);
	EXPECT_EQ(items[1]->GetComponent<NBasingComponent>()->Base, carrier);
	setStowed({2}, -1);
	// Leaves a dead handle in the inventory on purpose, so that its own destruction at the end of
	// the test meets one.
	Destroy(items[2]);
}

TEST_F(InteractionTest, InventoryTextFormListsWrapLimitRows)
{
	NEntity entity(EEnforcement_None);
	NInventoryComponent* inventory = entity.AddComponent<NInventoryComponent>();
	// Four rows are written even when nothing is stowed.
	EXPECT_EQ(std::string(inventory->HACK_GetInvString().getString()), "\n0 [Empty]\n1 [Empty]\n2 [Empty]\n3 [Empty]");
	NEntity* item = Game.Build({"Item"});
	inventory->Stowed.push(GetHandle(item));
	const std::string text = inventory->HACK_GetInvString().getString();
	EXPECT_EQ(text.substr(0, 6), "\n0 [0x");
	// The address differs from run to run, so only the length is compared, with eight hex digits
	// standing in for it.
	EXPECT_EQ(text.size(), std::string("\n0 [0x12345678]\n1 [Empty]\n2 [Empty]\n3 [Empty]").size());
	// The item is still in the game's dynamic list. Left in the inventory too, it would have two
	// owners when both are destroyed.
	inventory->Stowed.clear();
}

// ---- Achievements ----

namespace
{
// Kept outside the host, so the names can be read and cleared apart from its lifetime.
std::vector<std::string> gPushed;
// Records each achievement pushed, while it lives.
class RecordingAchievementsHost final : public NAchievementsHost
{
public:
	// Installing and removing go with the lifetime of the object. The destructor installs null
	// whatever is there, so two of these must not overlap.
	RecordingAchievementsHost() { Install(this); }
	~RecordingAchievementsHost() override { Install(nullptr); }
	void OnAchievementPushed(const NHashedString& name) override { gPushed.push_back(name.getString()); }
};

// The framework asks the game which entity holds the achievements. This one lets the test name it
// and take it away again.
class OwnerGame : public ActorTestGame
{
public:
	NHandle GetAchievementsOwnerHandle() override { return Owner; }
	NHandle Owner;
};
} // namespace

TEST(AchievementsComponent, DefinitionUnlockSaveResetAndTheFrameworkEntryPoints)
{
	OwnerGame game;
	gPushed.clear();
	// Has to exist before the entity is built, because PostLoad already pushes during the build.
	RecordingAchievementsHost pushes;
	game.AddDefinition("AchOwner.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"AC40\"/><Achievements>"
	                                   "<Ach Name=\"NoFlag\"/><Ach Unlocked=\"true\"/>"
	                                   "<Ach Name=\"Seen\" Unlocked=\"yes\"/><Ach Name=\"Doubt\" Unlocked=\"maybe\"/>"
	                                   "<Ach Name=\"Twice\" Unlocked=\"true\"/><Ach Name=\"TWICE\" Unlocked=\"no\"/>"
	                                   "</Achievements>");
	NEntity* owner = game.Build({"AchOwner"});
	NAchievementsComponent* ach = owner->GetComponent<NAchievementsComponent>();
	// Seen, Doubt and Twice. The entry without a flag and the one without a name are skipped, and
	// "TWICE" falls on the same entry as "Twice" because names ignore case.
	EXPECT_EQ(ach->AchievementFlags.Count, 3u);
	EXPECT_FALSE(ach->AchievementFlags.exists(N("NoFlag")));
	EXPECT_TRUE(ach->IsUnlocked(N("Seen")));
	// A text that is not a clear yes, such as "maybe", still makes an entry, but a locked one.
	EXPECT_FALSE(ach->IsUnlocked(N("Doubt")));
	EXPECT_FALSE(ach->IsUnlocked(N("twice"))) << "one entry, the later flag wins";
	EXPECT_EQ(gPushed, (std::vector<std::string>{"Seen"})) << "PostLoad pushed what is unlocked";

	// Each unlock pushes every unlocked name in ascending id order.
	gPushed.clear();
	ach->UnlockAchievement(N("Doubt"));
	std::vector<std::string> expected{"Seen", "Doubt"};
	// The order goes by the id of the name, which cannot be seen from the text, so the expected
	// list is sorted in the same way.
	if (N("Doubt").getID() < N("Seen").getID())
		std::swap(expected[0], expected[1]);
	EXPECT_EQ(gPushed, expected);

	NEntityFactory::SaveEntity(owner);
	NDefFileNode saved = ActorTestGame::SavedBlock(0xAC40, "Achievements");
	std::vector<std::string> rows;
	for (NDefFileNodeIterator it = saved.IterBegin(N("Ach")); it; it.Advance())
		rows.push_back(std::string(it.Get().GetKeyValue(N("Name")).getString()) + "=" +
		               it.Get().GetKeyValue(N("Unlocked")).getString());
	// Locked achievements are saved as well, so there are as many rows as entries.
	EXPECT_EQ(rows.size(), 3u);
	// Looks for each row wherever it stands, so the check does not depend on the order of saving.
	for (const char* row : {"Seen=true", "Doubt=true", "Twice=false"})
		EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row;

	// Rebuilt: the declared flags first, then the saved ones over them; achievements only in the save come back.
	ach->UnlockAchievement(N("SavedOnly"));
	NEntityFactory::SaveEntity(owner);
	game.DynamicEntities.eraseElement(owner);
	NEntityFactory::DestroyEntity(owner);
	owner = game.Build({"AchOwner"});
	ach = owner->GetComponent<NAchievementsComponent>();
	// The definition leaves Doubt locked, so the true comes from the save. SavedOnly is not in the
	// definition at all.
	EXPECT_TRUE(ach->IsUnlocked(N("Doubt"))) << "the save overrides the definition";
	EXPECT_TRUE(ach->IsUnlocked(N("SavedOnly")));
	EXPECT_FALSE(ach->IsUnlocked(N("Twice")));

	// The framework's entry points reach the owner's component.
	game.Owner = GetHandle(owner);
	NUtilVector<NString> tokens;
	// The first word is the verb itself, and the name of the achievement follows it.
	tokens.push(NString("unlockach"));
	tokens.push(NString("Verb"));
	NLogicApplicator::RunAction(N("unlockach"), tokens, NHandle(), NHandle());
	EXPECT_TRUE(ach->IsUnlocked(N("Verb")));
	// The console passes its words as char*, so these are arrays that may be written to, since a
	// string literal is const.
	char word0[] = "unlockachievement";
	char word1[] = "Console";
	NUtilVector<char*> words;
	words.push(word0);
	words.push(word1);
	NBaseGame::CC_UnlockAchievement(words, nullptr);
	EXPECT_TRUE(ach->IsUnlocked(N("Console")));
	// The reset empties the whole table, the locked entries too, so the words passed here do not
	// choose anything.
	NBaseGame::CC_ResetAchievements(words, nullptr);
	EXPECT_EQ(ach->AchievementFlags.Count, 0u);
	NEntityFactory::SaveEntity(owner);
	EXPECT_FALSE(ActorTestGame::SavedBlock(0xAC40, "Achievements").IterBegin(N("Ach")))
	    << "a reset then a save leaves no Ach";
	// The game should not go on naming an entity that is about to be destroyed with it.
	game.Owner = NHandle();
}
