/*
 * Runs the engine's action and query strings against entities built from small cooked definitions,
 * then checks the components those verbs change. The fixture installs the creation callbacks, the
 * action and query callbacks and the default vocabulary, and these must be in place before an
 * entity is built or a verb is run. Each test builds an entity, sends text through NLogicCore with
 * the entity's handle as self, and reads the component's fields directly. Built entities are
 * recorded in the fixture and destroyed after the test. The callback lists and the serial resource
 * are global, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include "FactoryTestSupport.h"
#include "components/NDefaultVocabulary.h"
#include "components/NDeleteComponent.h"
#include "components/NFacingComponent.h"
#include "components/NEntityFactory.h"
#include "components/NSpawnComponent.h"
#include "components/NTagComponent.h"
#include "entity/EntityTestSupport.h"
#include "entity/GenericData.h"
#include "entity/NComponentParking.h"
#include "entity/NDataComponent.h"
#include "entity/NDefaultActionCallbacks.h"
#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"
#include "entity/NScriptComponent.h"
#include "entity/NSerialResource.h"
#include "physics/NPhysicsComponent.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"

namespace
{

// Wraps a single definition name, because BuildEntity takes a list of them.
NUtilVector<NHashedString> One(const char* name)
{
	NUtilVector<NHashedString> list;
	list.push(NHashedString(name, false));
	return list;
}

// Entities built by the factory from cooked definitions, with the engine's vocabulary installed.
class NLogicVerbsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Starts from an empty serial resource and callback list, so that definitions or creators
		// left by an earlier test cannot affect what gets built here.
		NSerialResource::DestroyInstance();
		NEntityFactory::EntityCreationCallbacks.clear();
		NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
		NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
		NLogicApplicator::AddActionCallback(&NDefaultActionCallbacks::DefaultAction);
		NLogicApplicator::AddQueryCallback(&NDefaultQueryCallbacks::DefaultQuery);
		InstallDefaultVocabulary();
	}
	void TearDown() override
	{
		// Entities go first, while the vocabulary is still installed. Parked components are
		// deleted after that, so any that the destruction sets aside are freed too.
		for (NEntity* entity : Built)
			NEntityFactory::DestroyEntity(entity);
		NComponentParking::DeleteParked();
		RemoveDefaultVocabulary();
		NEntityFactory::EntityCreationCallbacks.clear();
		NSerialResource::DestroyInstance();
	}
	// Registers the definition before building from it by name. A built entity is recorded for
	// TearDown, so a test must not destroy it itself; a failed build returns null and is not
	// recorded.
	NEntity* Build(const char* name, const char* xml)
	{
		Defs.Add(name, xml);
		NEntity* entity = NEntityFactory::BuildEntity<NEntity>(One(name), NHandle(), 0xFFFFFFFFu);
		if (entity != nullptr)
			Built.push_back(entity);
		return entity;
	}
	// Drops the call's success flag, so a caller has to judge the outcome by the Type of the
	// returned value.
	static GenericData Value(NEntity* entity, const char* name)
	{
		GenericData out;
		(void)NLogicCore::GetDataFromHandle(GetHandle(entity), NHashedString(name, false), out);
		return out;
	}

	entitytest::LogicTables Tables;
	entitytest::CookedDefs Defs;
	std::vector<NEntity*> Built;
};

} // namespace

// The function respawns its own entity and then runs a second action, so the script being executed
// is replaced halfway through. The entity pointer stays usable afterwards because the rebuild
// swaps the components and keeps the entity.
TEST_F(NLogicVerbsTest, RespawnFromTheEntitysOwnFunctionRebuildsItSafely)
{
	NEntity* entity = Build("Crate.ndd", "<Class Name=\"NPlainEntity\"/><Respawn/><Data/>"
	                                     "<Script><Function Name=\"Again\"><Action Text=\"respawn self\"/>"
	                                     "<Action Text=\"inc self count 1\"/></Function></Script>");
	ASSERT_NE(entity, nullptr);
	// Makes sure there is a script to run; otherwise the action below would do nothing and the
	// later checks would not test a respawn.
	NScriptComponent* before = entity->GetComponent<NScriptComponent>();
	ASSERT_NE(before, nullptr);
	(void)NLogicCore::CreateSetDataFromHandle(GetHandle(entity), NHashedString("count", false), GenericData());
	// The function runs on the script the respawn replaces; the old components stay parked until
	// the outermost call returns, so what follows in the function reads no freed memory.
	NLogicCore::Action(NString("run self Again"), GetHandle(entity), NHandle());
	EXPECT_NE(entity->GetComponent<NScriptComponent>(), nullptr) << "the rebuilt entity has its script again";
	EXPECT_NE(entity->GetComponent<NDataComponent>(), nullptr);
	EXPECT_EQ(NComponentParking::Parked.Count, 0u) << "the parked components went when the call returned";
	EXPECT_EQ(Value(entity, "count").Type, GenDataType_None) << "the rebuilt data no longer holds the value set before";
	EXPECT_FALSE(NEntityFactory::AllEntities.Count == 0);
}

// One entity carries all three components. Its "Lamp" tag lets the later verbs find it by name as
// well as through self.
TEST_F(NLogicVerbsTest, DeleteSpawnerAndTags)
{
	NEntity* entity =
	    Build("Lamp.ndd", "<Class Name=\"NPlainEntity\"/><Delete/><Spawn/><Tag><Tag Name=\"Lamp\"/></Tag>");
	ASSERT_NE(entity, nullptr);
	const NHandle self = GetHandle(entity);
	NSpawnComponent* spawn = entity->GetComponent<NSpawnComponent>();
	ASSERT_NE(spawn, nullptr);
	NLogicCore::Action(NString("spawn"), self, NHandle());
	NLogicCore::Action(NString("spawner self"), self, NHandle());
	// The next command, "on", must not undo this: if it were taken as enable, Active would be true
	// at the check that follows.
	NLogicCore::Action(NString("spawner self disable"), self, NHandle());
	NLogicCore::Action(NString("spawner self on"), self, NHandle());
	EXPECT_FALSE(spawn->Active) << "only enable and disable";
	// No self handle is passed, so the tag is what leads to the entity. The capital in "Enable"
	// shows that the word is matched regardless of case.
	NLogicCore::Action(NString("spawner Lamp Enable"), NHandle(), NHandle());
	EXPECT_TRUE(spawn->Active) << "found by its tag";
	NLogicCore::Action(NString("spawner self disable"), self, NHandle());
	EXPECT_FALSE(spawn->Active);

	// The tag was defined as "Lamp" and is asked for as "lamp".
	EXPECT_TRUE(NLogicCore::Query(NString("hastag self lamp"), self, NHandle()));
	EXPECT_TRUE(NLogicCore::Query(NString("foundtarget Lamp"), NHandle(), NHandle()));

	NDeleteComponent* deleter = entity->GetComponent<NDeleteComponent>();
	ASSERT_NE(deleter, nullptr);
	// A flag that is too short does not cancel the verb: the entity is still deleted, just not
	// permanently.
	NLogicCore::Action(NString("delete self per"), self, NHandle());
	EXPECT_TRUE(deleter->Deleted);
	EXPECT_FALSE(deleter->Permanent) << "\"per\" is shorter than \"perm\"";
	EXPECT_TRUE(NLogicCore::Query(NString("foundtarget Lamp"), NHandle(), NHandle())) << "deleted but not for good";
	// Cleared by hand so that the next check proves the second delete set it again. Permanent is
	// still false at this point.
	deleter->Deleted = false;
	// A longer word in capitals is accepted too, so the flag need not be exactly "perm".
	NLogicCore::Action(NString("delete self PERMANENT"), self, NHandle());
	EXPECT_TRUE(deleter->Deleted && deleter->Permanent);
	// The lookup by tag skips an entity only once it is permanently deleted; after the plain
	// delete above it was still found.
	EXPECT_FALSE(NLogicCore::Query(NString("foundtarget Lamp"), NHandle(), NHandle())) << "dead for good";
}

// Facing is stored as a number, 1 for left and 2 for right. Both verbs act on self when no target
// is named.
TEST_F(NLogicVerbsTest, FaceAndSuppressPhysics)
{
	NEntity* entity = Build("Walker.ndd", "<Class Name=\"NPlainEntity\"/><Facing Facing=\"right\"/>");
	ASSERT_NE(entity, nullptr);
	const NHandle self = GetHandle(entity);
	NFacingComponent* facing = entity->GetComponent<NFacingComponent>();
	ASSERT_NE(facing, nullptr);
	// Without a direction the entity stays as its definition set it, facing right.
	NLogicCore::Action(NString("face"), self, NHandle());
	EXPECT_EQ(facing->Facing, 2);
	// Turning left first makes the following "face right" a real change from 1 to 2.
	NLogicCore::Action(NString("face LEFT"), self, NHandle());
	EXPECT_EQ(facing->Facing, 1);
	NLogicCore::Action(NString("face right"), self, NHandle());
	EXPECT_EQ(facing->Facing, 2);

	// The definition has no physics block, so the component is added to the finished entity; the
	// verb and the query both find it there.
	NPhysicsComponent* physics = entity->AddComponent<NPhysicsComponent>();
	NLogicCore::Action(NString("suppressphysics"), self, NHandle());
	EXPECT_FALSE(physics->bSuppressPhysics) << "no flag: unchanged";
	NLogicCore::Action(NString("suppressphysics yes"), self, NHandle());
	EXPECT_TRUE(physics->bSuppressPhysics);
	// Suppressed physics is enough to make the query answer no, and lifting it with "off" makes
	// the answer yes again.
	EXPECT_FALSE(NLogicCore::Query(NString("canmove"), self, NHandle()));
	NLogicCore::Action(NString("suppressphysics off"), self, NHandle());
	EXPECT_TRUE(NLogicCore::Query(NString("canmove"), self, NHandle()));
}
