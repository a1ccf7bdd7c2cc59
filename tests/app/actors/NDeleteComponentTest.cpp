// Deleting entities: at once out of the world, destroyed by the fixed step's sweep after their
// followers are told, and for good across a save file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ActorTestGame.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NNameComponent.h"
#include "core/NEntity.h"
#include "entity/NLogicCore.h"
#include "entity/NSerialResource.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "presentation/NRenderableComponent.h"
#include "render/NRenderable.h"
#include "support/TestSupport.h"

using actortest::ActorTestGame;

namespace
{
// Passes a null entity through as null, so HearLeader can use the result to check that the leader
// still has its component. The tests dereference it directly, relying on the entity having been
// built with a delete component.
NDeleteComponent* Del(NEntity* entity)
{
	return entity != nullptr ? entity->GetComponent<NDeleteComponent>() : nullptr;
}

// Falls back to "?" for a null entity or one without a name component, so a log line can still be
// put together and compared.
std::string NameOf(NEntity* entity)
{
	const NNameComponent* name = entity != nullptr ? entity->GetComponent<NNameComponent>() : nullptr;
	return name != nullptr ? name->MyName.getString() : "?";
}

// Hands over only the pointer and never reads through it here, so the tests can ask about an
// entity after the sweep has destroyed it.
bool Registered(NEntity* entity)
{
	return NEntityFactory::AllEntities.exists(entity);
}

// A follower's function: logs "<follower> hears <leader>", and whether the leader is still whole.
void HearLeader(NEntity* follower, NEntity* leader)
{
	// The suffix appears when the leader has left the registry or lost its delete component. A
	// sweep that told the followers too late would therefore change the logged line and fail the
	// exact log comparisons below.
	ActorTestGame::Record(NameOf(follower) + " hears " + NameOf(leader) +
	                      (Registered(leader) && Del(leader) != nullptr ? "" : " (leader gone)"));
}

// Entities that follow and lead, each named, built from one definition with a delete component.
class Followers : public testing::Test
{
protected:
	void SetUp() override
	{
		Game.AddDefinition("Member.ndd", "<Class Name=\"NEntity\"/><Delete/><Name/>");
		Game.AddDefinition("Listener.ndd", "<Class Name=\"NEntity\"/><Delete/><Name/>");
	}
	// All members come from one definition, so the name is set after the build to tell them apart
	// in the log. Pushing HearLeader is what makes an entity a listener; without a function in
	// OnLeaderDeleted, AddFollower refuses it.
	NEntity* Member(const char* name, bool listens)
	{
		NEntity* entity = Game.Build({"Member"});
		entity->GetComponent<NNameComponent>()->MyName = NHashedString(name, false);
		if (listens)
			Del(entity)->OnLeaderDeleted.Functions.push(&HearLeader);
		return entity;
	}
	// Gives one result for each list entry, in list order and with duplicates kept, so a
	// comparison checks the count and the order as well as which entities are named.
	static std::vector<NEntity*> Resolved(const NUtilVector<NHandle>& list)
	{
		std::vector<NEntity*> entities;
		for (uint32_t i = 0; i < list.Count; ++i)
			entities.push_back(Resolve<NEntity>(list.Data[i].Get()));
		return entities;
	}

	// gtest constructs a new fixture object for each TEST_F, so each test gets its own game and
	// its step count starts again at 1.
	ActorTestGame Game;
};
} // namespace

TEST(NDeleteComponent, TryDeleteTakesTheEntityOutOfTheWorldAtOnceAndOnlyOnce)
{
	ActorTestGame game;
	game.BuildRoom();
	NEntity* floor = game.Room[0];
	NEntity* crate = game.Build({"Crate"});
	NEntity* rider = game.Build({"Walker"});
	ASSERT_NE(crate, nullptr);
	ASSERT_NE(rider, nullptr);
	NBasingComponent* crateBasing = crate->GetComponent<NBasingComponent>();
	NBasingComponent* riderBasing = rider->GetComponent<NBasingComponent>();
	// Stacks the rider on the crate and the crate on the floor. With the crate in the middle, its
	// deletion has to break one link as a parent and one as a child.
	crateBasing->TryBaseOn(floor->GetHandle());
	riderBasing->TryBaseOn(crate->GetHandle());
	riderBasing->HardAttach();
	ASSERT_EQ(crateBasing->Base, floor);
	ASSERT_TRUE(riderBasing->bHardAttached);
	NRenderableComponent* renderable = crate->AddComponent<NRenderableComponent>();
	auto* body = new NRenderableInterface(EEnforcement_None);
	renderable->AddRenderable(body, NHashedString("Body", false));
	NCollisionInterface* box = crate->GetComponent<NCollisionComponent>()->GetActivePrimitive();
	ASSERT_NE(box, nullptr);
	// Collision must be on beforehand, or the check that the deletion turns it off would prove
	// nothing.
	ASSERT_TRUE(box->GetCollision());

	NDeleteComponent* del = Del(crate);
	// No step runs between this call and the sweep checked further down, so the changes expected
	// next must come from TryDelete itself.
	del->TryDelete(false);
	EXPECT_TRUE(del->Deleted);
	EXPECT_FALSE(del->Permanent);
	EXPECT_FALSE(body->bVisible) << "hidden";
	EXPECT_FALSE(box->GetCollision()) << "collision off";
	EXPECT_FALSE(crateBasing->bCanBeParent);
	EXPECT_FALSE(crateBasing->bCanBeChild);
	EXPECT_EQ(riderBasing->Base, nullptr) << "the hard-attached rider is released";
	EXPECT_EQ(crateBasing->Base, nullptr) << "and the crate leaves the floor";
	EXPECT_EQ(floor->GetComponent<NBasingComponent>()->Children.Count, 0u);
	EXPECT_EQ(ActorTestGame::Log(), std::vector<std::string>{"crate deleted"}) << "\"OnDeleted\" once";

	// Deleted is already set, so this call has no effect even though it asks for a permanent
	// deletion: Permanent stays false and the log still holds its single line.
	del->TryDelete(true);
	EXPECT_FALSE(del->Permanent) << "a temporary deletion never turns permanent";
	EXPECT_EQ(ActorTestGame::Log().size(), 1u) << "no second \"OnDeleted\"";
	EXPECT_TRUE(Registered(crate)) << "the entity lives on until the step's sweep";

	// The fixed step runs the sweep, which destroys the crate. The four entities left are the
	// rider and the three of the room.
	game.Step();
	EXPECT_FALSE(Registered(crate));
	EXPECT_TRUE(Registered(rider));
	EXPECT_EQ(game.DynamicEntities.Count, 4u) << "the room and the rider stay";
}

// An entity marked Dead in its definition is deleted while it is being built. The case with
// Dead="true" and Deletable="false" shows the order: the deletion goes through because Deletable
// still holds its default of true when Dead is handled.
TEST(NDeleteComponent, DeadDeletesBeforeDeletableIsReadAndIsComparedExactly)
{
	ActorTestGame game;
	struct Case
	{
		// Attribute text pasted into the opening Delete tag of the case's definition.
		const char* Keys;
		// Whether the entity is already deleted when Build returns; the loop expects Permanent to
		// match it.
		bool Deleted;
		// The flag expected after the build. It is true when the key is absent, as the Dead="1"
		// case shows.
		bool Deletable;
	};
	// The two keys are parsed differently. Dead takes the word "true" in either letter case, but
	// not "1", "yes" or a leading space, while Deletable also accepts "1" as true.
	const Case cases[] = {
	    {"Dead=\"true\"", true, true},
	    {"Dead=\"TRUE\"", true, true},
	    {"Dead=\"true\" Deletable=\"false\"", true, false},
	    {"Dead=\"1\"", false, true},
	    {"Dead=\"yes\"", false, true},
	    {"Dead=\" true\"", false, true},
	    {"Deletable=\"no\"", false, false},
	    {"Deletable=\"1\"", false, true},
	};
	int serial = 0;
	for (const Case& c : cases)
	{
		// OnDeleted can run inside Build, so the log is emptied first and its size afterwards
		// counts this case alone.
		ActorTestGame::Log().clear();
		// Numbers the definitions Dead1.ndd to Dead8.ndd, so each case builds its own text and not
		// that of an earlier case.
		const std::string name = "Dead" + std::to_string(++serial) + ".ndd";
		game.AddDefinition(name, std::string("<Class Name=\"NEntity\"/><Delete ") + c.Keys +
		                             "><Event Name=\"OnDeleted\"><Action Text=\"rec gone\"/></Event></Delete>");
		NEntity* entity = game.Build({name.c_str()});
		ASSERT_NE(entity, nullptr) << c.Keys;
		NDeleteComponent* del = Del(entity);
		EXPECT_EQ(del->Deleted, c.Deleted) << c.Keys;
		EXPECT_EQ(del->Permanent, c.Deleted) << c.Keys << ": \"Dead\" deletes for good";
		EXPECT_EQ(del->Deletable, c.Deletable) << c.Keys;
		EXPECT_EQ(ActorTestGame::Log().size(), c.Deleted ? 1u : 0u) << c.Keys << ": \"OnDeleted\" runs with it";
		// Tries an ordinary deletion after the build. Dead="1" leaves the entity alive but
		// deletable, so it is deleted now; Deletable="no" leaves it alive and refuses, so Deleted
		// stays false.
		del->TryDelete(false);
		EXPECT_EQ(del->Deleted, c.Deleted || c.Deletable) << c.Keys << ": later deletions need Deletable";
	}
}

TEST(NDeleteComponent, TheDeleteVerbIsPermanentForAWordStartingWithPerm)
{
	ActorTestGame game;
	struct Case
	{
		const char* Text;
		bool Deleted;
		bool Permanent;
	};
	// The third word is compared by its first four letters in any case: "perm" and "PERMANENTLY"
	// match, while "per" is too short and "soft" differs, so those two delete only temporarily. A
	// bare "delete" names no target and does nothing.
	const Case cases[] = {
	    {"delete self", true, false},     {"delete self perm", true, true},  {"delete self PERMANENTLY", true, true},
	    {"delete self per", true, false}, {"delete self soft", true, false}, {"delete", false, false}};
	for (const Case& c : cases)
	{
		// Each case needs a new walker, because an entity already deleted ignores further
		// deletions and would keep the flags of the case before.
		NEntity* walker = game.Build({"Walker"});
		NLogicCore::Action(c.Text, walker->GetHandle(), NHandle());
		EXPECT_EQ(Del(walker)->Deleted, c.Deleted) << c.Text;
		EXPECT_EQ(Del(walker)->Permanent, c.Permanent) << c.Text;
	}
}

// The refusal has to come before either list is written. Otherwise the leader's Followers and the
// other entity's Followed would disagree about who follows whom.
TEST_F(Followers, OnlyAListeningEntityCanFollow)
{
	NEntity* leader = Member("leader", false);
	NEntity* deaf = Member("deaf", false);
	Del(leader)->AddFollower(deaf);
	Del(leader)->AddFollower(nullptr);
	EXPECT_EQ(Del(leader)->Followers.Count, 0u);
	EXPECT_EQ(Del(deaf)->Followed.Count, 0u);
}

// Followers are told once for each entry and in the order they were added, so an entity that was
// added twice hears twice.
TEST_F(Followers, TheSweepTellsEachFollowerPerEntryBeforeTheLeaderGoes)
{
	NEntity* leader = Member("leader", false);
	NEntity* first = Member("first", true);
	NEntity* second = Member("second", true);
	NEntity* gone = Member("gone", true);
	NDeleteComponent* lead = Del(leader);
	lead->AddFollower(first);
	lead->AddFollower(gone);
	lead->AddFollower(second);
	lead->AddFollower(first);
	EXPECT_EQ(Resolved(Del(first)->Followed), (std::vector<NEntity*>{leader, leader})) << "both sides, twice";

	// "gone" is destroyed without a sweep earlier in the step: its entry is stale and skipped.
	Game.DynamicEntities.eraseElement(gone);
	// It was taken out of DynamicEntities first, so the game's list holds no entry for a destroyed
	// entity. The leader's Followers list is left untouched on purpose.
	NEntityFactory::DestroyEntity(gone);
	lead->TryDelete(false);
	Game.Step();
	// Four entries went in as first, gone, second, first, and three lines come out because the
	// stale one is skipped. None carries the "(leader gone)" suffix, so the leader was still
	// registered with its component when they ran.
	EXPECT_EQ(ActorTestGame::Log(),
	          (std::vector<std::string>{"step 1", "first hears leader", "second hears leader", "first hears leader"}));
	EXPECT_FALSE(Registered(leader));
	EXPECT_TRUE(Registered(first));
}

TEST_F(Followers, ADeletedFollowerLeavesItsLeadersListFirstEntryOnly)
{
	NEntity* leader = Member("leader", true);
	NEntity* follower = Member("follower", true);
	NEntity* other = Member("bystander", true); // a name no other test spells differently
	// After the four calls below, the leader's Followers are follower, bystander, follower, and
	// the follower's Followed names the leader twice. The bystander in turn has the leader as its
	// one follower.
	Del(leader)->AddFollower(follower);
	Del(leader)->AddFollower(other);
	Del(leader)->AddFollower(follower);
	Del(other)->AddFollower(leader);

	// Sweeping the follower walks its two Followed entries, and each removes one matching entry
	// from the leader. Both copies go and only the bystander stays.
	Del(follower)->TryDelete(false);
	Game.Step();
	EXPECT_EQ(Resolved(Del(leader)->Followers), std::vector<NEntity*>{other})
	    << "one entry removed for each time the follower followed";

	// RemoveFollower takes the first matching entry on both sides.
	Del(other)->RemoveFollower(leader);
	EXPECT_EQ(Del(other)->Followers.Count, 0u);
	EXPECT_EQ(Del(leader)->Followed.Count, 0u);

	// The log is emptied but the game's step count goes on, so the next step is logged as 2. The
	// leader's only remaining follower is the bystander, which gives the single line after it.
	ActorTestGame::Log().clear();
	Del(leader)->TryDelete(true);
	Game.Step();
	EXPECT_EQ(ActorTestGame::Log(), (std::vector<std::string>{"step 2", "bystander hears leader"}));
}

TEST_F(Followers, TheListsAreSavedAsGUIDsAndASavedCountIsBoundedByItsKeys)
{
	// The GUID text is read as hexadecimal, so "6001" is looked up as 0x6001 below, and the lists
	// write it back padded to eight digits, as in 00006001.
	Game.AddDefinition("Keeper.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"6001\"/><Delete/><Name/>");
	Game.AddDefinition("Ward.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"6002\"/><Delete/><Name/>");
	NEntity* keeper = Game.Build({"Keeper"});
	NEntity* ward = Game.Build({"Ward"});
	Del(ward)->OnLeaderDeleted.Functions.push(&HearLeader);
	Del(keeper)->AddFollower(ward);
	// Both entities are saved because each holds its own side of the link: the keeper its
	// Followers, the ward its Followed.
	NEntityFactory::SaveEntity(keeper);
	NEntityFactory::SaveEntity(ward);
	const NDefFileNode keeperBlock = ActorTestGame::SavedBlock(0x6001, "Delete");
	EXPECT_EQ(ActorTestGame::EZValue(keeperBlock, "NumFollowers"), "1");
	EXPECT_EQ(ActorTestGame::EZValue(keeperBlock, "Followers[0]"), "00006002");
	EXPECT_EQ(ActorTestGame::EZValue(keeperBlock, "NumFollowed"), "0");
	EXPECT_EQ(ActorTestGame::EZValue(ActorTestGame::SavedBlock(0x6002, "Delete"), "Followed[0]"), "00006001");
	EXPECT_FALSE(keeperBlock.KeyValues.exists(NHashedString("Dead", false))) << "alive: no \"Dead\"";

	// Rebuilt, the lists name the new entities again.
	Game.DestroyAllEntities();
	// The ward is built first, while no entity has the GUID in its saved Followed entry. That
	// entry must still resolve to the keeper once the keeper exists, so the build order of linked
	// entities does not matter.
	NEntity* ward2 = Game.Build({"Ward"});
	NEntity* keeper2 = Game.Build({"Keeper"});
	EXPECT_EQ(Resolved(Del(keeper2)->Followers), std::vector<NEntity*>{ward2});
	EXPECT_EQ(Resolved(Del(ward2)->Followed), std::vector<NEntity*>{keeper2});

	struct Case
	{
		const char* Name;
		const char* Count;
		// How many Followers[i] keys are written, which may be fewer than Count claims.
		int EntriesSaved;
		uint32_t Expected;
	};
	// Each case starts from a list of three followers added during the build.
	const Case cases[] = {
	    {"a count of 0 keeps the list", "0", 0, 3},
	    {"a negative count keeps the list", "-4", 0, 3},
	    {"a count resizes the list exactly", "2", 2, 2},
	    {"a huge count is bounded by the keys present", "2000000000", 1, 2},
	};
	// In the last case the node holds two keys, NumFollowers and Followers[0], so the claimed
	// 2000000000 is cut to 2. The bound counts all keys of the node, so the list can end up longer
	// than its saved entries but never grows to the size a damaged file claims.
	for (const Case& c : cases)
	{
		// A bare entity for each case, filled with three handles to the keeper, so a kept list
		// shows as a count of 3.
		NEntity holder(EEnforcement_None);
		NDeleteComponent* del = holder.AddComponent<NDeleteComponent>();
		for (int i = 0; i < 3; ++i)
			del->Followers.push(keeper2->GetHandle());
		NDefFileNode block;
		NDefFileNode& ez = block.GetChildForOutput(NHashedString("EZNode", false));
		ez.SetKeyValue(NHashedString("NumFollowers", false), c.Count);
		for (int i = 0; i < c.EntriesSaved; ++i)
			ez.SetKeyValue(NHashedString(("Followers[" + std::to_string(i) + "]").c_str(), false), "00006002");
		del->ApplyDefinitionData(block, NUtilVector<NString>(), true);
		EXPECT_EQ(del->Followers.Count, c.Expected) << c.Name;
		// Only cases that wrote an entry can expect the ward in the first slot; a kept list still
		// starts with the keeper.
		if (c.EntriesSaved > 0)
		{
			EXPECT_EQ(del->Followers.Data[0].Get(), ward2) << c.Name;
		}
	}
}

TEST(NDeleteComponent, APermanentDeletionKeepsOnlyTheDeleteBlockOrDropsAnAssignedPackage)
{
	ActorTestGame game;
	game.AddDefinition("Assigned.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"assign\"/><Delete/><Name/>");
	NEntity* crate = game.Build({"Crate"});
	NEntity* assigned = game.Build({"Assigned"});
	// Read now, because the sweep destroys the entity and its GUID component before the store is
	// queried again.
	const uint32_t assignedGUID = NGUIDComponent::GetGUID(assigned->GetComponent<NGUIDComponent>());
	NEntityFactory::SaveEntity(crate);
	NEntityFactory::SaveEntity(assigned);
	// Confirms that the package exists before the deletion, so its absence afterwards is due to
	// the deletion.
	ASSERT_TRUE(NSerialResource::GetInstance()->HasSerialData(assignedGUID, gNullStr));

	// Renamed after the save and never saved again. If the deletion wrote every block, the stored
	// name would become "Renamed"; it is expected to stay "Crate".
	crate->GetComponent<NNameComponent>()->MyName = NHashedString("Renamed", false);
	Del(crate)->TryDelete(true);
	Del(assigned)->TryDelete(true);
	game.Step();
	EXPECT_FALSE(NSerialResource::GetInstance()->HasSerialData(assignedGUID, gNullStr));
	EXPECT_EQ(
	    std::string(ActorTestGame::SavedBlock(0xC8A, "Delete").GetKeyValue(NHashedString("Dead", false)).getString()),
	    "true");
	EXPECT_EQ(ActorTestGame::EZValue(ActorTestGame::SavedBlock(0xC8A, "Name"), "MyName"), "Crate")
	    << "the other blocks keep what they last held";
	EXPECT_EQ(game.Build({"Crate"}), nullptr) << "not built again";
}

// The save file carries a permanent deletion from one process to the next.
TEST(NDeleteComponent, APermanentDeletionSurvivesTheSaveFile)
{
	// Lives in the parent for the whole test, so both children use the same data directory. The
	// save file is the only thing that passes between them, since a child's memory changes are
	// lost when it ends.
	testsupport::TempDataHome home;
	const NPlayerProfile profile(NHashedString("slot1", false));
	const NSavedGame save(NHashedString("Game", false));
	// Runs the body in a forked process and returns 0 when it returned true. The bodies report
	// through their return value because a gtest failure recorded in the child would not reach the
	// parent.
	const auto inChild = [](auto body) -> int
	{
		const pid_t pid = fork();
		if (pid == 0)
			_exit(body() ? 0 : 1);
		int status = -1;
		waitpid(pid, &status, 0);
		// A child ended by a signal did not exit normally and yields -1, so a crash fails the
		// comparison with 0.
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	};

	// First process: the crate is deleted for good and the store written to the save file.
	EXPECT_EQ(inChild(
	              [&]
	              {
		              ActorTestGame game;
		              NEntity* crate = game.Build({"Crate"});
		              if (crate == nullptr)
			              return false;
		              // The order matters: the verb only marks the crate, the step's sweep puts
		              // the deletion into the store, and only then can Save write it to the file.
		              NLogicCore::Action("delete self permanent", crate->GetHandle(), NHandle());
		              game.Step();
		              return !Registered(crate) && NSerialResource::GetInstance()->Save(profile, save);
	              }),
	          0);

	// Second process: the save file is read and the crate is refused; the walker still builds.
	EXPECT_EQ(inChild(
	              [&]
	              {
		              ActorTestGame game;
		              // Has to come before the first Build, because whether the crate is refused
		              // depends on what the store holds at that moment.
		              NSerialResource::GetInstance()->Load(profile, save);
		              // Building the walker as well shows that the null crate is a refusal and not
		              // a game that can build nothing.
		              return game.Build({"Crate"}) == nullptr && game.Build({"Walker"}) != nullptr;
	              }),
	          0);
}

// On bare entities, without the test game: hiding the renderables and releasing riders.
TEST(NDeleteComponent, DeletingHidesTheEntityOnceAndOnlyWhenDeletable)
{
	struct Case
	{
		bool deletable;
		bool alreadyDeleted;
		bool hidden;
	};
	// The third case is deleted beforehand and then shown again, so it expects to stay visible:
	// the second TryDelete returns without hiding anything.
	for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}})
	{
		SCOPED_TRACE(testing::Message() << "deletable " << c.deletable << ", deleted before " << c.alreadyDeleted);
		NEntity entity(EEnforcement_None);
		NRenderableComponent* renderable = entity.AddComponent<NRenderableComponent>();
		auto* body = new NRenderableInterface(EEnforcement_None);
		renderable->AddRenderable(body, NHashedString("Body", false));
		NDeleteComponent* del = entity.AddComponent<NDeleteComponent>();
		del->Deletable = c.deletable;
		if (c.alreadyDeleted)
		{
			del->TryDelete(false);
			// Shown again after the first deletion: a second TryDelete must leave it alone.
			renderable->SetVisibility(true);
		}
		del->TryDelete(true);
		EXPECT_EQ(body->bVisible, !c.hidden);
		EXPECT_EQ(renderable->GetVisibility(), !c.hidden);
		EXPECT_EQ(renderable->bPreservedVis, !c.hidden) << "the hidden state is what the entity saves";
	}

	NEntity bare(EEnforcement_None);
	NDeleteComponent* del = bare.AddComponent<NDeleteComponent>();
	del->TryDelete(false);
	EXPECT_TRUE(del->Deleted) << "an entity without renderables deletes as before";
}

TEST(NDeleteComponent, ADeletedEntityCannotBeBasedOnAndLosesItsRiders)
{
	NEntity base(EEnforcement_None);
	NBasingComponent* baseBasing = base.AddComponent<NBasingComponent>();
	// Set by hand, since this entity is not built from a definition that could allow riders.
	baseBasing->bCanBeParent = true;
	NDeleteComponent* del = base.AddComponent<NDeleteComponent>();
	NEntity rider(EEnforcement_None);
	NBasingComponent* riderBasing = rider.AddComponent<NBasingComponent>();
	riderBasing->TryBaseOn(base.GetHandle());
	ASSERT_EQ(riderBasing->Base, &base);
	del->TryDelete(false);
	EXPECT_EQ(riderBasing->Base, nullptr) << "released by the deletion";
	EXPECT_FALSE(baseBasing->bCanBeParent);
	// The deletion cleared bCanBeParent, so basing the rider on the same entity again is refused,
	// although the entity still exists.
	riderBasing->TryBaseOn(base.GetHandle());
	EXPECT_EQ(riderBasing->Base, nullptr) << "a dead entity is not based on";
}
