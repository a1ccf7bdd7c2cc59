/*
 * Builds, saves, destroys and rebuilds entities through the entity factory and checks what remains
 * in its registry, the save store and the handle table. Each test cooks small definition files
 * into Defs, builds from them and compares GUIDs, keys, packages or the order of recorded steps.
 * Recording components, an entity class and a post-build hook append to gSteps, the one log of
 * build and save order. The creation tables and the store are static state that outlives a test,
 * so the fixture resets the store and the entity callbacks around each one, and tests that want
 * the recorders add them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FactoryTestSupport.h"
#include "core/NStringMgr.h"
#include "entity/EntityTestSupport.h"
#include "entity/NSerialComponent.h"
#include "entity/NSerialDataPackage.h"
#include "components/FakeEntityFactoryHost.h"
#include "components/NDeleteComponent.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "core/NHandleTable.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NLogicCore.h"
#include "entity/NSerialResource.h"
#include "physics/NBasingComponent.h"
#include "ui/NDefaultCreationCallbacks.h"
#include "ui/NDefaultEntityCreationCallbacks.h"

namespace
{

NUtilVector<NHashedString> One(const char* name)
{
	NUtilVector<NHashedString> list;
	list.push(NHashedString(name, false));
	return list;
}

// Keeps the order of the names, which matters: for GUIDs and classes a later definition wins, for
// templates the first one does.
NUtilVector<NHashedString> Names(const std::vector<const char*>& names)
{
	NUtilVector<NHashedString> list;
	for (const char* name : names)
		list.push(NHashedString(name, false));
	return list;
}

// What the recording classes below saw, in order ("new RecA", "def RecA", "load RecA",
// "post RecA 1", "save RecA", "game", "entity").
std::vector<std::string> gSteps;

// A serial component that records each step of building, restoring and saving it takes part in.
// Each class has its own sort key; RecA saves one key, so its block survives in the package.
#define RECORDING_COMPONENT(Name, Key)                                                                                 \
	class Name : public NSerialComponent                                                                               \
	{                                                                                                                  \
		NRTTI_DECLARE(Name, NSerialComponent)                                                                          \
                                                                                                                       \
	public:                                                                                                            \
		explicit Name(EEnforcement) : NSerialComponent(EEnforcement_None)                                              \
		{                                                                                                              \
			SortKey = Key;                                                                                             \
			gSteps.push_back("new " #Name);                                                                            \
		}                                                                                                              \
		void ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,                      \
		                         bool bFromSave) override                                                              \
		{                                                                                                              \
			NSerialComponent::ApplyDefinitionData(node, templates, bFromSave);                                         \
			gSteps.push_back(bFromSave ? "load " #Name : "def " #Name);                                                \
		}                                                                                                              \
		void PostLoad(NHandle, bool bHadPackage) override                                                              \
		{                                                                                                              \
			gSteps.push_back(std::string("post " #Name) + (bHadPackage ? " 1" : " 0"));                                \
		}                                                                                                              \
		NHashedString GetSerialDataTag() override { return NHashedString(#Name, false); }                              \
		void CollateSerialData(NDefFileNode& block, NUtilVector<NString>&) override                                    \
		{                                                                                                              \
			gSteps.push_back("save " #Name);                                                                           \
			if (std::string(#Name) == "RecA")                                                                          \
				block.SetKeyValue(NHashedString("Saved", false), "yes");                                               \
		}                                                                                                              \
	};

// The keys sort the three as RecB, RecC, RecA, which is neither the order of their names nor the
// order the definitions below list them in, so steps run by sort key cannot pass for steps run in
// creation order.
RECORDING_COMPONENT(RecA, 5)
RECORDING_COMPONENT(RecB, -3)
RECORDING_COMPONENT(RecC, 0)
#undef RECORDING_COMPONENT

NDefinedComponent* RecordingCreation(NEntity* entity, NHashedString tag)
{
	// A second definition that names RecA leads to no second "new RecA" in the log: the entity
	// keeps the one it has. Returning nullptr tells the caller that this table does not know the
	// tag.
	if (tag == NHashedString("RecA", false))
		return NComponentTableRow::Handle<RecA>(entity);
	if (tag == NHashedString("RecB", false))
		return NComponentTableRow::Handle<RecB>(entity);
	if (tag == NHashedString("RecC", false))
		return NComponentTableRow::Handle<RecC>(entity);
	return nullptr;
}

// PostBuildEntity is the last step the build tests expect, after the game's hook and the
// components' PostLoad, so "entity" closes each build log.
class RecEntity : public NEntity
{
	NRTTI_DECLARE(RecEntity, NEntity)

public:
	explicit RecEntity(EEnforcement) : NEntity(EEnforcement_None) {}
	void PostBuildEntity() override { gSteps.push_back("entity"); }
};

NEntity* RecordingEntityCreation(NHashedString className)
{
	return className == RecEntity::StaticGetClassName() ? new RecEntity(EEnforcement_None) : nullptr;
}

void RecordGamePostBuild(NEntity*)
{
	gSteps.push_back("game");
}

// Count and last entity of the hot-load hook, kept as globals because the hook is a plain function
// without an object of its own. A test that uses them has to reset them first.
int gHotLoads = 0;
NEntity* gHotLoaded = nullptr;
void CountHotLoad(NEntity* entity, NSerialDataPackage&)
{
	++gHotLoads;
	gHotLoaded = entity;
}

// SetUp and TearDown both drop the store and the entity callbacks: the first guards against what
// earlier tests left, the second keeps the recording table from reaching the tests of other
// fixtures.
class NEntityFactoryTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		NSerialResource::DestroyInstance();
		NEntityFactory::EntityCreationCallbacks.clear();
		NEntityFactory::AddEntityCreationCallback(&NDefaultEntityCreationCallbacks::DefaultEntityCreation);
		NDefinitionApplicator::AddCreationCallback(&NDefaultCreationCallbacks::DefaultCreation);
		gSteps.clear();
	}
	void TearDown() override
	{
		NEntityFactory::EntityCreationCallbacks.clear();
		NSerialResource::DestroyInstance();
	}
	// Adds the recording tables after the engine's.
	void UseRecorders()
	{
		NEntityFactory::AddEntityCreationCallback(&RecordingEntityCreation);
		NDefinitionApplicator::AddCreationCallback(&RecordingCreation);
		Host.PostBuild = &RecordGamePostBuild;
	}
	// Always asks for RecEntity, so it returns nullptr unless UseRecorders has added the callback
	// that makes it. The default guid 0xFFFFFFFF stands for "none given" and leaves the choice to
	// the definitions' GUID blocks.
	static NEntity* Build(const NUtilVector<NHashedString>& definitions, unsigned int guid = 0xFFFFFFFFu)
	{
		return NEntityFactory::BuildEntity(definitions, RecEntity::StaticGetClassName(), NHandle(), guid);
	}
	static bool HasBlock(unsigned int guid, const char* tag)
	{
		// A missing child comes back as a dummy node and not as a null, so the flag is what tells
		// whether the block exists.
		return !NSerialResource::GetInstance()
		            ->GetSerialData(guid, nullptr, gNullStr)
		            .TopNode.GetChildByName(NHashedString(tag, false))
		            .IsDummy;
	}

	entitytest::CookedDefs Defs;
	componenttest::FakeEntityFactoryHost Host;
};

} // namespace

TEST_F(NEntityFactoryTest, AClassNoCallbackKnowsBuildsAndRegistersNothing)
{
	Defs.Add("A.ndd", "<GUID GUID=\"00001234\"/><Health/>");
	const uint32_t before = NEntityFactory::AllEntities.Count;
	EXPECT_EQ(NEntityFactory::BuildEntity(One("A.ndd"), NHashedString(), NHandle(), 0xFFFFFFFFu), nullptr)
	    << "the default class \"Entity\" is made by no engine callback";
	EXPECT_EQ(NEntityFactory::AllEntities.Count, before);
}

TEST_F(NEntityFactoryTest, ARebuildByGUIDTakesOverTheKeyAndDeadForGoodIsRefused)
{
	// The fixed GUID counts although "assign" stands before it. The Delete block gives the entity
	// the component that can later mark it dead.
	Defs.Add("A.ndd", "<GUID GUID=\"assign\"/><GUID GUID=\"00001234\"/><Delete/><Class Name=\"NPlainEntity\"/>");
	NEntity* first = NEntityFactory::BuildEntity<NEntity>(One("A.ndd"), NHandle(), 0xFFFFFFFFu);
	ASSERT_NE(first, nullptr);
	EXPECT_TRUE(first->IsA(NHashedString("NPlainEntity", false))) << "the \"Class\" block names the class";
	EXPECT_EQ(NEntityFactory::AllEntities[first], 0x1234u);
	// Noted now, since the entity is gone after DestroyEntity; the key is reserved for GUID 0x1234
	// and the next build with that GUID takes it over.
	const uint32_t key = first->GetHandle().Key;
	NEntityFactory::DestroyEntity(first);
	EXPECT_FALSE(NEntityFactory::AllEntities.exists(first));

	NEntity* second = NEntityFactory::BuildEntity<NEntity>(One("A.ndd"), NHandle(), 0xFFFFFFFFu);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(second->GetHandle().Key, key) << "the rebuilt entity claims the reserved key";

	// Passing true makes the deletion final, and DestroyEntity writes that into the package. The
	// build that follows reads it there by GUID and returns nullptr.
	second->GetComponent<NDeleteComponent>()->TryDelete(true);
	NEntityFactory::DestroyEntity(second);
	EXPECT_EQ(NEntityFactory::BuildEntity<NEntity>(One("A.ndd"), NHandle(), 0xFFFFFFFFu), nullptr)
	    << "the saved \"Dead\" refuses the next build";
}

using Steps = std::vector<std::string>;

TEST_F(NEntityFactoryTest, EachDefinitionIsCreatedThenConfiguredAndThePostBuildStepsRunInSortKeyOrder)
{
	UseRecorders();
	Defs.Add("One.ndd", "<RecA/><RecB/>");
	Defs.Add("Two.ndd", "<RecC/><RecA/>");
	// One.ndd makes RecA and RecB before it configures either, so both exist when the first
	// definition is applied. Two.ndd makes RecC alone; RecA is there already and is only
	// configured a second time.
	NEntity* entity = Build(Names({"One.ndd", "Two.ndd"}));
	ASSERT_NE(entity, nullptr);
	// The hooks run once for the whole build, not once per definition. The 0 says that no saved
	// package was found.
	EXPECT_EQ(gSteps, (Steps{"new RecA", "new RecB", "def RecA", "def RecB",      // first definition
	                         "new RecC", "def RecC", "def RecA",                  // second definition
	                         "game", "post RecB 0", "post RecC 0", "post RecA 0", // sort keys -3, 0, 5
	                         "entity"}));
	NEntityFactory::DestroyEntity(entity);
}

TEST_F(NEntityFactoryTest, ARestoredBuildLoadsEverySavedComponentInSortKeyOrderBeforeTheHooks)
{
	UseRecorders();
	Defs.Add("One.ndd", "<GUID GUID=\"00005678\"/><RecA/><RecB/>");
	// The saved state names RecC, which the definition does not.
	NSerialDataPackage package;
	package.TopNode.AddChild(entitytest::Node("RecC", {{"Saved", "yes"}}));
	package.TopNode.AddChild(entitytest::Node("RecA", {{"Saved", "yes"}}));
	// Must be in the store before the build, which finds it by the GUID of the definition.
	NSerialResource::GetInstance()->SetSerialData(0x5678u, package, gNullStr);

	NEntity* entity = Build(One("One.ndd"));
	ASSERT_NE(entity, nullptr);
	// The package lists RecC before RecA and holds nothing for RecB, yet all three are loaded, in
	// sort key order -3, 0, 5. The 1 in the "post" steps is about the entity's package as a whole:
	// RecB gets it without a block of its own.
	EXPECT_EQ(gSteps, (Steps{"new RecA", "new RecB", "def RecA", "def RecB", "new RecC", // RecC from the package
	                         "load RecB", "load RecC", "load RecA", "game", "post RecB 1", "post RecC 1", "post RecA 1",
	                         "entity"}));
	NEntityFactory::DestroyEntity(entity);
}

TEST_F(NEntityFactoryTest, GUIDClassAndTemplateBlocksOfSeveralDefinitions)
{
	// Blocks are read in order: "assign" is passed over whatever its letter case, 0xabcd gives way
	// to 0x42, the later "ASSIGN" does not undo that, and a block without a GUID key, here 0x99
	// under Other, adds nothing. The result is 0x42.
	Defs.Add("Guids.ndd", "<GUID GUID=\"AsSiGn\"/><GUID GUID=\"0000abcd\"/><GUID GUID=\"00000042\"/>"
	                      "<GUID GUID=\"ASSIGN\"/><GUID Other=\"00000099\"/>");
	Defs.Add("Later.ndd", "<GUID GUID=\"00000077\"/><GUID GUID=\"assign\"/>");
	Defs.Add("Assign.ndd", "<GUID GUID=\"Assign\"/>");
	Defs.Add("Classes.ndd", "<Class Name=\"NDepthBackdrop\"/><Class Name=\"NPlainEntity\"/>");
	Defs.Add("Nameless.ndd", "<Class Other=\"NDepthBackdrop\"/>");
	Defs.Add("Templates.ndd", "<EntInst Template=\"T1\"/><EntInst Template=\"T2\"/>");
	Defs.Add("MoreTemplates.ndd", "<EntInst Template=\"T3\"/>");
	Defs.Add("Plain.ndd", "<EntInst Other=\"T9\"/>");

	struct GUIDCase
	{
		std::vector<const char*> definitions;
		unsigned int argument;
		unsigned int expected;
	};
	// Across files the last fixed GUID wins, so swapping the two files turns 0x77 into 0x42.
	// Assign.ndd alone gives 0xFFFFFFFF, which means that none is fixed and one has to be handed
	// out. An argument other than 0xFFFFFFFF beats the definitions (7, not 0x42) and is returned
	// for an empty list too (9).
	for (const GUIDCase& c :
	     {GUIDCase{{"Guids.ndd"}, 0xFFFFFFFFu, 0x42u}, GUIDCase{{"Guids.ndd", "Later.ndd"}, 0xFFFFFFFFu, 0x77u},
	      GUIDCase{{"Later.ndd", "Guids.ndd"}, 0xFFFFFFFFu, 0x42u}, GUIDCase{{"Assign.ndd"}, 0xFFFFFFFFu, 0xFFFFFFFFu},
	      GUIDCase{{"Guids.ndd"}, 7u, 7u}, GUIDCase{{}, 9u, 9u}})
	{
		EXPECT_EQ(NEntityFactory::FindGUIDInDefinitions(Names(c.definitions), c.argument), c.expected)
		    << c.definitions.size() << " definitions, argument " << c.argument;
	}

	const NHashedString fallback("NEntity", false);
	// The last Class block with a Name wins, in one file or over several; since both lists have
	// one, fallback must not come back.
	EXPECT_EQ(NEntityFactory::TypedClassName(One("Classes.ndd"), fallback), NHashedString("NPlainEntity", false));
	EXPECT_EQ(NEntityFactory::TypedClassName(Names({"Classes.ndd", "Nameless.ndd"}), fallback),
	          NHashedString("NPlainEntity", false))
	    << "a block without \"Name\" names nothing";
	NEntity* plain =
	    NEntityFactory::BuildEntity<NEntity>(Names({"Classes.ndd", "Templates.ndd"}), NHandle(), 0xFFFFFFFFu);
	ASSERT_NE(plain, nullptr);
	EXPECT_TRUE(plain->IsA(NHashedString("NPlainEntity", false))) << "the later \"Class\" block wins";
	ASSERT_EQ(plain->TemplateDefFiles.Count, 1u);
	EXPECT_EQ(plain->TemplateDefFiles.Data[0], NHashedString("T1", false));
	NEntityFactory::DestroyEntity(plain);

	struct TemplateCase
	{
		std::vector<const char*> definitions;
		const char* expected;
	};
	// Templates go the other way round from GUIDs and classes: the first Template found ends the
	// search, so the order of the files decides between T1 and T3. Plain.ndd has a block without
	// the Template key and is passed over, and on its own leaves an empty list.
	for (const TemplateCase& c :
	     {TemplateCase{{"Templates.ndd", "MoreTemplates.ndd"}, "T1"},
	      TemplateCase{{"MoreTemplates.ndd", "Templates.ndd"}, "T3"},
	      TemplateCase{{"Plain.ndd", "MoreTemplates.ndd"}, "T3"}, TemplateCase{{"Plain.ndd"}, nullptr}})
	{
		const NUtilVector<NHashedString> templates = NEntityFactory::GetTemplateDefFiles(Names(c.definitions));
		if (c.expected == nullptr)
		{
			EXPECT_EQ(templates.Count, 0u);
			continue;
		}
		ASSERT_EQ(templates.Count, 1u) << c.expected;
		EXPECT_EQ(templates.Data[0], NHashedString(c.expected, false));
	}
}

TEST_F(NEntityFactoryTest, DestroyingADeletedEntityDependsOnDeathAndOnWhereItsGUIDCameFrom)
{
	UseRecorders();
	Defs.Add("Fixed.ndd", "<GUID GUID=\"00004444\"/><Delete/><RecA/>");
	Defs.Add("Assigned.ndd", "<GUID GUID=\"assign\"/><Delete/><RecA/>");
	NHandleTable* handles = NHandleTable::GetInstance();
	NSerialResource* store = NSerialResource::GetInstance();

	// Deleted, not dead: saved in full, key reserved, built again.
	NEntity* entity = Build(One("Fixed.ndd"));
	ASSERT_NE(entity, nullptr);
	uint32_t key = entity->GetHandle().Key;
	entity->GetComponent<NDeleteComponent>()->TryDelete(false);
	gSteps.clear();
	NEntityFactory::DestroyEntity(entity);
	EXPECT_EQ(gSteps, (Steps{"save RecA"}));
	EXPECT_TRUE(HasBlock(0x4444u, "RecA"));
	EXPECT_FALSE(store->GetSerialData(0x4444u, nullptr, gNullStr)
	                 .TopNode.GetChildByName(NHashedString("Delete", false))
	                 .KeyValues.exists(NHashedString("Dead", false)))
	    << "not dead: the delete block holds no \"Dead\"";
	// The reservation maps the freed key back to the GUID; the rebuild below claims the key, so
	// handles taken before the destruction can reach the new entity.
	EXPECT_EQ(handles->LookUpReservationFromKey(key), 0x4444u);
	entity = Build(One("Fixed.ndd"));
	ASSERT_NE(entity, nullptr) << "deleted but not dead builds again";
	EXPECT_EQ(entity->GetHandle().Key, key);

	// Definition GUID, dead: only the delete component writes; the package keeps the earlier
	// RecA block, gains "Dead", and refuses the next build.
	key = entity->GetHandle().Key;
	entity->GetComponent<NDeleteComponent>()->TryDelete(true);
	gSteps.clear();
	NEntityFactory::DestroyEntity(entity);
	EXPECT_EQ(gSteps, Steps{}) << "RecA is not post-delete relevant";
	const NSerialDataPackage& dead = store->GetSerialData(0x4444u, nullptr, gNullStr);
	EXPECT_TRUE(dead.TopNode.GetChildByName(NHashedString("Delete", false)).GetKeyValue(NHashedString("Dead", false)) ^
	            "true");
	EXPECT_TRUE(HasBlock(0x4444u, "RecA"));
	EXPECT_EQ(handles->LookUpReservationFromKey(key), 0xFFFFFFFFu) << "dead for good reserves nothing";
	const uint32_t registered = NEntityFactory::AllEntities.Count;
	EXPECT_EQ(Build(One("Fixed.ndd")), nullptr);
	EXPECT_EQ(NEntityFactory::AllEntities.Count, registered);

	// Assigned GUID, dead: the package goes and no key is reserved.
	entity = Build(One("Assigned.ndd"));
	ASSERT_NE(entity, nullptr);
	const unsigned int assigned = NEntityFactory::AllEntities[entity];
	// Assigned GUIDs have the top two bits set, from 0xC0000000 up; the ones written in the
	// definitions here, such as 0x4444, have them clear.
	EXPECT_EQ(assigned & 0xC0000000u, 0xC0000000u);
	// Puts a package in the store first; without it, finding none after the destruction would
	// prove nothing.
	NEntityFactory::ForceSaveEntity(entity);
	ASSERT_TRUE(store->HasSerialData(assigned, gNullStr));
	key = entity->GetHandle().Key;
	entity->GetComponent<NDeleteComponent>()->TryDelete(true);
	NEntityFactory::DestroyEntity(entity);
	EXPECT_FALSE(store->HasSerialData(assigned, gNullStr));
	EXPECT_EQ(handles->LookUpReservationFromKey(key), 0xFFFFFFFFu);
}

// Assigned GUIDs are handed out from the start again by each run: a new run clears the store, and a
// loaded save brings back the counter it was written with. The second run's entity, destroyed and built
// again with its GUID as a room change does, is reached through the handle taken before it went; the
// first run's entity of the same GUID, gone when that run ended, has no say in it.
TEST_F(NEntityFactoryTest, ASecondRunsRebuiltEntityIsReachedThroughTheHandleTakenBeforeItWent)
{
	Defs.Add("Assigned.ndd", "<GUID GUID=\"assign\"/><Class Name=\"NPlainEntity\"/>");
	testsupport::TempDir dir;
	const std::string save = dir.File("packages.nsd");
	// Plain function pointers work here because the lambdas capture nothing; both take the path,
	// though only the load uses it.
	const struct
	{
		const char* Name;
		void (*Start)(const std::string& save);
	} starts[] = {
	    {"a new run", [](const std::string&) { NSerialResource::GetInstance()->ClearMemory(); }},
	    {"a save loaded",
	     [](const std::string& path) { NSerialResource::GetInstance()->LoadFromDisk(path.c_str(), nullptr); }},
	};
	for (const auto& start : starts)
	{
		SCOPED_TRACE(start.Name);
		NSerialResource* store = NSerialResource::GetInstance();
		store->ClearMemory();
		// Saved from the emptied store, before an entity is built, so the file carries the counter
		// as it stands at the start.
		ASSERT_TRUE(store->SaveToDisk(save.c_str()));
		NEntity* first = NEntityFactory::BuildEntity<NEntity>(One("Assigned.ndd"), NHandle(), 0xFFFFFFFFu);
		ASSERT_NE(first, nullptr);
		const unsigned int guid = NEntityFactory::AllEntities[first];
		NEntityFactory::DestroyEntity(first);

		start.Start(save);
		NEntity* second = NEntityFactory::BuildEntity<NEntity>(One("Assigned.ndd"), NHandle(), 0xFFFFFFFFu);
		ASSERT_NE(second, nullptr);
		// A precondition, not the point of the test: with a different GUID the second run would
		// not meet the first run's leftovers.
		ASSERT_EQ(NEntityFactory::AllEntities[second], guid) << "the same GUID handed out again";
		const NHandle held = second->GetHandle();
		NEntityFactory::DestroyEntity(second);
		// The GUID goes in as the argument because the definition only says "assign"; with
		// 0xFFFFFFFF the rebuild would get a new GUID and a different identity.
		NEntity* rebuilt = NEntityFactory::BuildEntity<NEntity>(One("Assigned.ndd"), NHandle(), guid);
		ASSERT_NE(rebuilt, nullptr);
		EXPECT_EQ(held.Get(), rebuilt);
		NEntityFactory::DestroyEntity(rebuilt);
	}
}

// A save read within a run, by each of the store's loads, names the run's entities by their GUIDs. An
// entity it knows, destroyed before the load as a room change carries it away, is saved meanwhile under
// its GUID and reached on its rebuild through the handle taken before it went. An entity built after
// the save was written has a GUID the loaded counter hands out again: the handle to it reaches nothing
// and saves as none, and the new entity of that GUID is reached through its own handle.
TEST_F(NEntityFactoryTest, AHandleHeldThroughALoadReachesTheEntityTheSaveKnowsByItsGUID)
{
	Defs.Add("Assigned.ndd", "<GUID GUID=\"assign\"/><Class Name=\"NPlainEntity\"/>");
	testsupport::TempDataHome home;
	// The loads read the run's save as the console's, a copy of it beside the definitions (a stream source).
	const std::string copy = Defs.Path("Run.nsd");
	// Three ways to the same saved state: Load goes through the profile's slot, LoadFromDisk takes
	// the full path of the copy and LoadFromPackage just its file name.
	const struct
	{
		const char* Name;
		void (*Load)(const std::string& copy);
	} loads[] = {
	    {"Load",
	     [](const std::string&)
	     {
		     NSerialResource* store = NSerialResource::GetInstance();
		     const NPlayerProfile profile(NHashedString("slot1", false));
		     store->Load(profile, store->GetSavedGame(profile, NHashedString("Run", false)));
	     }},
	    {"LoadFromDisk",
	     [](const std::string& path) { NSerialResource::GetInstance()->LoadFromDisk(path.c_str(), nullptr); }},
	    {"LoadFromPackage",
	     [](const std::string&) { NSerialResource::GetInstance()->LoadFromPackage(NString("Run.nsd"), nullptr); }},
	};
	for (const auto& load : loads)
	{
		SCOPED_TRACE(load.Name);
		NSerialResource* store = NSerialResource::GetInstance();
		store->ClearMemory();
		NEntity* known = NEntityFactory::BuildEntity<NEntity>(One("Assigned.ndd"), NHandle(), 0xFFFFFFFFu);
		ASSERT_NE(known, nullptr);
		const unsigned int knownGUID = NEntityFactory::AllEntities[known];
		const NHandle knownHeld = known->GetHandle();
		NEntityFactory::DestroyEntity(known);
		const NPlayerProfile profile(NHashedString("slot1", false));
		// Both writes come after the known entity and before the later one. The saved counter
		// therefore stands at the GUID the later entity is about to get, which is what makes the
		// clash below possible.
		ASSERT_TRUE(store->Save(profile, store->GetSavedGame(profile, NHashedString("Run", false))));
		ASSERT_TRUE(store->SaveToDisk(copy.c_str()));
		NEntity* later = NEntityFactory::BuildEntity<NEntity>(One("Assigned.ndd"), NHandle(), 0xFFFFFFFFu);
		ASSERT_NE(later, nullptr);
		const unsigned int laterGUID = NEntityFactory::AllEntities[later];
		const NHandle laterHeld = later->GetHandle();
		NEntityFactory::DestroyEntity(later);

		load.Load(copy);
		// Neither entity is alive at this point. The GUID must come from the key reserved when the
		// entity was destroyed, and is written as eight hex digits; "ffffffff" is the text for
		// none.
		EXPECT_EQ(std::string(NSerialComponent::HandleToString(knownHeld).getString()), Text("%08x", knownGUID))
		    << "the handle to the entity the save knows saves as its GUID";
		EXPECT_EQ(std::string(NSerialComponent::HandleToString(laterHeld).getString()), "ffffffff")
		    << "the handle to the entity built after the save saves as none";
		// Built by passing the known GUID, which is how a room change brings an entity back; the
		// handle's key is claimed again.
		NEntity* rebuilt = NEntityFactory::BuildEntity<NEntity>(One("Assigned.ndd"), NHandle(), knownGUID);
		ASSERT_NE(rebuilt, nullptr);
		EXPECT_EQ(knownHeld.Get(), rebuilt) << "the handle taken before it went reaches the entity built again";

		NEntity* fresh = NEntityFactory::BuildEntity<NEntity>(One("Assigned.ndd"), NHandle(), 0xFFFFFFFFu);
		ASSERT_NE(fresh, nullptr);
		ASSERT_EQ(NEntityFactory::AllEntities[fresh], laterGUID) << "the loaded counter hands the GUID out again";
		const NHandle freshHeld = fresh->GetHandle();
		NEntityFactory::DestroyEntity(fresh);
		// Destroying and rebuilding the new owner of the GUID tests the reservation after the
		// load: it must lead to the key in freshHeld and not to the one in laterHeld, although
		// both were made for the same GUID.
		NEntity* again = NEntityFactory::BuildEntity<NEntity>(One("Assigned.ndd"), NHandle(), laterGUID);
		ASSERT_NE(again, nullptr);
		EXPECT_EQ(freshHeld.Get(), again) << "the new entity of the GUID is reached through its own handle";
		EXPECT_EQ(laterHeld.Get(), nullptr) << "the entity built after the save is not the new one";
		NEntityFactory::DestroyEntity(again);
		NEntityFactory::DestroyEntity(rebuilt);
	}
}

TEST_F(NEntityFactoryTest, AGUIDTextReadsAsTheLivingEntityThatCarriesIt)
{
	Defs.Add("Fixed.ndd", "<GUID GUID=\"00006666\"/><Class Name=\"NPlainEntity\"/>");
	Defs.Add("Assigned.ndd", "<GUID GUID=\"assign\"/><Class Name=\"NPlainEntity\"/>");
	// A reservation made before the build for an entity that then claims nothing.
	const NHandle early = NSerialComponent::StringToHandle(NString("c0000000"));
	EXPECT_EQ(early.Get(), nullptr);

	NEntity* fixed = NEntityFactory::BuildEntity<NEntity>(One("Fixed.ndd"), NHandle(), 0xFFFFFFFFu);
	NEntity* assigned = NEntityFactory::BuildEntity<NEntity>(One("Assigned.ndd"), NHandle(), 0xFFFFFFFFu);
	ASSERT_NE(fixed, nullptr);
	ASSERT_NE(assigned, nullptr);
	const unsigned int assignedGUID = NEntityFactory::AllEntities[assigned];
	EXPECT_EQ(NSerialComponent::StringToHandle(NString("00006666")).Get(), fixed);
	EXPECT_EQ(NSerialComponent::StringToHandle(NString(Text("%08x", assignedGUID))).Get(), assigned)
	    << "an assigned GUID claims no reservation; the living entity answers all the same";
	EXPECT_EQ(NSerialComponent::StringToHandle(NString("ffffffff")).Get(), nullptr);

	// Once destroyed, the reserved key stands for it and reaches the entity built next.
	const uint32_t key = fixed->GetHandle().Key;
	NEntityFactory::DestroyEntity(fixed);
	// Asked while no entity carries the GUID: the handle has a key but reaches nothing yet. The
	// same handle object, not read again, reaches the entity once the build claims that key.
	const NHandle afterwards = NSerialComponent::StringToHandle(NString("00006666"));
	EXPECT_EQ(afterwards.Key, key);
	EXPECT_EQ(afterwards.Get(), nullptr);
	fixed = NEntityFactory::BuildEntity<NEntity>(One("Fixed.ndd"), NHandle(), 0xFFFFFFFFu);
	ASSERT_NE(fixed, nullptr);
	EXPECT_EQ(afterwards.Get(), fixed);
	NEntityFactory::DestroyEntity(fixed);
	NEntityFactory::DestroyEntity(assigned);
}

TEST_F(NEntityFactoryTest, ReadingTheLiveSetHotLoadsALivingEntityOnce)
{
	testsupport::TempDir dir;
	gHotLoads = 0;
	gHotLoaded = nullptr;
	UseRecorders();
	Host.HotLoad = &CountHotLoad;
	Defs.Add("Live.ndd", "<GUID GUID=\"00007777\"/><RecA/>");
	NEntity* entity = Build(One("Live.ndd"));
	ASSERT_NE(entity, nullptr);
	// Puts the living entity's package into the store under 0x7777, so the file below holds one
	// package of a living entity and one, 0x7778, of none.
	NEntityFactory::ForceSaveEntity(entity);
	// A package of an entity that is not alive is read without the hook.
	NSerialDataPackage other;
	other.TopNode.AddChild(entitytest::Node("RecA", {{"Saved", "yes"}}));
	NSerialResource* store = NSerialResource::GetInstance();
	store->SetSerialData(0x7778u, other, gNullStr);
	const std::string path = dir.File("packages.nsd");
	ASSERT_TRUE(store->SaveToDisk(path.c_str()));

	store->LoadFromDisk(path.c_str(), nullptr);
	EXPECT_EQ(gHotLoads, 1);
	EXPECT_EQ(gHotLoaded, entity);
	EXPECT_TRUE(HasBlock(0x7777u, "RecA"));
	NEntityFactory::DestroyEntity(entity);
}

// Destroyed while a logic call runs, an entity's components are parked and deleted later without an
// owner: its riding must end at once, or its base keeps a freed rider and the base's end reads it.
TEST_F(NEntityFactoryTest, ARiderDestroyedDuringALogicCallLeavesItsBaseAtOnce)
{
	Defs.Add("Base.ndd", "<Class Name=\"NPlainEntity\"/><Spatial/><Basing Role=\"parent\"/>");
	Defs.Add("Rider.ndd", "<Class Name=\"NPlainEntity\"/><Spatial/><Basing Role=\"child\"/>");
	NEntity* base = NEntityFactory::BuildEntity<NEntity>(One("Base.ndd"), NHandle(), 0xFFFFFFFFu);
	ASSERT_NE(base, nullptr);
	// Covers both ways to ride, by TryBaseOn alone and then with HardAttach. The base stays the
	// same, so the second round also needs the first rider to be gone from Children, or the count
	// of 1 would fail.
	for (const bool hard : {false, true})
	{
		NEntity* rider = NEntityFactory::BuildEntity<NEntity>(One("Rider.ndd"), NHandle(), 0xFFFFFFFFu);
		ASSERT_NE(rider, nullptr);
		NBasingComponent* riding = rider->GetComponent<NBasingComponent>();
		ASSERT_NE(riding, nullptr);
		riding->TryBaseOn(base->GetHandle());
		if (hard)
			riding->HardAttach();
		NBasingComponent* carrying = base->GetComponent<NBasingComponent>();
		ASSERT_EQ(carrying->Children.Count, 1u) << "hard " << hard;
		{
			// The braces mark the length of the call. Entered() has to be true, or the destruction
			// would be an ordinary one and the case would not be tested.
			NLogicCallScope scope;
			ASSERT_TRUE(scope.Entered());
			NEntityFactory::DestroyEntity(rider);
			// Checked before the scope closes, since leaving it may delete the parked components
			// and the base would then hold a freed rider.
			EXPECT_EQ(carrying->Children.Count, 0u) << "hard " << hard << ": the base lets go before the call ends";
		}
		EXPECT_EQ(carrying->Children.Count, 0u) << "hard " << hard;
	}
	// The base goes last. Its end reads the riders it still lists, so a rider left behind by
	// either round would show up here.
	NEntityFactory::DestroyEntity(base);
}
