// The game's component-creation and entity-creation tables, through the engine's definition
// applicator and entity factory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EntityTestSupport.h"
#include "TablesFixture.h"
#include "combat/VendorComponent.h"
#include "components/NHealthComponent.h"
#include "entity/NDataComponent.h"
#include "entity/NSerialComponent.h"
#include "entity/NSerialDataPackage.h"
#include "objects/GroupComponent.h"
#include "player/BoundingComponent.h"
#include "support/LogCapture.h"
#include "world/TeleportEntryComponent.h"

namespace
{

// Every tag of the game's table with the class it makes and the tag that class saves under
// ("Opportunity" the one class whose tag is not its name: it saves under "Spawn").
struct Row
{
	const char* Tag;
	const char* ClassName;
	// Belongs to the class and not to the tag asked for: "Throw" and "AttachmentInformant" both
	// save under "AttachmentInformant".
	const char* Saves;
};
// Classes may repeat here, as "Bound", "Bounds" and "Bounding" show, but tags may not: the length
// of this array is compared with the number of component rows joined. A tag added to an area's
// rows therefore needs its line here too.
const Row Rows[] = {
    {"Start", "DebugStartComponent", "DebugStart"},
    {"DebugStart", "DebugStartComponent", "DebugStart"},
    {"Teleport", "TeleportComponent", "Teleport"},
    {"Door", "DoorComponent", "Door"},
    {"Climb", "ClimbComponent", "Climb"},
    {"Hidden", "HiddenComponent", "Hidden"},
    {"Bullet", "BulletComponent", "Bullet"},
    {"Group", "GroupComponent", "Group"},
    {"Pop", "PopComponent", "Pop"},
    {"Crouch", "CrouchComponent", "Crouch"},
    {"Combat", "CombatComponent", "Combat"},
    {"Idle", "IdleComponent", "Idle"},
    {"Music", "BGMusicComponent", "BGMusic"},
    {"BGMusic", "BGMusicComponent", "BGMusic"},
    {"Cam2D", "Cam2DComponent", "Cam2D"},
    {"Transition", "TransitionComponent", "Transition"},
    {"TeleportEntry", "TeleportEntryComponent", "TeleportEntry"},
    {"Overworld", "OverworldComponent", "Overworld"},
    {"Throw", "AttachmentInformantComponent", "AttachmentInformant"},
    {"AttachmentInformant", "AttachmentInformantComponent", "AttachmentInformant"},
    {"Bound", "BoundingComponent", "Bounding"},
    {"Bounds", "BoundingComponent", "Bounding"},
    {"Bounding", "BoundingComponent", "Bounding"},
    {"Equipment", "EquipmentComponent", "Equipment"},
    {"HUD", "HUDComponent", "HUD"},
    {"Title", "TitleComponent", "Title"},
    {"Loot", "LootComponent", "Loot"},
    {"DynEntRec", "DynEntRecComponent", "DynEntRec"},
    {"AutoCollect", "AutoCollectComponent", "AutoCollect"},
    {"SineWave", "SineWaveComponent", "SineWave"},
    {"Crawl", "CrawlComponent", "Crawl"},
    {"Touch", "TouchComponent", "Touch"},
    {"Secret", "SecretComponent", "Secret"},
    {"Damage", "DamageComponent", "Damage"},
    {"Swim", "SwimComponent", "Swim"},
    {"Elevator", "ElevatorComponent", "Elevator"},
    {"ElevatorCaller", "ElevatorCallerComponent", "ElevatorCaller"},
    {"Flying", "FlyingComponent", "Flying"},
    {"World", "WorldComponent", "World"},
    {"PlayTime", "PlayTimeComponent", "PlayTime"},
    {"Seed", "SeedComponent", "Seed"},
    {"EventLock", "EventLockComponent", "EventLock"},
    {"Vendor", "VendorComponent", "Vendor"},
    {"Salable", "SalableComponent", "Salable"},
    {"Homing", "HomingComponent", "Homing"},
    {"Boomerang", "BoomerangComponent", "Boomerang"},
    {"Radial", "RadialComponent", "Radial"},
    {"Contact", "ContactComponent", "Contact"},
    {"NewGamePlus", "NewGamePlusComponent", "NewGamePlus"},
    {"Rollover", "RolloverComponent", "Rollover"},
    {"Opportunity", "OpportunityComponent", "Spawn"},
    {"Succession", "SuccessionComponent", "Succession"},
    {"TeleportHelper", "TeleportHelperComponent", "TeleportHelper"},
    {"DoorProxy", "DoorProxyComponent", "DoorProxy"},
    {"SubWeapDir", "SubWeapDirComponent", "SubWeapDir"},
    {"Streak", "StreakComponent", "Streak"},
    {"Legacy", "LegacyComponent", "Legacy"},
    {"OstrikItem", "OstrikItemComponent", "OstrikItem"},
};

// Keeps the order given, which is the order in which the definition files are handed to the
// applicator.
NUtilVector<NHashedString> Names(std::initializer_list<const char*> names)
{
	NUtilVector<NHashedString> list;
	for (const char* name : names)
		list.push(NHashedString(name, false));
	return list;
}

using ComponentTable = TablesFixture;
using EntityTable = TablesFixture;

} // namespace

// Sends each tag through the whole path of a definition file: a file holding just that element is
// applied to an empty entity, and the one component that results is checked for its class, the key
// it is filed under and its save tag. The entity is new for each row, so a component left by an
// earlier alias such as "Start" cannot stand in for the one "DebugStart" has to make.
TEST_F(ComponentTable, EveryTagBuildsItsClassFiledUnderItsClassNameAndSavingUnderItsTag)
{
	for (const Row& row : Rows)
	{
		// The tag is part of the file name, so each row has a definition of its own: "Door" gives
		// Row_Door.ndd with the content <Door/>.
		const std::string file = std::string("Row_") + row.Tag + ".ndd";
		Defs.Add(file, std::string("<") + row.Tag + "/>");
		NEntity entity(EEnforcement_None);
		NDefinitionApplicator::ApplyDefinitions(&entity, Names({file.c_str()}));
		NUtilVector<NComponent*> components;
		entity.FillOutComponentList(components);
		// Stops the test on a wrong count, because the next line reads element 0.
		ASSERT_EQ(components.Count, 1u) << row.Tag << ": one component";
		NComponent* made = components.Data[0];
		EXPECT_TRUE(made->IsA(NHashedString(row.ClassName))) << row.Tag << " makes " << row.ClassName;
		EXPECT_TRUE(entity.ComponentMap.exists(NHashedString(row.ClassName)))
		    << row.Tag << ": filed under " << row.ClassName;
		NSerialComponent* serial = Cast<NSerialComponent>(made);
		ASSERT_NE(serial, nullptr) << row.Tag << ": a saved component";
		EXPECT_EQ(serial->GetSerialDataTag(), NHashedString(row.Saves)) << row.Tag << " saves under " << row.Saves;
		// The tag has to lead back to the class name the component is filed under. For "Music"
		// that means finding the existing BGMusicComponent; a lookup by the bare tag would miss it
		// and make a second one.
		EXPECT_EQ(NDefinitionApplicator::GetComponent(&entity, NHashedString(row.Tag)), made)
		    << row.Tag << ": asking again answers the same component";
	}
}

// Checks the set of tags from both sides: the game's table holds exactly those of Rows, and the
// engine's table answers none of them.
TEST_F(ComponentTable, HoldsEachTagOnceAndNoneTheEngineAnswers)
{
	TavrinTables::TryJoin();
	// An equal count and the lookup of each row below together prove that the table has no tag
	// beyond those listed, as long as Rows names no tag twice.
	EXPECT_EQ(RowTables::Components.Count, sizeof(Rows) / sizeof(Rows[0]));
	NEntity entity(EEnforcement_None);
	for (const Row& row : Rows)
	{
		EXPECT_TRUE(RowTables::Components.exists(NHashedString(row.Tag))) << row.Tag;
		// The engine's table is asked first, so a component from it would mean that the game's row
		// for this tag is not reached.
		EXPECT_EQ(NDefaultCreationCallbacks::DefaultCreation(&entity, NHashedString(row.Tag)), nullptr)
		    << row.Tag << ": the engine's table would shadow it";
	}
	// The engine's tags reach the engine's table, and the game's table does not know them.
	for (const char* engineTag : {"Health", "Spawn"})
	{
		// Asks the game's table directly and expects null; the next line asks through the
		// applicator, which goes on to the engine's table and gets a component.
		EXPECT_EQ(TavrinCreationCallbacks::ExtendedCreation(&entity, NHashedString(engineTag)), nullptr) << engineTag;
		EXPECT_NE(NDefinitionApplicator::GetComponent(&entity, NHashedString(engineTag)), nullptr) << engineTag;
	}
	// Shows that the "Health" request above left the engine's own component on the entity.
	EXPECT_TRUE(entity.GetComponent<NHealthComponent>() != nullptr);
	EXPECT_EQ(NDefinitionApplicator::GetComponent(&entity, NHashedString("NoSuchTag")), nullptr)
	    << "a tag neither table knows";
}

// Applies three blocks under three aliases, each adding one action to the same event. One
// component with three actions in file order proves that a later alias finds the component of the
// first and adds to its event body instead of replacing it.
TEST_F(ComponentTable, BoundBoundsAndBoundingConfigureOneComponentInBlockOrder)
{
	Defs.Add("Edge.ndd", "<Bound><Event Name=\"OnTest\"><Action Text=\"first\"/></Event></Bound>"
	                     "<Bounds><Event Name=\"OnTest\"><Action Text=\"second\"/></Event></Bounds>"
	                     "<Bounding><Event Name=\"OnTest\"><Action Text=\"third\"/></Event></Bounding>");
	NEntity entity(EEnforcement_None);
	NDefinitionApplicator::ApplyDefinitions(&entity, Names({"Edge.ndd"}));
	NUtilVector<NComponent*> components;
	entity.FillOutComponentList(components);
	ASSERT_EQ(components.Count, 1u) << "one BoundingComponent for the three tags";
	BoundingComponent* bounding = entity.GetComponent<BoundingComponent>();
	ASSERT_NE(bounding, nullptr);
	const NDefFileNode* body = bounding->Events(NHashedString("OnTest"));
	ASSERT_NE(body, nullptr);
	// The loop below reads children 0 to 2, so a shorter body has to end the test here.
	ASSERT_EQ(body->Children.Count, 3u) << "each block reached the same component";
	const char* order[] = {"first", "second", "third"};
	for (uint32_t i = 0; i < 3; ++i)
		EXPECT_TRUE(body->Children.Data[i].GetKeyValue(NHashedString("Text")) ^ order[i]) << "block " << i;
}

// Covers two ways a tag could go to the wrong class: by its case, and by being the beginning of a
// longer tag, as "Teleport" is of "TeleportEntry".
TEST_F(ComponentTable, TagsMatchInAnyCaseAndTeleportNeverMakesAnEntry)
{
	Defs.Add("Hud.ndd", "<hud/>");
	Defs.Add("Teleporter.ndd", "<Teleport/>");
	NEntity hud(EEnforcement_None);
	NDefinitionApplicator::ApplyDefinitions(&hud, Names({"Hud.ndd"}));
	EXPECT_NE(hud.ComponentMap(NHashedString("HUDComponent")), nullptr) << "\"hud\" makes the HUD component";
	NEntity teleporter(EEnforcement_None);
	NDefinitionApplicator::ApplyDefinitions(&teleporter, Names({"Teleporter.ndd"}));
	EXPECT_EQ(teleporter.GetComponent<TeleportEntryComponent>(), nullptr) << "only \"TeleportEntry\" makes an entry";
}

// Starts from a component added by code, then applies two files that both name its tag. The
// pointer must stay the same while GroupName goes from "Levers" to "Gates", so a definition
// changes what is there and the last one applied decides.
TEST_F(ComponentTable, AComponentAlreadyThereIsConfiguredNotDoubled)
{
	Defs.Add("Member.ndd", "<Group Name=\"Levers\"/>");
	Defs.Add("Again.ndd", "<Group Name=\"Gates\"/>");
	NEntity entity(EEnforcement_None);
	// The entity owns this component; the pointer is kept only to compare it and to read the name
	// after each file.
	GroupComponent* own = entity.AddComponent<GroupComponent>();
	NDefinitionApplicator::ApplyDefinitions(&entity, Names({"Member.ndd"}));
	EXPECT_EQ(entity.GetComponent<GroupComponent>(), own) << "the component made by code is kept";
	EXPECT_EQ(own->GroupName, NHashedString("Levers"));
	NDefinitionApplicator::ApplyDefinitions(&entity, Names({"Again.ndd"}));
	NUtilVector<NComponent*> components;
	entity.FillOutComponentList(components);
	EXPECT_EQ(components.Count, 1u) << "a later definition file configures it again";
	EXPECT_EQ(own->GroupName, NHashedString("Gates"));
}

// Restores an entity whose definition names no component, so that whatever it carries afterwards
// must come from the saved package.
TEST_F(ComponentTable, ASavedPackageNamingAGameTagRecreatesItsComponentBeforeItsStateLoads)
{
	// The GUID text is read as hexadecimal and matches the key 0x4321 under which the package is
	// stored below.
	Defs.Add("Shop.ndd", "<GUID GUID=\"00004321\"/>");
	NSerialDataPackage package;
	package.TopNode.AddChild(entitytest::Node("Vendor"));
	package.TopNode.AddChild(entitytest::Node("Group", {{"Name", "Saved"}}));
	// Has to come before Build(): the saved state is looked up by GUID while the entity is being
	// built.
	NSerialResource::GetInstance()->SetSerialData(0x4321u, package, gNullStr);
	NEntity* shop = Build("Shop.ndd");
	ASSERT_NE(shop, nullptr);
	EXPECT_NE(shop->GetComponent<VendorComponent>(), nullptr) << "\"Vendor\" of the saved package";
	GroupComponent* group = shop->GetComponent<GroupComponent>();
	ASSERT_NE(group, nullptr);
	// The name "Saved" is found only in the package's Group block, so it shows that the block was
	// applied to the component and not just used to create it.
	EXPECT_EQ(group->GroupName, NHashedString("Saved")) << "made first, then its saved block applied";
	NEntityFactory::DestroyEntity(shop);
}

TEST_F(ComponentTable, TheAreasListsJoinWithoutARefusedName)
{
	// The fixture joined them already: joined again from empty, with the log read back.
	RowTables::Clear();
	// Capture starts after the clearing and before the joining, since a refused name is reported
	// while the rows are being added. Without the clearing TryJoin() would return at once and the
	// log would be empty whatever the rows contain.
	testsupport::NLogCapture log;
	TavrinTables::TryJoin();
	EXPECT_EQ(log.Text().find("Dev Error"), std::string::npos) << "no area takes a name another area has:\n"
	                                                           << log.Text();
	EXPECT_GE(TavrinTables::Lists().size(), 8u) << "every area's list, and the tables' own";
}

// Constructs each class through the engine's factory, once by its name as written and once in
// lower case, so the names are tried behind the engine's own table as in the game.
TEST_F(EntityTable, BuildsTheGamesClassesByNameInAnyCase)
{
	// CRTRef and IntroCard need the renderer for their quads: the picture chain's tests build the first
	// (crtpicture), the run-end tests the second by its class name (runend).
	const char* classes[] = {"TavrinEntity", "MapPlayer", "Player", "GroupManager", "WorldEntity", "DynWorldEntity"};
	for (const char* name : classes)
	{
		std::string lower(name);
		// Changes ASCII capitals only, by their distance from 'A': "MapPlayer" becomes
		// "mapplayer".
		for (char& c : lower)
			c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
		for (const std::string& asked : {std::string(name), lower})
		{
			// The factory's caller owns the new entity here, so the smart pointer deletes it at
			// the end of each round.
			std::unique_ptr<NEntity> made(NEntityFactory::ConstructEntity(NHashedString(asked.c_str())));
			ASSERT_NE(made, nullptr) << asked;
			EXPECT_TRUE(made->IsA(NHashedString(name))) << asked;
			// Compared in addition to IsA(), which a class derived from the expected one would
			// pass as well.
			EXPECT_EQ(made->GetClassName(), NHashedString(name)) << asked << ": exactly that class";
		}
	}
}

// Separates the two tables by asking for the engine's class both ways: null from the game's table,
// an object through the factory. The names of base classes must give null even from the factory.
TEST_F(EntityTable, AnswersOnlyItsOwnClassesAndANewObjectEachTime)
{
	EXPECT_EQ(TavrinEntityCreationCallbacks::ExtendedEntityCreation(NHashedString("NEntity")), nullptr)
	    << "the engine's class";
	std::unique_ptr<NEntity> plain(NEntityFactory::ConstructEntity(NHashedString("NEntity")));
	EXPECT_NE(plain, nullptr) << "answered by the engine's table";
	// Neither table has a row for these, so a definition cannot create a bare "PlayerBase" or
	// "NActorEntity".
	for (const char* base : {"PlayerBase", "NActorEntity", "NoSuchClass"})
		EXPECT_EQ(NEntityFactory::ConstructEntity(NHashedString(base)), nullptr) << base;
	std::unique_ptr<NEntity> first(NEntityFactory::ConstructEntity(NHashedString("Player")));
	// Both players are alive when their addresses are compared; had the first been deleted
	// already, the second could have been given the same memory.
	std::unique_ptr<NEntity> second(NEntityFactory::ConstructEntity(NHashedString("Player")));
	ASSERT_NE(first, nullptr);
	EXPECT_NE(first.get(), second.get()) << "two requests, two players";
	std::unique_ptr<NEntity> manager(NEntityFactory::ConstructEntity(NHashedString("GroupManager")));
	ASSERT_NE(manager, nullptr);
	// The component must be there right after construction, as no definition has been applied to
	// this entity.
	EXPECT_NE(manager->GetComponent<NDataComponent>(), nullptr) << "the store of the group values";
}
