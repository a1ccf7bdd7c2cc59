// The fights that hold the room, on the shipped content: City's boss room of seed 0x1092 (the quick
// start's "useprefab" of the boss piece, room (21, 2), Ironmaw) is held while the boss lives (the
// room beside it answers as solid and a player walking out through the open floor is kept in) and
// open once it died; the lock the boss holds goes with it when the room is left, comes back once when
// it is built again (also from a save, whose damaged count loads as none), and a death under
// "nogameover" that stands the player again in the boss's room leaves the room held until the boss
// dies, while the run's other ways on hold nothing. Two enemies of a challenge room hold it as a count.
// Each step is one fixed step and one rendered frame of 1/64 s.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "sequences/GameSceneTest.h"
#include "app/TavrinGame.h"
#include "components/DamageInstance.h"
#include "components/NEntityFactory.h"
#include "components/NGUIDComponent.h"
#include "components/NGodModeComponent.h"
#include "components/NHealthComponent.h"
#include "components/NNameComponent.h"
#include "core/NEntity.h"
#include "core/NLogger.h"
#include "entity/NSerialResource.h"
#include "physics/NSpatialComponent.h"
#include "player/Player.h"
#include "player/tests/HeldController.h"
#include "procgen/SeedComponent.h"
#include "sequences/BossIntro.h"
#include "sequences/Staging_Death.h"
#include "sequences/Staging_GameOver.h"
#include "ui/NSubroutineMgr.h"
#include "world/EventLockComponent.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"

namespace eventlockscene
{

constexpr float Dt = 1.0f / 64.0f;
const NPoint BossRoom(21, 2);
const NPoint RoomBeside(22, 2);
// The boss room's floor (tile row 22); its right wall is open from row 16 down to it.
constexpr float FloorTop = 176.0f;

uint32_t BossSeed()
{
	return 0x1092u;
}

// The event lock's "Dev Error: " lines logged while the console filter below is installed.
std::vector<std::string> DevErrors;

class EventLockScene : public scenetest::GameSceneTest
{
protected:
	void SetUp() override
	{
		scenetest::GameSceneTest::SetUp();
		if (Rig == nullptr)
			return;
		SavedClock = SeedComponent::Clock;
		SeedComponent::Clock = &BossSeed;
	}
	void TearDown() override
	{
		if (SavedClock != nullptr)
			SeedComponent::Clock = SavedClock;
		scenetest::GameSceneTest::TearDown();
	}

	void Frame()
	{
		Game()->GameTime += Dt;
		Game()->update_game();
		// The rendered frame's two passes: the engine's clock (the boss intro) and the scaled game clock.
		NSubroutineMgr::GetInstance()->Update(Game()->GameTime, Dt, 1);
		NSubroutineMgr::GetInstance()->Update(Game()->GameTime, Dt, 4);
	}
	static bool Runs(const char* name)
	{
		return NSubroutineMgr::GetInstance()->IsSubroutineRunning(NHashedString(name, false));
	}
	// Frames while the subroutine runs, at most seconds long; whether it ended.
	bool PlayThrough(const char* name, float seconds)
	{
		for (int i = 0; i < static_cast<int>(seconds / Dt) && Runs(name); ++i)
			Frame();
		return !Runs(name);
	}

	// Starts the run in the boss room as the quick start does, with the boss's intro played through and
	// the player unhurt by the boss ("god"). False when any of it is missing.
	bool EnterBossRoom()
	{
		Game()->FixedStep = Dt;
		Game()->runStart.QuickStartAt(NString("XP_Tavrin Prefabs.xdd"), NString("City"), NPoint(0, 32), true);
		wc = Game()->GetWorldComponent();
		player = Cast<Player>(Game()->playerEntity);
		if (wc == nullptr || player == nullptr || wc->CurLoc.Room != BossRoom)
			return false;
		NGodModeComponent* god = player->GetComponent<NGodModeComponent>();
		if (god == nullptr)
			god = player->AddComponent<NGodModeComponent>();
		god->bEnabled = true;
		// The intro starts with the first step.
		Frame();
		return Runs(BossIntro::Name) && PlayThrough(BossIntro::Name, 30.0f);
	}
	static EventLockComponent* Lock()
	{
		TavrinGame* game = TavrinGame::GetInstance();
		return Resolve<EventLockComponent>(game != nullptr ? game->GetWorldComponent() : nullptr);
	}
	int Counter() const { return Lock() != nullptr ? Lock()->LockCounter : -999; }
	uint32_t CountNamed(const char* name) const
	{
		uint32_t count = 0;
		for (uint32_t i = 0; i < Game()->DynamicEntities.Count; ++i)
			if (NEntity* entity = Game()->DynamicEntities.Data[i])
				if (NNameComponent* named = entity->GetComponent<NNameComponent>())
					count += named->MyName == NHashedString(name, false) ? 1u : 0u;
		return count;
	}
	NEntity* FindNamed(const char* name) const
	{
		for (uint32_t i = 0; i < Game()->DynamicEntities.Count; ++i)
			if (NEntity* entity = Game()->DynamicEntities.Data[i])
				if (NNameComponent* named = entity->GetComponent<NNameComponent>())
					if (named->MyName == NHashedString(name, false))
						return entity;
		return nullptr;
	}
	// Kills the creature as the player's blow would and plays frames until it is gone (at most 5 s).
	bool KillAndWait(NEntity* creature)
	{
		NHealthComponent* health = creature != nullptr ? creature->GetComponent<NHealthComponent>() : nullptr;
		if (health == nullptr)
			return false;
		const NHandle gone = creature->GetHandle();
		DamageInstance hit;
		hit.Instigator = Game()->GetPlayerHandle();
		hit.Causer = Game()->GetPlayerHandle();
		hit.Target = gone;
		health->Kill(hit);
		for (int i = 0; i < static_cast<int>(5.0f / Dt) && gone.Get() != nullptr; ++i)
			Frame();
		return gone.Get() == nullptr;
	}
	// How many of the rows of the first column of the room beside answer as solid void, read from the
	// boss room.
	int VoidRowsBeside() const
	{
		int rows = 0;
		TavrinWorld& world = Game()->world;
		const int column = (RoomBeside.x - BossRoom.x) * RoomColumns;
		for (int row = 0; row < RoomRows; ++row)
			rows += world.GetCellType(BossRoom.x, BossRoom.y, column, row, RoomSet_Primary, &world.CurrentRect) ==
			                TT_VoidSolid
			            ? 1
			            : 0;
		return rows;
	}
	// Stands the player on the floor a step short of the room's right edge and holds right for half a
	// second: the room it is in afterwards.
	NPoint WalkOverTheRightEdge()
	{
		PlayerRoomContext room;
		NSpatialComponent* spatial = player->GetComponent<NSpatialComponent>();
		if (!WorldComponent::GetPlayerRoom(room) || spatial == nullptr)
			return NPoint(-1, -1);
		spatial->Game_Curr.Position = NVec3(room.Right - 12.0f, FloorTop - 8.0f, 0.0f);
		spatial->Game_Curr.Velocity = NVec3();
		spatial->Init();
		HeldController* controls = HeldController::Install(player, "MoveRight");
		controls->Value = 1.0f;
		for (int i = 0; i < static_cast<int>(0.5f / Dt) && wc->CurLoc.Room == BossRoom; ++i)
			Frame();
		controls->Value = 0.0f;
		return wc->CurLoc.Room;
	}

	uint32_t (*SavedClock)() = nullptr;
	WorldComponent* wc = nullptr;
	Player* player = nullptr;
};

TEST_F(EventLockScene, TheBossRoomIsHeldWhileTheBossLivesAndOpenAfterItDies)
{
	ASSERT_TRUE(EnterBossRoom()) << "the run starts in City's boss room (21, 2) and the intro ends";
	ASSERT_EQ(CountNamed("Ironmaw"), 1u) << "the boss piece's boss";
	ASSERT_NE(Lock(), nullptr) << "World.ndd carries the EventLock block";
	EXPECT_EQ(Counter(), 1) << "the boss holds one lock";
	EXPECT_EQ(VoidRowsBeside(), RoomRows) << "the room beside answers as solid while the boss lives";
	EXPECT_EQ(WalkOverTheRightEdge(), BossRoom) << "the player is kept in the room";
	EXPECT_FALSE(Runs("Room Transition"));

	ASSERT_TRUE(KillAndWait(FindNamed("Ironmaw"))) << "the boss dies";
	EXPECT_EQ(Counter(), 0) << "its death lowers its lock";
	EXPECT_LT(VoidRowsBeside(), RoomRows) << "the room beside is open again";
	EXPECT_EQ(WalkOverTheRightEdge(), RoomBeside) << "the player walks out of the room";
}

TEST_F(EventLockScene, TheBossLockGoesWithTheRoomAndComesBackOnce)
{
	ASSERT_TRUE(EnterBossRoom());
	ASSERT_EQ(Counter(), 1);

	// Left while the boss lives (a door, a teleport or a drop take the player out as this load does).
	LoadFlags flags;
	flags.bEarlyBuild = true;
	flags.bForceReload = true;
	Game()->rooms.PrimaryRoomLoad(NString("City"), RoomBeside, gNullStr, flags);
	Game()->rooms.CreatePendingEntities(false);
	Frame();
	ASSERT_EQ(wc->CurLoc.Room, RoomBeside);
	EXPECT_EQ(CountNamed("Ironmaw"), 0u);
	EXPECT_EQ(Counter(), 0) << "the room left behind holds nothing";

	Game()->rooms.PrimaryRoomLoad(NString("City"), BossRoom, gNullStr, flags);
	Game()->rooms.CreatePendingEntities(false);
	Frame();
	ASSERT_EQ(CountNamed("Ironmaw"), 1u) << "the boss is built again where it was left";
	EXPECT_EQ(Counter(), 1) << "one boss, one lock";

	// A save and a reload of it: the saved counter and the boss built again from the save.
	TavrinGame::DoQuickSave();
	Game()->DoQuickLoad();
	Frame();
	ASSERT_EQ(CountNamed("Ironmaw"), 1u) << "the reload builds the boss again";
	EXPECT_EQ(Counter(), 1) << "the reloaded boss holds one lock";

	ASSERT_TRUE(KillAndWait(FindNamed("Ironmaw")));
	EXPECT_EQ(Counter(), 0);
}

// What the player's death beside the living boss, or the run's end, leaves held: a row each, every row
// on a game of its own (a second quick start in one process lays the level out otherwise). A restart
// where the player last stood in the boss's room keeps the boss, and one at the level's start (the boss's
// room too, where the quick start began the level) builds the room and the boss again: either way the
// room is held until the boss dies. A restart in another room (the player last stood in the room beside
// before it came back), a death without "nogameover" (the game-over card, then the title), quitting and
// a new run after it hold nothing.
enum class Then
{
	RestartInTheRoom,
	RestartAtTheLevelsStart,
	RestartInAnotherRoom,
	GameOver,
	Quit,
	NewRun,
};

struct AfterDeathRow
{
	const char* Name;
	Then How;
	int Held; // the locks held afterwards
};

const AfterDeathRow AfterDeathRows[] = {
    {"RestartInTheBossRoom", Then::RestartInTheRoom, 1},
    {"RestartAtTheLevelsStartInTheBossRoom", Then::RestartAtTheLevelsStart, 1},
    {"RestartInAnotherRoom", Then::RestartInAnotherRoom, 0},
    {"Quit", Then::Quit, 0},
    {"NewRunAfterQuitting", Then::NewRun, 0},
    {"DeathWithoutNoGameOver", Then::GameOver, 0},
};

// A row's name stands for it in the cases' names.
void PrintTo(const AfterDeathRow& row, std::ostream* out)
{
	*out << row.Name;
}

class EventLockAfterDeathScene : public EventLockScene, public ::testing::WithParamInterface<AfterDeathRow>
{
};

TEST_P(EventLockAfterDeathScene, TheRoomIsHeldExactlyWhileItsCreaturesLive)
{
	const AfterDeathRow& c = GetParam();
	ASSERT_TRUE(EnterBossRoom());
	ASSERT_EQ(Counter(), 1);
	NEntity* boss = FindNamed("Ironmaw");
	ASSERT_NE(boss, nullptr);
	if (c.How == Then::Quit || c.How == Then::NewRun)
	{
		Game()->TerminateGameInProgress();
		if (c.How == Then::NewRun)
		{
			Game()->runStart.StartNewGameFromTitle();
			for (int i = 0; i < static_cast<int>(5.0f / Dt) && PlayerBase::IsStagingHappening(); ++i)
				Frame();
			ASSERT_FALSE(PlayerBase::IsStagingHappening()) << "the new run's level has begun";
			EXPECT_NE(Game()->GetWorldComponent()->CurLoc.Room, BossRoom) << "in the level's first room";
		}
		EXPECT_EQ(Counter(), c.Held);
		return;
	}

	NGodModeComponent* god = player->GetComponent<NGodModeComponent>();
	god->bEnabled = false;
	god->bNoGameOverEnabled = c.How != Then::GameOver;
	if (c.How == Then::RestartAtTheLevelsStart)
	{
		NPoint room;
		NVec3 position;
		(void)player->TakeSafeSpot(room, position);
	}
	if (c.How == Then::RestartInAnotherRoom)
	{
		// A second on the room beside's floor, then back: the boss built again, the player killed before
		// it stands anywhere in the boss's room.
		LoadFlags flags;
		flags.bEarlyBuild = true;
		flags.bForceReload = true;
		Game()->rooms.PrimaryRoomLoad(NString("City"), RoomBeside, gNullStr, flags);
		Game()->rooms.CreatePendingEntities(false);
		for (int i = 0; i < static_cast<int>(1.0f / Dt); ++i)
			Frame();
		Game()->rooms.PrimaryRoomLoad(NString("City"), BossRoom, gNullStr, flags);
		Game()->rooms.CreatePendingEntities(false);
		boss = FindNamed("Ironmaw");
		ASSERT_NE(boss, nullptr) << "the boss built again";
	}
	NHealthComponent* health = player->GetComponent<NHealthComponent>();
	ASSERT_NE(health, nullptr);
	DamageInstance hit;
	hit.Instigator = boss->GetHandle();
	hit.Causer = boss->GetHandle();
	hit.Target = player->GetHandle();
	health->Kill(hit);
	Frame();
	ASSERT_EQ(Counter(), 1) << "the boss holds its room as the player dies";
	for (int i = 0; i < static_cast<int>(10.0f / Dt) && !Runs(Staging_Death::Name); ++i)
		Frame();
	ASSERT_TRUE(Runs(Staging_Death::Name)) << "the player dies";
	if (c.How == Then::GameOver)
	{
		for (int i = 0; i < static_cast<int>(10.0f / Dt) && !Runs(Staging_GameOver::Name); ++i)
			Frame();
		ASSERT_TRUE(Runs(Staging_GameOver::Name)) << "the run ends";
		for (int i = 0; i < static_cast<int>(10.0f / Dt) && Runs(Staging_GameOver::Name); ++i)
			Frame();
		ASSERT_FALSE(Runs(Staging_GameOver::Name));
		EXPECT_EQ(Counter(), c.Held);
		return;
	}
	for (int i = 0; i < static_cast<int>(20.0f / Dt) && PlayerBase::IsStagingHappening(); ++i)
		Frame();
	ASSERT_FALSE(PlayerBase::IsStagingHappening()) << "the level starts again";
	EXPECT_EQ(Counter(), c.Held);
	if (c.How == Then::RestartInAnotherRoom)
	{
		EXPECT_NE(wc->CurLoc.Room, BossRoom);
		EXPECT_EQ(CountNamed("Ironmaw"), 0u) << "the boss went with its room";
		return;
	}

	ASSERT_EQ(wc->CurLoc.Room, BossRoom) << "the player stands again in the boss's room";
	ASSERT_EQ(CountNamed("Ironmaw"), 1u) << "the boss kept, or built again";
	god->bEnabled = true;
	EXPECT_EQ(VoidRowsBeside(), RoomRows) << "the room beside answers as solid while the boss lives";
	ASSERT_EQ(WalkOverTheRightEdge(), BossRoom) << "the player is kept in the room";
	ASSERT_TRUE(KillAndWait(FindNamed("Ironmaw")));
	EXPECT_EQ(Counter(), 0) << "its death lowers its lock";
	EXPECT_EQ(WalkOverTheRightEdge(), RoomBeside) << "the player walks out of the room";
}

INSTANTIATE_TEST_SUITE_P(Rows, EventLockAfterDeathScene, ::testing::ValuesIn(AfterDeathRows));

// A quick save beside the boss whose lock count is damaged: a count the room's creatures cannot have
// raised (the int's most, below 0, or -1 written in 32 bits) loads at once with one Dev Error line as
// no lock, and the boss built again from the save holds its room.
TEST_F(EventLockScene, ADamagedSavedCountLoadsAsNoneAndTheBossHoldsItsRoomAgain)
{
	ASSERT_TRUE(EnterBossRoom());
	ASSERT_EQ(Counter(), 1);
	NSerialResource* store = NSerialResource::GetInstance();
	const NPlayerProfile profile(Game()->saveProfile);
	const uint32_t worldGUID = NGUIDComponent::GetGUID(Game()->worldEntity->GetComponent<NGUIDComponent>());
	ASSERT_NE(worldGUID, NGUIDComponent::NoGUID) << "the world entity is saved";
	for (const char* count : {"2147483647", "-1", "4294967295"})
	{
		SCOPED_TRACE(count);
		// The quick save, its world package's count replaced.
		NEntityFactory::ForceSaveAllEntities();
		NSerialDataPackage package = store->GetDataSetRef(gNullStr).Packages[worldGUID];
		package.TopNode.GetChildForOutput(NHashedString("EventLock", false))
		    .GetChildForOutput(NHashedString("EZNode", false))
		    .SetKeyValue(NHashedString("LockCounter", false), count);
		store->SetSerialData(worldGUID, package, gNullStr);
		ASSERT_TRUE(store->Save(profile, store->GetSavedGame(profile, NHashedString("quicksave"))));

		DevErrors.clear();
		NLogger::GetInstance()->SetConsoleFilter(
		    [](const char* line)
		    {
			    if (std::strstr(line, "Dev Error: ") != nullptr && std::strstr(line, "event lock") != nullptr)
				    DevErrors.push_back(line);
			    return true;
		    });
		Game()->DoQuickLoad();
		NLogger::GetInstance()->SetConsoleFilter(nullptr);
		std::string said;
		for (const std::string& line : DevErrors)
			said += line + "\n";
		EXPECT_EQ(DevErrors.size(), 1u) << said;
		EXPECT_NE(said.find(std::string("Dev Error: the event lock's LockCounter ") + count +
		                    " is not from 0 to 65536; it counts as 0."),
		          std::string::npos)
		    << said;
		Frame();
		player = Cast<Player>(Game()->playerEntity);
		wc = Game()->GetWorldComponent();
		ASSERT_NE(player, nullptr);
		ASSERT_EQ(wc->CurLoc.Room, BossRoom);
		ASSERT_EQ(CountNamed("Ironmaw"), 1u) << "the boss built again from the save";
		EXPECT_EQ(Counter(), 1) << "it holds its room";
		EXPECT_EQ(VoidRowsBeside(), RoomRows);
		NGodModeComponent* god = player->GetComponent<NGodModeComponent>();
		if (god == nullptr)
			god = player->AddComponent<NGodModeComponent>();
		god->bEnabled = true;
		EXPECT_EQ(WalkOverTheRightEdge(), BossRoom) << "the player is kept in the room";
	}
}

TEST_F(EventLockScene, AChallengeRoomsEnemiesHoldItAsACount)
{
	ASSERT_TRUE(EnterBossRoom());
	ASSERT_TRUE(KillAndWait(FindNamed("Ironmaw")));
	ASSERT_EQ(Counter(), 0);

	// Two creatures as a challenge board gets them: the generator adds the enemy's event lock.
	NEntity* rats[2] = {};
	for (NEntity*& rat : rats)
	{
		NUtilVector<NHashedString> defs;
		defs.push(NHashedString("XK_Gutter Rat.ndd", false));
		defs.push(NHashedString("XK_Event Lock Enemy.ndd", false));
		rat = NEntityFactory::BuildEntity<NEntity>(defs, Game()->GetPlayerHandle(), NGUIDComponent::NoGUID);
		ASSERT_NE(rat, nullptr);
		Game()->DynamicEntities.push(rat);
	}
	// Each raises its lock at the end of the step it was built in.
	Frame();
	EXPECT_EQ(Counter(), 2) << "each enemy holds one lock";
	ASSERT_TRUE(KillAndWait(rats[0]));
	EXPECT_EQ(Counter(), 1) << "held while one lives";
	ASSERT_TRUE(KillAndWait(rats[1]));
	EXPECT_EQ(Counter(), 0) << "open when the last dies";
}

} // namespace eventlockscene
