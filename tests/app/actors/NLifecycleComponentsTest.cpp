// Checkpoints, respawns, collecting, lights and the early build marker on the actor test game.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ActorTestGame.h"
#include "components/NCheckpointComponent.h"
#include "components/NCollectComponent.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NFacingComponent.h"
#include "components/NGUIDComponent.h"
#include "components/NLightComponent.h"
#include "components/NLightMgr.h"
#include "components/NRespawnComponent.h"
#include "core/NEntity.h"
#include "core/NTickable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NLogicCore.h"

using actortest::ActorTestGame;

namespace
{
// Counts its constructions; the block "Counted" makes one.
class CountedComponent : public NSerialComponent
{
	NRTTI_DECLARE(CountedComponent, NSerialComponent)

public:
	// The count is how the tests tell that a respawn made a new component and did not reset the
	// old one.
	explicit CountedComponent(EEnforcement) : NSerialComponent(EEnforcement_None) { ++Constructions; }
	NHashedString GetSerialDataTag() override { return NHashedString("Counted", false); }
	void CollateSerialData(NDefFileNode&, NUtilVector<NString>&) override {}
	// Shared by the whole process, so SetUp sets it back to zero before each test of the fixture.
	static int Constructions;
};
int CountedComponent::Constructions = 0;

// A ticking component whose fixed-step tick respawns its own entity, as game code may, and then
// goes on using itself; the block "Respawner" makes one.
class RespawnerComponent : public NSerialComponent, public NTickableGameFixed
{
	NRTTI_DECLARE(RespawnerComponent, NSerialComponent)

public:
	explicit RespawnerComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}
	NHashedString GetSerialDataTag() override { return NHashedString("Respawner", false); }
	void CollateSerialData(NDefFileNode&, NUtilVector<NString>&) override {}
	// The order matters: the respawn comes in the middle, and the lines after it write to a member
	// and read it back, which needs this object to be still allocated although the entity has
	// already replaced it.
	void Tick_CalcUpdate(float dt, unsigned char mask) override
	{
		// The tick manager gives a tickable made during a tick a first tick of delta 0: not that one.
		if (mask != ETickGroup_GameFixed || dt <= 0.0f)
			return;
		ActorTestGame::Record("respawner ticks");
		// Resolve finds the respawn component on the same entity. By the time the call returns,
		// the entity holds a new RespawnerComponent and this one no longer belongs to it.
		NRespawnComponent::Respawn(Resolve<NRespawnComponent>(this));
		// Still in use after the respawn: its storage must outlive the call.
		++Ticks;
		ActorTestGame::Record("respawner tick " + std::to_string(Ticks) + " ends");
	}
	void Tick_CommitUpdate(float, unsigned char) override {}
	// A successor starts again from 0, so a healthy log says "tick 1" in each step. A "tick 2"
	// would mean that a replaced component had been ticked again.
	int Ticks = 0;
};

// Called with the tag of a definition block, both when an entity is built and when it is
// respawned. Null says that the tag is not one of the two made here.
NDefinedComponent* TestCreation(NEntity* entity, NHashedString tag)
{
	if (tag == NHashedString("Counted", false))
		return NComponentTableRow::Handle<CountedComponent>(entity);
	if (tag == NHashedString("Respawner", false))
		return NComponentTableRow::Handle<RespawnerComponent>(entity);
	return nullptr;
}

// Used to compare the components before and after a respawn by address. Pointers in a set taken
// before the respawn are stale afterwards and must not be followed.
std::set<NComponent*> ComponentsOf(NEntity* entity)
{
	NUtilVector<NComponent*> list;
	entity->FillOutComponentList(list);
	return std::set<NComponent*>(list.Data, list.Data + list.Count);
}

// Keeps order and repeats, since the tests check both. An entity without a checkpoint gives an
// empty list.
std::vector<std::string> HintsOf(NEntity* entity)
{
	std::vector<std::string> hints;
	const NCheckpointComponent* checkpoint = entity->GetComponent<NCheckpointComponent>();
	for (uint32_t i = 0; checkpoint != nullptr && i < checkpoint->Hints.Count; ++i)
		hints.push_back(checkpoint->Hints.Data[i].getString());
	return hints;
}

class Lifecycle : public testing::Test
{
protected:
	void SetUp() override
	{
		// The game is a member and so exists before SetUp runs. The callback must be in place
		// before a test builds an entity with a Counted or Respawner block.
		NDefinitionApplicator::AddCreationCallback(&TestCreation);
		CountedComponent::Constructions = 0;
	}
	ActorTestGame Game;
};
} // namespace

TEST_F(Lifecycle, ACheckpointHandsEachHintToTheGameInOrder)
{
	// The hint in the block's own key comes before those of its children, and the child without a
	// name adds none: three hints in all, "key", "a" and "b".
	Game.AddDefinition("Shrine.ndd", "<Class Name=\"NEntity\"/><Checkpoint Hint=\"key\">"
	                                 "<Hint Name=\"a\"/><Hint/><Hint Name=\"b\"/></Checkpoint>");
	Game.AddDefinition("Mute.ndd", "<Class Name=\"NEntity\"/><Check/>");
	NEntity* shrine = Game.Build({"Shrine"});
	NEntity* mute = Game.Build({"Mute"});
	NEntity* walker = Game.Build({"Walker"});
	ASSERT_NE(shrine, nullptr);
	ASSERT_NE(mute, nullptr);

	// The first handle is the one running the verb and the second is "other", so the walker is the
	// visitor and the checkpoint is looked up on the entity passed last.
	NLogicCore::Action("checkpoint other", walker->GetHandle(), mute->GetHandle());
	EXPECT_TRUE(ActorTestGame::Log().empty()) << "a checkpoint without hints calls nothing";
	NLogicCore::Action("checkpoint other", walker->GetHandle(), shrine->GetHandle());
	EXPECT_EQ(ActorTestGame::Log(), (std::vector<std::string>{"checkpoint key", "checkpoint a", "checkpoint b"}));
	ASSERT_EQ(Game.Checkpoints.size(), 3u);
	EXPECT_EQ(Game.Checkpoints[0].Checkpoint.Get(), shrine->GetComponent<NCheckpointComponent>())
	    << "the component's own handle";
	EXPECT_EQ(Game.Checkpoints[0].Other.Get(), walker) << "the entity running the verb";

	// A second block appends; the checkpoint saves nothing.
	NDefFileNode more;
	more.SetKeyValue(NHashedString("Hint", false), "key");
	// Unlike tags, hints are not made distinct: "key" is listed a second time, after the three
	// from the definition.
	shrine->GetComponent<NCheckpointComponent>()->ApplyDefinitionData(more, NUtilVector<NString>(), false);
	EXPECT_EQ(HintsOf(shrine), (std::vector<std::string>{"key", "a", "b", "key"}));
}

TEST_F(Lifecycle, ARespawnRebuildsEveryComponentFromBothFilesAndTheSavedPackage)
{
	Game.AddDefinition("Body.ndd", "<Class Name=\"TestActor\"/><GUID GUID=\"7A7\"/><Respawn/><Counted/>"
	                               "<Facing Facing=\"up\"/><Checkpoint Hint=\"a\"/>");
	// This file has no class of its own. It only adds blocks to the entity that Body begins, and
	// its hint lands behind Body's in the same checkpoint component.
	Game.AddDefinition("Extra.ndd", "<Checkpoint Hint=\"b\"/><Delete/>");
	NEntity* entity = Game.Build({"Body", "Extra"});
	ASSERT_NE(entity, nullptr);
	// Kept as a plain number, to be compared with the handle after the respawn.
	const uint32_t key = entity->GetHandle().Key;
	ASSERT_EQ(CountedComponent::Constructions, 1);
	const std::set<NComponent*> before = ComponentsOf(entity);

	// The saved package holds the facing "left"; the respawn reads it over the definitions.
	entity->GetComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Left;
	NEntityFactory::SaveEntity(entity);
	// Three facings are now in play: "up" in the definition, left in the package and down on the
	// live component. Only a respawn that drops the live state and reads the package after the
	// definitions ends with left.
	entity->GetComponent<NFacingComponent>()->Facing = NFacingComponent::Facing_Down;
	NLogicCore::Action("respawn self", entity->GetHandle(), NHandle());

	EXPECT_EQ(entity->GetHandle().Key, key) << "the entity keeps its handle";
	EXPECT_EQ(CountedComponent::Constructions, 2) << "made once more";
	const std::set<NComponent*> after = ComponentsOf(entity);
	EXPECT_EQ(after.size(), before.size());
	// The old pointers serve as addresses only. A new component can be sure of a different address
	// only while the old storage is still held, so this also depends on the old components
	// outliving the rebuild.
	for (NComponent* component : after)
		EXPECT_EQ(before.count(component), 0u) << component->GetClassName().getString() << " is new";
	// Hints append, so blocks applied again to the old component would give "a", "b", "a", "b".
	EXPECT_EQ(HintsOf(entity), (std::vector<std::string>{"a", "b"})) << "both files, in order";
	NRespawnComponent* respawn = entity->GetComponent<NRespawnComponent>();
	ASSERT_NE(respawn, nullptr);
	// The list of files has to be carried over to the new respawn component, because the next
	// respawn, further down, rebuilds from it.
	ASSERT_EQ(respawn->DefinitionFiles.Count, 2u);
	EXPECT_EQ(respawn->DefinitionFiles.Data[0], NHashedString("Body.ndd", false));
	EXPECT_EQ(respawn->DefinitionFiles.Data[1], NHashedString("Extra.ndd", false));
	EXPECT_EQ(entity->GetComponent<NFacingComponent>()->Facing, NFacingComponent::Facing_Left);
	EXPECT_EQ(NGUIDComponent::GetGUID(entity->GetComponent<NGUIDComponent>()), 0x7A7u);

	// Deleted earlier in the step and respawned before the sweep: alive again.
	entity->GetComponent<NDeleteComponent>()->TryDelete(false);
	// The deletion is recorded on the delete component, which this replaces with a fresh one. The
	// sweep in the step below then finds nothing to remove.
	NRespawnComponent::Respawn(entity->GetComponent<NRespawnComponent>());
	Game.Step();
	EXPECT_TRUE(NEntityFactory::AllEntities.exists(entity));
	NRespawnComponent::Respawn(nullptr);
}

// The new GUID component reads "assign" again while the first GUID is still taken, so the store
// moves on from 0xC0000000 to 0xC0000001. A fixed GUID, as in the test above, stays the same over
// a respawn.
TEST_F(Lifecycle, ARespawnedAssignEntityTakesANewGUID)
{
	Game.AddDefinition("Drifter.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"assign\"/><Respawn/>");
	NEntity* entity = Game.Build({"Drifter"});
	EXPECT_EQ(NGUIDComponent::GetGUID(entity->GetComponent<NGUIDComponent>()), 0xC0000000u);
	NRespawnComponent::Respawn(entity->GetComponent<NRespawnComponent>());
	EXPECT_EQ(NGUIDComponent::GetGUID(entity->GetComponent<NGUIDComponent>()), 0xC0000001u);
}

// The components a respawn removes may be the ones running it: their event walk or their tick
// goes on after the call. The sanitizer build checks that none of them is touched after its end.
TEST_F(Lifecycle, ARespawnFromTheComponentsOwnEventOrTickIsSafe)
{
	// The middle action removes the component that owns the event, with one action still to come.
	// "rec ashes" is there to show whether the walk carries on.
	Game.AddDefinition("Phoenix.ndd", "<Class Name=\"NEntity\"/><Respawn/><Counted/><Delete>"
	                                  "<Event Name=\"OnDeleted\"><Action Text=\"rec burning\"/>"
	                                  "<Action Text=\"respawn self\"/><Action Text=\"rec ashes\"/></Event></Delete>");
	NEntity* phoenix = Game.Build({"Phoenix"});
	// The event runs inside this call: the log is checked before any step is taken.
	phoenix->GetComponent<NDeleteComponent>()->TryDelete(true);
	EXPECT_EQ(ActorTestGame::Log(), std::vector<std::string>{"burning"})
	    << "the walk of a removed component's event stops";
	EXPECT_FALSE(phoenix->GetComponent<NDeleteComponent>()->Deleted) << "the new delete component is alive";
	// One construction for the build and one for the respawn, so the event caused exactly one
	// rebuild.
	EXPECT_EQ(CountedComponent::Constructions, 2);
	// The sweep of this step must pass over the phoenix, since the mark was on the component that
	// has gone.
	Game.Step();
	EXPECT_TRUE(NEntityFactory::AllEntities.exists(phoenix));

	ActorTestGame::Log().clear();
	// The respawner returns early on a delta of zero or less, so it needs a clock with a positive
	// step to log anything.
	Game.SetClocks(0.0f, 0.25f);
	Game.AddDefinition("Looper.ndd", "<Class Name=\"NEntity\"/><Respawn/><Respawner/>");
	NEntity* looper = Game.Build({"Looper"});
	ASSERT_NE(looper, nullptr);
	// Respawned outside any step: the parked respawner waits for the step's end without ticking.
	NRespawnComponent::Respawn(looper->GetComponent<NRespawnComponent>());
	// The numbering goes on from the step taken for the phoenix, so these are steps 2 and 3.
	Game.Step(2);
	// One tick per step: the component made during a step first gets a tick of delta 0, which it
	// ignores, and does its own respawn in the step after.
	EXPECT_EQ(ActorTestGame::Log(), (std::vector<std::string>{"step 2", "respawner ticks", "respawner tick 1 ends",
	                                                          "step 3", "respawner ticks", "respawner tick 1 ends"}))
	    << "the parked component ticks no more; its successor ticks from the next step";
}

TEST_F(Lifecycle, CollectRolesDecideWhetherTryCollectRunsOnCollected)
{
	Game.AddDefinition("Coin.ndd", "<Class Name=\"NEntity\"/><Collect Role=\"collectable\">"
	                               "<Event Name=\"OnCollected\"><Action Text=\"rec collected\"/></Event></Collect>");
	Game.AddDefinition("Hand.ndd", "<Class Name=\"NEntity\"/><Collect Role=\"CoLlEcToR\"/>");
	// The three blocks go to one component in turn. The first sets the collector role, the second
	// adds the collectable one, and the unknown word of the third changes neither.
	Game.AddDefinition("Both.ndd",
	                   "<Class Name=\"NEntity\"/><Collect Role=\"collector\"/><Collect Role=\"Collectable\"/>"
	                   "<Collect Role=\"neither\"/>");
	Game.AddDefinition("Odd.ndd", "<Class Name=\"NEntity\"/><Collect Role=\"\"/>");
	NEntity* coin = Game.Build({"Coin"});
	NEntity* hand = Game.Build({"Hand"});
	NEntity* both = Game.Build({"Both"});
	NEntity* odd = Game.Build({"Odd"});
	NEntity* walker = Game.Build({"Walker"});
	// Reads the component without a null check, so it must not be given the walker, which has
	// none.
	const auto roles = [](NEntity* entity)
	{
		const NCollectComponent* collect = entity->GetComponent<NCollectComponent>();
		return std::make_pair(collect->IsCollectable, collect->IsCollector);
	};
	EXPECT_EQ(roles(hand), std::make_pair(false, true)) << "a collector only";
	EXPECT_EQ(roles(both), std::make_pair(true, true)) << "roles add up and are never cleared";
	EXPECT_EQ(roles(odd), std::make_pair(false, false));

	struct Case
	{
		const char* Name;
		NEntity* Self;
		NEntity* Other;
		bool Runs;
	};
	// Self has to be collectable and the other has to be a collector. Each of the last three rows
	// breaks just one side: the other is no collector, the other has no component, or self is not
	// collectable.
	const Case cases[] = {
	    {"a coin and a collector", coin, hand, true},
	    {"a coin and another coin", coin, coin, false},
	    {"a coin and an entity without the component", coin, walker, false},
	    {"a collector that is not collectable", hand, hand, false},
	};
	for (const Case& c : cases)
	{
		// The log is shared by the whole test, so without this a row would also count the entries
		// of the rows before it.
		ActorTestGame::Log().clear();
		NLogicCore::Action("trycollect", c.Self->GetHandle(), c.Other->GetHandle());
		EXPECT_EQ(ActorTestGame::Log().size(), c.Runs ? 1u : 0u) << c.Name;
	}
	// The pair below is that of the first row, which did run the event, so the flag alone makes
	// the difference.
	coin->GetComponent<NCollectComponent>()->SetIsCollectable(false);
	ActorTestGame::Log().clear();
	NLogicCore::Action("trycollect", coin->GetHandle(), hand->GetHandle());
	EXPECT_TRUE(ActorTestGame::Log().empty()) << "no longer collectable";
}

TEST_F(Lifecycle, LightsListThemselvesWithTheLightManager)
{
	Game.AddDefinition("Lamp.ndd", "<Class Name=\"NEntity\"/><Light Radius=\"90\"/>");
	// Without a manager, or with another kind of entity under its name, lights do nothing; the look-up
	// leaves the map of named entities as it was.
	NEntity* early = Game.Build({"Lamp"});
	ASSERT_NE(early, nullptr);
	EXPECT_EQ(Game.PersistentEntities.Count, 0u) << "the look-up inserts nothing";
	NEntity* impostor = new NEntity(EEnforcement_None);
	// A plain entity under the manager's name: the look-up has to check the type of what it finds,
	// not just that the name is there.
	Game.PersistentEntities[NHashedString("Light Manager", false)] = impostor;
	NEntity* ignored = Game.Build({"Lamp"});
	EXPECT_EQ(NLightComponent::FindLightMgr(), nullptr);

	auto* manager = new NLightMgr(EEnforcement_None);
	Game.PersistentEntities[NHashedString("Light Manager", false)] = manager;
	// Deleted only after the map entry points to the real manager, so the name never leads to a
	// deleted entity.
	delete impostor;
	NEntity* first = Game.Build({"Lamp"});
	NEntity* second = Game.Build({"Lamp"});
	// Two and not four: lights look for the manager when they are built, and the ones made before
	// it are not picked up later.
	ASSERT_EQ(manager->Lights.Count, 2u);
	EXPECT_EQ(manager->Lights.Data[0], first->GetComponent<NLightComponent>());
	EXPECT_EQ(manager->Lights.Data[1], second->GetComponent<NLightComponent>());
	EXPECT_EQ(first->GetComponent<NLightComponent>()->Radius, 24.0f) << "the block's keys are not read";

	// Taken out of the game's list first, because DestroyEntity is called directly here and the
	// list would otherwise keep a pointer to a dead entity.
	Game.DynamicEntities.eraseElement(first);
	NEntityFactory::DestroyEntity(first);
	// The light leaves the manager's list as its entity is destroyed, and the second light moves
	// up to index 0.
	ASSERT_EQ(manager->Lights.Count, 1u);
	EXPECT_EQ(manager->Lights.Data[0], second->GetComponent<NLightComponent>());

	// Lights that go after the manager find none and leave quietly.
	Game.PersistentEntities.remove(NHashedString("Light Manager", false));
	// The name was removed first, so a light destroyed after this finds no manager instead of a
	// dangling pointer.
	delete manager;
	Game.DynamicEntities.eraseElement(ignored);
	NEntityFactory::DestroyEntity(ignored);
	EXPECT_NE(early->GetComponent<NLightComponent>(), nullptr);
}

TEST_F(Lifecycle, TheEarlyBuildMarkerSavesNoKillForTheHighGUIDs)
{
	Game.AddDefinition("Early.ndd", "<Class Name=\"NEntity\"/><EarlyBuild Ignored=\"1\"/>");
	NUtilVector<NHashedString> files;
	files.push(NHashedString("Early.ndd", false));
	// Answered from the names of the definition files alone, before any entity has been built from
	// them.
	EXPECT_TRUE(NEntityFactory::HasTag(files, NHashedString("EarlyBuild", false))) << "what the game's early pass asks";
	struct Case
	{
		uint32_t GUID;
		bool NoKill;
	};
	// The limit is 0x40000000 itself: one below it saves no flag. 0x80000001 has the top bit set
	// and would be negative as a signed number, so the comparison has to be unsigned.
	for (const Case& c : {Case{0x3FFFFFFFu, false}, Case{0x40000000u, true}, Case{0x80000001u, true}})
	{
		// The definition gives no GUID, so the one passed here decides both the flag and the
		// package the block is read from.
		NEntity* entity = Game.Build({"Early"}, c.GUID);
		ASSERT_NE(entity, nullptr);
		NEntityFactory::SaveEntity(entity);
		const NDefFileNode block = ActorTestGame::SavedBlock(c.GUID, "EarlyBuild");
		EXPECT_EQ(std::string(block.GetKeyValue(NHashedString("NoKill", false)).getString()), c.NoKill ? "true" : "")
		    << std::hex << c.GUID;
		// A block that was not kept is answered with the shared dummy node, whose missing key
		// reads as the empty text expected above.
		EXPECT_EQ(block.IsDummy, !c.NoKill) << std::hex << c.GUID << ": an empty block is not kept";
	}
}
