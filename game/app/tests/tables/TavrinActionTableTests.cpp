// The game's action table through the engine's logic: its keywords, its answers, the token list it
// receives, and the world and progression actions on built entities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTablesFixture.h"
#include "crt/HUDComponent.h"
#include "combat/LootComponent.h"
#include "entity/GenericData.h"
#include "entity/NComponentParking.h"
#include "entity/NDataComponent.h"
#include "objects/GroupComponent.h"
#include "objects/GroupManager.h"
#include "objects/TeleportComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NSpatialComponent.h"
#include "player/Player.h"
#include "presentation/NRenderableComponent.h"
#include "sequences/BossIntro.h"
#include "sequences/DoorTransition.h"
#include "world/EventLockComponent.h"
#include "world/WorldComponent.h"

namespace
{

// The first test checks this list in both directions: its 44 distinct names must equal the table's
// entry count, and each must be found in it. A keyword added to or dropped from the game's table
// therefore needs the same change here.
const char* const Keywords[] = {
    "teleport",
    "groupset",
    "groupget",
    "playsound",
    "playfx",
    "shake",
    "setgrav",
    "killvel",
    "setvel",
    "setacc",
    "fakedelete",
    "reprop",
    "blowup",
    "explode",
    "equip",
    "unequip",
    "droploot",
    "setattackrate",
    "crawl",
    "zip",
    "fly",
    "brake",
    "initflying",
    "eventlock",
    "setnextthrow",
    "setnextatt",
    "setdeftarget",
    "setbgmusicoverride",
    "setbgmusic",
    "oneup",
    "bossintro",
    "playbossintro",
    "sethudvis",
    "buy",
    "sell",
    "addtoinv",
    "remfrominv",
    "orbishack",
    "dmgmod",
    "trysecweapswap",
    "contact",
    "incngp",
    "cyclesuccession",
    "recordevent",
};

// Shifts just the letters 'a' to 'z' and leaves every other character alone, so the result does
// not depend on the locale: "zip" gives "ZIP".
std::string Upper(const char* text)
{
	std::string out(text);
	for (char& c : out)
		c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
	return out;
}

// A table asked after the game's: it records the token lists of "record" lines and counts every
// keyword that reaches it.
std::vector<std::vector<std::string>> gRecorded;
// Zero after a run shows that an earlier table answered. It is a separate counter because a
// keyword the recorder turns down leaves no trace in gRecorded.
int gReachedRecorder = 0;
// Follows the contract of an action table: true means the keyword was answered, false that it was
// not known here. Both handles are left unnamed because the recorder looks at the text alone.
bool RecordingAction(const NHashedString& verb, const NUtilVector<NString>& tokens, NHandle, NHandle)
{
	// Counted before the keyword is compared, so that a game keyword falling through shows up even
	// though the recorder then refuses it.
	++gReachedRecorder;
	if (verb != NHashedString("record"))
		return false;
	std::vector<std::string> line;
	// Starts at token 0, so the keyword is part of each recorded line: "record Boss" would be kept
	// as "record", "Boss".
	for (uint32_t i = 0; i < tokens.Count; ++i)
		line.emplace_back(tokens.Data[i].getString());
	gRecorded.push_back(line);
	return true;
}

// Gives the action tests two ways in. Run hands a token list straight to the applicator and
// returns whether a table answered, while NLogicCore::Action takes a whole line as the game's
// logic does and is judged by its effects.
class ActionTable : public GameTablesFixture
{
protected:
	void SetUp() override
	{
		GameTablesFixture::SetUp();
		// The recorder's state is global and outlives a test, so lines and counts left by an
		// earlier test would otherwise be taken for this one's.
		gRecorded.clear();
		gReachedRecorder = 0;
		NLogicApplicator::AddActionCallback(&RecordingAction);
	}
	// The text must hold at least one token, because the first is read as the keyword without a
	// check. Handles left out are null, which suits keywords that work on the world or the player
	// instead of on self.
	static bool Run(const char* text, NHandle self = NHandle(), NHandle other = NHandle())
	{
		NUtilVector<NString> tokens;
		NString(text).Tokenize(tokens);
		// The keyword is passed twice, hashed as the verb and again as token 0, so the first
		// argument of a line sits at index 1.
		return NLogicApplicator::RunAction(NHashedString(tokens.Data[0].getString()), tokens, self, other);
	}
};

} // namespace

TEST_F(ActionTable, KnowsItsKeywordsInAnyCaseAndAnswersThemEvenWithoutArguments)
{
	TavrinTables::TryJoin();
	// Equal counts and a successful lookup of each listed name together prove that the table holds
	// these keywords and no others. The lookups alone would miss an extra entry.
	EXPECT_EQ(RowTables::Verbs.Count, sizeof(Keywords) / sizeof(Keywords[0]));
	for (const char* keyword : Keywords)
	{
		EXPECT_TRUE(RowTables::Verbs.exists(NHashedString(keyword))) << keyword;
		// The table was just searched with the lower-case name and is now run with the upper-case
		// one, so "teleport" and "TELEPORT" have to lead to the same entry. With one token in the
		// list, the action must also cope with having no arguments to read.
		EXPECT_TRUE(Run(Upper(keyword).c_str())) << Upper(keyword) << ": answered without arguments";
	}
	// This check has to stay ahead of "nosuchkeyword" below, which does reach the recorder and
	// raises the count.
	EXPECT_EQ(gReachedRecorder, 0) << "no game keyword falls through to a later table";
	// Asks the game's table directly rather than through Run, where an answer from the engine for
	// "damage" or "spawn" could not be told from the game's own.
	EXPECT_FALSE(
	    TavrinActionCallbacks::ExtendedAction(NHashedString("damage"), NUtilVector<NString>(), NHandle(), NHandle()))
	    << "the engine's keyword is not the game's";
	EXPECT_FALSE(
	    TavrinActionCallbacks::ExtendedAction(NHashedString("spawn"), NUtilVector<NString>(), NHandle(), NHandle()));
	EXPECT_FALSE(Run("nosuchkeyword 1 2")) << "neither table knows it";
}

TEST_F(ActionTable, PairsShareOneFunction)
{
	TavrinTables::TryJoin();
	// The lookup returns a pointer to the stored function, so the checks below dereference it.
	// Comparing the pointers themselves would compare two places in the table, which differ even
	// when both hold the same function.
	const char* pairs[][2] = {{"blowup", "explode"},
	                          {"setnextthrow", "setnextatt"},
	                          {"setbgmusicoverride", "setbgmusic"},
	                          {"bossintro", "playbossintro"}};
	for (const auto& pair : pairs)
		EXPECT_EQ(*RowTables::Verbs(NHashedString(pair[0])), *RowTables::Verbs(NHashedString(pair[1])))
		    << pair[0] << " and " << pair[1];
	// A counter-example: these two keywords both leave the entity unchanged, yet have their own
	// functions. It shows that the comparison above can tell functions apart.
	EXPECT_NE(*RowTables::Verbs(NHashedString("oneup")), *RowTables::Verbs(NHashedString("cyclesuccession")));
}

TEST_F(ActionTable, AQuotedFileNameIsOneTokenAndAnUnquotedOneThree)
{
	// The symbol table start-up seeds.
	NString::SeedStandardSymbols();
	// Quotes keep the space and the dot inside one token and are themselves removed. Without them
	// the dot is a symbol and splits off, so "Boss.ndd" arrives as "Boss", "." and "ndd", which an
	// action expecting one file name has to allow for.
	NLogicCore::Action(NString("record \"Boss Key.ndd\""), NHandle(), NHandle());
	NLogicCore::Action(NString("record Boss.ndd"), NHandle(), NHandle());
	NLogicCore::Action(NString(""), NHandle(), NHandle());
	ASSERT_EQ(gRecorded.size(), 2u) << "an empty line reaches no table";
	EXPECT_EQ(gRecorded[0], (std::vector<std::string>{"record", "Boss Key.ndd"}));
	EXPECT_EQ(gRecorded[1], (std::vector<std::string>{"record", "Boss", ".", "ndd"}));
	// The symbols are shared by all strings. Left in place, they would change how lines containing
	// a dot are split in tests that run later.
	NString::Symbols.clear();
}

TEST_F(ActionTable, OneUpAndCycleSuccessionChangeNothing)
{
	// The value 3 is there so that a change in either direction would show. The recorder's count
	// is checked as well, since an unanswered line would leave the value alone too.
	Defs.Add("Member.ndd", "<Data><Datum Name=\"Lives\" Type=\"Int\" Value=\"3\"/></Data>");
	NEntity* member = Build("Member.ndd");
	ASSERT_NE(member, nullptr);
	EXPECT_TRUE(Run("oneup 1 2", member->GetHandle()));
	EXPECT_TRUE(Run("cyclesuccession", member->GetHandle()));
	GenericData lives;
	ASSERT_TRUE(member->GetComponent<NDataComponent>()->GetValue(NHashedString("Lives"), lives));
	EXPECT_EQ(lives.GetInt(), 3);
	EXPECT_EQ(gReachedRecorder, 0);
	NEntityFactory::DestroyEntity(member);
}

// ---- World and progression actions ----

TEST_F(ActionTable, GroupSetThenGroupGetCopyAValueBetweenMembersOfOneGroupOnly)
{
	// The three starting values differ so that each result names its source. The lever files 5,
	// the gate goes from 0 to 5, and the entity in "Doors" stays at 7. "Levers" and "LEVERS" are
	// spelt differently on purpose, as they must count as one group.
	Defs.Add("Lever.ndd", "<Group Name=\"Levers\"/><Data><Datum Name=\"Pulled\" Type=\"Int\" Value=\"5\"/></Data>");
	Defs.Add("Gate.ndd", "<Group Name=\"LEVERS\"/><Data><Datum Name=\"Pulled\" Type=\"Int\" Value=\"0\"/></Data>");
	Defs.Add("Other.ndd", "<Group Name=\"Doors\"/><Data><Datum Name=\"Pulled\" Type=\"Int\" Value=\"7\"/></Data>");
	NEntity* manager = NEntityFactory::ConstructEntity(NHashedString("GroupManager"));
	// Both keywords go through this manager, so it has to be in place before the first line runs.
	// The value is not passed from entity to entity: groupset files it here and groupget fetches
	// it later.
	Game.groupManager = manager;
	NEntity* lever = Build("Lever.ndd");
	NEntity* gate = Build("Gate.ndd");
	NEntity* other = Build("Other.ndd");
	ASSERT_TRUE(lever != nullptr && gate != nullptr && other != nullptr);

	NLogicCore::Action(NString("groupset Pulled"), lever->GetHandle(), NHandle());
	GenericData stored;
	EXPECT_TRUE(Cast<GroupManager>(manager)->GetData(NHashedString("levers"), NHashedString("pulled"), stored))
	    << "kept under GROUP_Levers_Pulled, in any case";
	NLogicCore::Action(NString("groupget Pulled"), gate->GetHandle(), NHandle());
	NLogicCore::Action(NString("groupget Pulled"), other->GetHandle(), NHandle());
	GenericData value;
	ASSERT_TRUE(gate->GetComponent<NDataComponent>()->GetValue(NHashedString("Pulled"), value));
	EXPECT_EQ(value.GetInt(), 5) << "the lever's value reached the gate";
	ASSERT_TRUE(other->GetComponent<NDataComponent>()->GetValue(NHashedString("Pulled"), value));
	EXPECT_EQ(value.GetInt(), 7) << "another group keeps its own";

	// The keyword alone reads no argument.
	EXPECT_TRUE(Run("groupset", gate->GetHandle()));
	EXPECT_TRUE(Run("groupget", gate->GetHandle()));
	ASSERT_TRUE(gate->GetComponent<NDataComponent>()->GetValue(NHashedString("Pulled"), value));
	EXPECT_EQ(value.GetInt(), 5);

	for (NEntity* entity : {lever, gate, other})
		NEntityFactory::DestroyEntity(entity);
	// The game's pointer is cleared before the manager is deleted, and the group's members are
	// destroyed earlier still, while the manager exists.
	Game.groupManager = nullptr;
	delete manager;
}

TEST_F(ActionTable, FakeDeleteHidesStopsCollisionAndDropsRidersYetTheTokenStillFindsIt)
{
	Defs.Add("Platform.ndd", "<Spatial/><Renderable/><Basing/>"
	                         "<Collision><Primitive Name=\"Body\" Type=\"Box\" Default=\"true\">"
	                         "<Extents><Vector X=\"8\" Y=\"8\"/></Extents></Primitive></Collision>");
	Defs.Add("Rider.ndd", "<Spatial/><Basing/>");
	NEntity* platform = Build("Platform.ndd");
	NEntity* rider = Build("Rider.ndd");
	ASSERT_TRUE(platform != nullptr && rider != nullptr);
	NBasingComponent* basing = platform->GetComponent<NBasingComponent>();
	ASSERT_NE(basing, nullptr);
	// The link between platform and rider is set up by hand on both sides: the platform lists the
	// rider as a child and the rider names the platform as its base. Both permission flags are
	// raised before the rider is added.
	basing->bCanBeParent = true;
	rider->GetComponent<NBasingComponent>()->bCanBeChild = true;
	basing->TryAddChild(rider);
	rider->GetComponent<NBasingComponent>()->Base = platform;
	NCollisionComponent* collision = platform->GetComponent<NCollisionComponent>();
	ASSERT_NE(collision, nullptr);
	// The lookup yields a pointer to the stored primitive pointer, so both levels are checked
	// before use. Collision is then confirmed to be on, without which the later "off" would prove
	// nothing.
	NCollisionInterface** body = collision->NamedPrimitives(NHashedString("Body"));
	ASSERT_TRUE(body != nullptr && *body != nullptr);
	ASSERT_TRUE((*body)->GetCollision());

	EXPECT_TRUE(Run("fakedelete", platform->GetHandle())) << "the keyword alone does nothing";
	EXPECT_TRUE((*body)->GetCollision());
	// Self is the rider and other is the platform, so the checks that follow show that the
	// argument picks the target, not the handle the line runs from.
	EXPECT_TRUE(Run("fakedelete Other", rider->GetHandle(), platform->GetHandle()));
	EXPECT_FALSE(platform->GetComponent<NRenderableComponent>()->bPreservedVis) << "hidden";
	EXPECT_FALSE((*body)->GetCollision()) << "out of collision";
	EXPECT_EQ(basing->Children.Count, 0u) << "its rider dropped";
	EXPECT_FALSE(basing->bCanBeParent);
	EXPECT_FALSE(basing->bCanBeChild);
	EXPECT_EQ(NLogicCore::ResolveEntityFromToken(NHashedString("Other"), rider->GetHandle(), platform->GetHandle()),
	          platform)
	    << "not deleted: the token still finds it";
	NEntityFactory::DestroyEntity(rider);
	NEntityFactory::DestroyEntity(platform);
}

TEST_F(ActionTable, EventLockCountsOnTheWorldEntityAndTellsTheGameOnce)
{
	// The world entity lives on the stack, so the game's pointer to it must be cleared before the
	// test returns.
	NEntity world(EEnforcement_None);
	world.AddComponent<WorldComponent>();
	EventLockComponent* lock = world.AddComponent<EventLockComponent>();
	Game.worldEntity = &world;
	EXPECT_TRUE(Run("eventlock"));
	EXPECT_EQ(lock->LockCounter, 0) << "the keyword alone changes nothing";
	NLogicCore::Action(NString("eventlock true"), NHandle(), NHandle());
	EXPECT_TRUE(Game.world.RebuildRequested) << "0 to 1";
	// The flag is lowered by hand so that a second request would be visible. The counter goes from
	// 0 to 1, then 2, then back to 1, and neither of the last two steps may raise the flag again.
	Game.world.RebuildRequested = false;
	NLogicCore::Action(NString("eventlock true"), NHandle(), NHandle());
	NLogicCore::Action(NString("eventlock false"), NHandle(), NHandle());
	EXPECT_EQ(lock->LockCounter, 1);
	EXPECT_FALSE(Game.world.RebuildRequested) << "told once, when the first line raised it";
	Game.worldEntity = nullptr;
}

namespace
{
// A loot component that records the drops asked of it.
class RecordingLoot : public LootComponent
{
	// Declares LootComponent as the parent type. The action knows nothing of the recording class
	// and has to find it as a loot component.
	NRTTI_DECLARE(RecordingLoot, LootComponent)

public:
	explicit RecordingLoot(EEnforcement) : LootComponent(EEnforcement_None) {}
	// Replaces the real drop, so nothing is rolled or spawned. The null check is overwritten on
	// each call and describes the latest drop alone.
	void DropLoot(NVec2* position, NHashedString* opportunity) override
	{
		++Drops;
		bNulls = position == nullptr && opportunity == nullptr;
	}
	int Drops = 0;
	bool bNulls = false;
};

// A player that counts the set-ups of its physics.
class RecordingPlayer : public Player
{
	NRTTI_DECLARE(RecordingPlayer, Player)

public:
	explicit RecordingPlayer(EEnforcement) : Player(EEnforcement_None) {}
	// Does not call the base version, so the player needs no physics components for the count to
	// work.
	void SetUpPhysComp() override { ++SetUps; }
	int SetUps = 0;
};
} // namespace

TEST_F(ActionTable, DropLootAndRepropReachTheirComponentAndThePlayer)
{
	NEntity chest(EEnforcement_None);
	RecordingLoot* loot = chest.AddComponent<RecordingLoot>();
	NLogicCore::Action(NString("droploot 1 2"), loot->GetHandle(), NHandle());
	EXPECT_EQ(loot->Drops, 1) << "from the component's own handle";
	NLogicCore::Action(NString("droploot"), chest.GetHandle(), NHandle());
	EXPECT_EQ(loot->Drops, 2) << "from the entity's handle";
	// Speaks for the second line, the one without arguments, since that call overwrote what
	// "droploot 1 2" had left.
	EXPECT_TRUE(loot->bNulls) << "no position, no opportunity: every roll at the drop point";

	EXPECT_TRUE(Run("reprop")) << "no player: nothing to set up";
	RecordingPlayer player(EEnforcement_None);
	Game.playerEntity = &player;
	NLogicCore::Action(NString("reprop"), NHandle(), NHandle());
	EXPECT_EQ(player.SetUps, 1);
	Game.playerEntity = nullptr;
}

TEST_F(ActionTable, BossIntroPlacesItsEntityAndRestartsForANewBoss)
{
	Defs.Add("BossIntro.ndd", "<Spatial/>");
	NEntity first(EEnforcement_None);
	NEntity second(EEnforcement_None);
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	const NHashedString name(BossIntro::Name);

	NLogicCore::Action(NString("bossintro 16"), first.GetHandle(), NHandle());
	// No update has run between these two lines, so the first intro is still waiting to start. The
	// later "bossintro" meets a running intro instead, and that one is replaced.
	NLogicCore::Action(NString("playbossintro"), second.GetHandle(), NHandle());
	subroutines->Update(0.0f, 0.0f, 2);
	BossIntro* running = static_cast<BossIntro*>(subroutines->GetSubroutine(name));
	ASSERT_NE(running, nullptr);
	EXPECT_EQ(running->Boss.Get(), &first) << "two lines before an update start one intro, the first";
	NSubroutineMgr::NSubroutineRecord* record = subroutines->GetRecordWithName(name);
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->priority, 0);
	EXPECT_FLOAT_EQ(running->timeLimit, 8.85f);
	NEntity* intro = Cast<NEntity>(running->IntroEntity.Get());
	ASSERT_NE(intro, nullptr) << "built from \"BossIntro.ndd\"";
	const NVec3 at = intro->GetComponent<NSpatialComponent>()->Game_Curr.Position;
	EXPECT_FLOAT_EQ(at.x, 128.0f);
	// The argument is added to the resting height: 200 + 16 = 216. The restarted intro, given no
	// argument, stands at 200.
	EXPECT_FLOAT_EQ(at.y, 216.0f) << "16 pixels below its place";

	// A handle is kept because it reads null once the entity is gone. The plain pointer would go
	// on holding the old address, which is why it is fetched again after the restart.
	const NHandle firstIntro = running->IntroEntity;
	NLogicCore::Action(NString("bossintro"), second.GetHandle(), NHandle());
	EXPECT_EQ(firstIntro.Get(), nullptr) << "the running intro ended at once, its entity with it";
	subroutines->Update(0.0f, 0.0f, 2);
	running = static_cast<BossIntro*>(subroutines->GetSubroutine(name));
	ASSERT_NE(running, nullptr);
	EXPECT_EQ(running->Boss.Get(), &second) << "restarted for the new boss";
	intro = Cast<NEntity>(running->IntroEntity.Get());
	ASSERT_NE(intro, nullptr);
	EXPECT_FLOAT_EQ(intro->GetComponent<NSpatialComponent>()->Game_Curr.Position.y, 200.0f) << "no offset";
}

namespace
{
// Sets up a room to leave: a teleporter and a bystander among the dynamic entities, and a player
// outside that list who has to survive the teleport.
class Teleports : public ActionTable
{
protected:
	void SetUp() override
	{
		ActionTable::SetUp();
		// The "record after" action is a witness: it leaves a line in gRecorded if the event
		// carries on past its teleport.
		Defs.Add("Teleporter.ndd", "<Teleport><Event Name=\"OnUse\"><Action Text=\"teleport Self Exit\"/>"
		                           "<Action Text=\"record after\"/></Event></Teleport><Spatial/>");
		Defs.Add("Bystander.ndd", "<Spatial/>");
		Defs.Add("Hero.ndd", "<Renderable/>");
		Teleporter = Build("Teleporter.ndd");
		Bystander = Build("Bystander.ndd");
		Hero = Build("Hero.ndd");
		ASSERT_TRUE(Teleporter != nullptr && Bystander != nullptr && Hero != nullptr);
		TeleportComponent* teleport = Teleporter->GetComponent<TeleportComponent>();
		// The last argument is the name a line asks for: "Exit" leads to "Vault", and the null
		// name to "Lobby".
		teleport->AddDestination(NHashedString("Vault"), NPoint(2, 3), NHashedString("Arrival"), true,
		                         NHashedString("Exit"));
		teleport->AddDestination(NHashedString("Lobby"), NPoint(1, 0), gNullStr, true, gNullStr);
		Game.DynamicEntities.push(Teleporter);
		Game.DynamicEntities.push(Bystander);
		Game.playerEntity = Hero;
	}
	void TearDown() override
	{
		// The transition goes first because ending one can show the player again, which needs Hero
		// alive. Hero is not a dynamic entity, so it is destroyed separately, after the game's
		// pointer to it is cleared.
		NSubroutineMgr::DestroyInstance();
		Game.ClearDynamicEntities(false);
		Game.playerEntity = nullptr;
		NEntityFactory::DestroyEntity(Hero);
		ActionTable::TearDown();
	}
	// Null when no transition is filed under this name. The cast is unchecked and relies on the
	// name belonging to a DoorTransition.
	DoorTransition* Running()
	{
		return static_cast<DoorTransition*>(
		    NSubroutineMgr::GetInstance()->GetSubroutine(NHashedString("Door Transition")));
	}

	NEntity* Teleporter = nullptr;
	NEntity* Bystander = nullptr;
	NEntity* Hero = nullptr;
};
} // namespace

TEST_F(Teleports, ReadTheDestinationThenClearTheRoomHideThePlayerAndRunTheDoorTransition)
{
	struct Case
	{
		const char* Line;
		const char* Map;
		NPoint Room;
	};
	const Case cases[] = {
	    {"teleport Self", "Lobby", NPoint(1, 0)},         // one argument: the null-named destination
	    {"teleport Ignored Exit", "Vault", NPoint(2, 3)}, // argument 1 is not read
	    {"teleport Self null", "Lobby", NPoint(1, 0)},    // NULL in any case is the null name
	};
	for (const Case& c : cases)
	{
		// Fetched anew on each pass, because the teleport before destroyed the entity that owned
		// the last one.
		TeleportComponent* teleport = Teleporter->GetComponent<TeleportComponent>();
		NLogicCore::Action(NString(c.Line), teleport->GetHandle(), NHandle());
		DoorTransition* door = Running();
		ASSERT_NE(door, nullptr) << c.Line;
		EXPECT_EQ(door->TargetMap, NHashedString(c.Map)) << c.Line;
		EXPECT_EQ(door->TargetRoom.x, c.Room.x) << c.Line;
		EXPECT_EQ(door->TargetRoom.y, c.Room.y) << c.Line;
		EXPECT_EQ(Game.DynamicEntities.Count, 0u) << c.Line << ": every dynamic entity went";
		// Checked in the first case alone: from the second on, the new teleport ends the
		// transition before it, and that shows the player again.
		if (&c == &cases[0])
		{
			EXPECT_FALSE(Hero->GetComponent<NRenderableComponent>()->bPreservedVis) << "the player hidden";
		}
		// The next case's teleporter.
		Teleporter = Build("Teleporter.ndd");
		// Destinations are added by code and are not part of the definition, so a newly built
		// teleporter has none until both are added again.
		Teleporter->GetComponent<TeleportComponent>()->AddDestination(
		    NHashedString("Vault"), NPoint(2, 3), NHashedString("Arrival"), true, NHashedString("Exit"));
		Teleporter->GetComponent<TeleportComponent>()->AddDestination(NHashedString("Lobby"), NPoint(1, 0), gNullStr,
		                                                              true, gNullStr);
		Game.DynamicEntities.push(Teleporter);
	}
	EXPECT_EQ(Running()->TargetEntry, gNullStr) << "an empty entry reads as the null name";
	EXPECT_EQ(NSubroutineMgr::GetInstance()->records.Count, 1u) << "each teleport restarted the one transition";
	// The transition that a later teleport finishes shows the player again, after that teleport hid it.
	EXPECT_TRUE(Hero->GetComponent<NRenderableComponent>()->bPreservedVis);

	// An unknown name files and uses an empty destination.
	NLogicCore::Action(NString("teleport Self Nowhere"), Teleporter->GetHandle(), NHandle());
	ASSERT_NE(Running(), nullptr);
	EXPECT_EQ(Running()->TargetMap, gNullStr);
}

TEST_F(Teleports, TheTeleportersOwnComponentsOutliveTheLineThatDestroysIt)
{
	TeleportComponent* teleport = Teleporter->GetComponent<TeleportComponent>();
	const NHandle entity = Teleporter->GetHandle();
	const NHandle component = teleport->GetHandle();
	{
		// An outer logic call, as a script event is.
		NLogicCallScope outer;
		// The outer scope keeps this line from being the outermost logic call. Without it the
		// parked component would be deleted as soon as the line returned, before the checks below
		// could see it waiting.
		NLogicCore::Action(NString("teleport Self Exit"), component, NHandle());
		EXPECT_EQ(entity.Get(), nullptr) << "the entity went at once";
		EXPECT_EQ(component.Get(), teleport) << "its running component waits";
		EXPECT_TRUE(NComponentParking::IsParked(teleport));
		EXPECT_EQ(teleport->Owner, nullptr);
	}
	EXPECT_EQ(component.Get(), nullptr) << "deleted when the outermost logic call returned";
	EXPECT_EQ(NComponentParking::Parked.Count, 0u);
	Teleporter = nullptr;
}

TEST_F(Teleports, AnEventThatTeleportsItsOwnEntityStopsThere)
{
	TeleportComponent* teleport = Teleporter->GetComponent<TeleportComponent>();
	const NHandle entity = Teleporter->GetHandle();
	// No outer scope is opened here, so the event itself is the outermost logic call, and the
	// parked list must be empty once it returns.
	teleport->RunEvent(NHashedString("OnUse"), entity, NHandle());
	Teleporter = nullptr;
	EXPECT_EQ(entity.Get(), nullptr);
	ASSERT_NE(Running(), nullptr);
	EXPECT_EQ(Running()->TargetMap, NHashedString("Vault"));
	EXPECT_TRUE(gRecorded.empty()) << "no line of the event ran after the teleport";
	EXPECT_EQ(NComponentParking::Parked.Count, 0u);
}

TEST_F(ActionTable, SetHUDVisHidesAndShowsThePlayersHUDBesideOtherReasons)
{
	EXPECT_TRUE(Run("sethudvis false")) << "no player: nothing to hide";
	NEntity player(EEnforcement_None);
	Game.playerEntity = &player;
	EXPECT_TRUE(Run("sethudvis false")) << "a player without a HUD";
	// Added after the two lines above, which had no HUD to act on, so it starts without their
	// reason.
	HUDComponent* hud = player.AddComponent<HUDComponent>();
	const NHashedString staging(HUDComponent::StagingSuppression);

	NLogicCore::Action(NString("sethudvis false"), NHandle(), NHandle());
	EXPECT_TRUE(hud->IsSuppressed());
	NLogicCore::Action(NString("sethudvis false"), NHandle(), NHandle());
	NLogicCore::Action(NString("sethudvis true"), NHandle(), NHandle());
	// Two "false" lines are undone by one "true". A counter, such as the event lock uses, would
	// stand at 2 - 1 = 1 and keep the HUD hidden.
	EXPECT_FALSE(hud->IsSuppressed()) << "the set holds each reason once";
	NLogicCore::Action(NString("sethudvis"), NHandle(), NHandle());
	EXPECT_FALSE(hud->IsSuppressed()) << "without its argument nothing changes";

	// A second reason, added directly, shows that "sethudvis true" takes back its own reason and
	// not those of others. The HUD returns when the last reason is gone.
	hud->AddSuppression(staging);
	NLogicCore::Action(NString("sethudvis false"), NHandle(), NHandle());
	NLogicCore::Action(NString("sethudvis true"), NHandle(), NHandle());
	EXPECT_TRUE(hud->IsSuppressed()) << "a staging card still hides it";
	hud->RemoveSuppression(staging);
	EXPECT_FALSE(hud->IsSuppressed());
	Game.playerEntity = nullptr;
}
