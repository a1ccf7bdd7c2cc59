// The player's room change over a recording fake of the game and a live world: the exit test's table of crossings and
// hold-backs, what a decided exit does (stored start, placement, room load, camera shift, the transition it runs) and
// the offset query of the scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "components/NCameraComponent.h"
#include "components/NHealthComponent.h"
#include "core/NEntity.h"
#include "physics/NBasingComponent.h"
#include "player/Cam2DComponent.h"
#include "render/NCamera.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionInterface.h"
#include "physics/NCollisionSpace.h"
#include "physics/NSpatialComponent.h"
#include "player/Player.h"
#include "player/TransitionComponent.h"
#include "world/EventLockComponent.h"
#include "world/TavrinWorld.h"
#include "world/WorldComponent.h"
#include "player/tests/FakePlayerHost.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{

// The room being played and what the player's room change asked of the game: the test writes Room,
// Rooms and Running, and the fixture puts them into the live world before each step; Loaded, Runs and
// Shifts are the game's requests after it.
struct Recorder
{
	PlayerRoomContext Room;
	// Whether the game has a world component (a current room) at all.
	bool bWorld = true;
	// Rooms the world holds, by cell, with their four edges.
	std::map<std::pair<int, int>, std::vector<EdgeTransition>> Rooms;
	std::vector<std::string> Running;
	std::vector<NPoint> Loaded;
	std::vector<NVec3> Shifts;
	std::vector<FakePlayerHost::TransitionRun> Runs;
};

class PlayerRoomChange : public ::testing::Test
{
protected:
	void SetUp() override
	{
		WorldOwner = new NEntity(EEnforcement_None);
		Component = WorldOwner->AddComponent<WorldComponent>();
		Lock = WorldOwner->AddComponent<EventLockComponent>();
		Game.World = &World;
		Body = new Player(EEnforcement_None);
		Spatial = Body->AddComponent<NSpatialComponent>();
		Saved = Body->AddComponent<TransitionComponent>();
		// The body is the game's player unless a test says otherwise.
		Game.Player = Body;
		AddRoom(0, 0);
	}
	void TearDown() override
	{
		delete Body;
		delete WorldOwner;
		NCollisionSpace::DestroyInstance();
	}
	std::vector<EdgeTransition>& AddRoom(int x, int y) { return Rec.Rooms[{x, y}] = std::vector<EdgeTransition>(4); }
	// Puts the recorder's room, rooms, lock and running sequences into the world and the game.
	void Apply()
	{
		Game.Component = Rec.bWorld ? Component : nullptr;
		Component->CurLoc.Room = Rec.Room.Cell;
		World.CurrentRegionExtent[0] = Rec.Room.Top;
		World.CurrentRegionExtent[1] = Rec.Room.Bottom;
		World.CurrentRegionExtent[2] = Rec.Room.Left;
		World.CurrentRegionExtent[3] = Rec.Room.Right;
		Lock->LockCounter = Rec.Room.bLocked ? 1 : 0;
		World.Rooms.clear();
		for (const auto& [cell, edges] : Rec.Rooms)
			for (int e = 0; e < 4; ++e)
				World.Rooms[cell.first][cell.second].Edges[e] = edges[static_cast<size_t>(e)];
		Host.RunningSubroutines = std::set<std::string>(Rec.Running.begin(), Rec.Running.end());
	}
	// Moves the game's requests into the recorder.
	void Collect()
	{
		Rec.Loaded.insert(Rec.Loaded.end(), Host.LoadedRooms.begin(), Host.LoadedRooms.end());
		Rec.Shifts.insert(Rec.Shifts.end(), Host.CameraShifts.begin(), Host.CameraShifts.end());
		Rec.Runs.insert(Rec.Runs.end(), Host.Transitions.begin(), Host.Transitions.end());
		Host.LoadedRooms.clear();
		Host.CameraShifts.clear();
		Host.Transitions.clear();
	}
	// One step of the player from one position to another (velocity 60 along it).
	void Step(NVec3 from, NVec3 to)
	{
		Spatial->Game_Prev.Position = from;
		Spatial->Game_Prev.Velocity = NVec3(60.0f, 0.0f, 0.0f);
		Spatial->Game_Curr.Position = to;
		Spatial->Game_Curr.Velocity = NVec3(60.0f, 0.0f, 0.0f);
		Apply();
		Body->CheckTransitionRooms();
		Collect();
	}
	void TransitionRooms(NPoint dest, NPoint delta, NVec3 const& pos, NVec3 const& vel, EdgeTransition const& edge)
	{
		Apply();
		Body->TransitionRooms(dest, delta, pos, vel, edge);
		Collect();
	}
	void AddBox(float halfX, float halfY)
	{
		NCollisionComponent* collision = Body->AddComponent<NCollisionComponent>();
		NCollisionBox* box = new NCollisionBox(EEnforcement_None);
		box->HalfExtents = NVec3(halfX, halfY, 0.0f);
		collision->AddPrimitive(box, NHashedString("Body", false));
		collision->DefaultPrimitiveName = NHashedString("Body", false);
	}

	Recorder Rec;
	FakeWorldHost Game;
	FakePlayerHost Host{Game};
	TavrinWorld World;
	NEntity* WorldOwner = nullptr;
	WorldComponent* Component = nullptr;
	EventLockComponent* Lock = nullptr;
	Player* Body = nullptr;
	NSpatialComponent* Spatial = nullptr;
	TransitionComponent* Saved = nullptr;
};

TEST_F(PlayerRoomChange, CrossingsByEdge)
{
	struct Case
	{
		const char* Name;
		NVec3 From, To;
		bool RoomRight, RoomBelow, RoomAbove, OpenBottom;
		bool Transitions;
		NPoint Loaded;
		NPoint Scroll;
		NVec3 Placed;
	};
	const Case cases[] = {
	    {"walking out of the right edge at y 100", NVec3(250, 100, 0), NVec3(262, 100, 0), false, false, false, false,
	     true, NPoint(1, 0), NPoint(1, 0), NVec3(0, 100, 0)},
	    {"walking out of the left edge", NVec3(4, 60, 0), NVec3(-4, 60, 0), false, false, false, false, true,
	     NPoint(-1, 0), NPoint(-1, 0), NVec3(256, 60, 0)},
	    {"falling out of the bottom with nothing below", NVec3(100, 200, 0), NVec3(100, 216, 0), false, false, false,
	     false, false, NPoint(), NPoint(), NVec3()},
	    {"falling out of an open bottom edge", NVec3(100, 200, 0), NVec3(100, 216, 0), false, false, false, true, true,
	     NPoint(0, 1), NPoint(0, 1), NVec3(100, 0, 0)},
	    {"falling into the room below", NVec3(100, 204, 0), NVec3(100, 212, 0), false, true, false, false, true,
	     NPoint(0, 1), NPoint(0, 1), NVec3(100, 0, 0)},
	    {"jumping into the room above", NVec3(30, 4, 0), NVec3(30, -4, 0), false, false, true, false, true,
	     NPoint(0, -1), NPoint(0, -1), NVec3(30, 208, 0)},
	    {"moving inside the room", NVec3(100, 100, 0), NVec3(110, 100, 0), true, false, false, false, false, NPoint(),
	     NPoint(), NVec3()},
	    {"standing on the right edge", NVec3(256, 100, 0), NVec3(256, 100, 0), true, false, false, false, false,
	     NPoint(), NPoint(), NVec3()},
	};
	for (const Case& c : cases)
	{
		Rec = Recorder();
		AddRoom(0, 0)[1].bOpen = c.OpenBottom;
		if (c.RoomRight)
			AddRoom(1, 0);
		if (c.RoomBelow)
			AddRoom(0, 1);
		if (c.RoomAbove)
			AddRoom(0, -1);
		Step(c.From, c.To);
		ASSERT_EQ(Rec.Runs.size(), c.Transitions ? 1u : 0u) << c.Name;
		if (!c.Transitions)
		{
			EXPECT_TRUE(Rec.Loaded.empty()) << c.Name;
			EXPECT_EQ(Spatial->Game_Curr.Position, c.To) << c.Name << ": the player is left where it went";
			continue;
		}
		ASSERT_EQ(Rec.Loaded.size(), 1u) << c.Name;
		EXPECT_EQ(Rec.Loaded[0], c.Loaded) << c.Name;
		EXPECT_EQ(Rec.Runs[0].Scroll, c.Scroll) << c.Name;
		EXPECT_EQ(Rec.Runs[0].Type, TransitionType_Scroll) << c.Name;
		EXPECT_EQ(Rec.Runs[0].Shift, NVec3()) << c.Name << ": one-cell rooms need no shift";
		EXPECT_TRUE(Rec.Shifts.empty()) << c.Name;
		EXPECT_NEAR(Spatial->Game_Curr.Position.x, c.Placed.x, 1e-3f) << c.Name;
		EXPECT_NEAR(Spatial->Game_Curr.Position.y, c.Placed.y, 1e-3f) << c.Name;
		EXPECT_EQ(Spatial->Game_Prev.Position, Spatial->Game_Curr.Position) << c.Name << ": placed, not moved";
		EXPECT_EQ(Saved->SavedPosition, c.From) << c.Name << ": the step's start is stored for the scroll";
	}
}

TEST_F(PlayerRoomChange, TheCrossedEdgesRecordDecides)
{
	// A cut edge: the transition is a cut; a record naming a room sends the player there.
	AddRoom(0, 0)[3].TransType = TransitionType_Cut;
	Step(NVec3(250, 100, 0), NVec3(258, 100, 0));
	ASSERT_EQ(Rec.Runs.size(), 1u);
	EXPECT_EQ(Rec.Runs[0].Type, TransitionType_Cut);

	Rec = Recorder();
	std::vector<EdgeTransition>& edges = AddRoom(0, 0);
	edges[3].bHasRoom = true;
	edges[3].Room = NPoint(4, 2);
	Step(NVec3(250, 100, 0), NVec3(258, 100, 0));
	ASSERT_EQ(Rec.Loaded.size(), 1u);
	EXPECT_EQ(Rec.Loaded[0], NPoint(4, 2));
	ASSERT_EQ(Rec.Runs.size(), 1u);
	EXPECT_EQ(Rec.Runs[0].Scroll, NPoint(1, 0)) << "the view scrolls by the step, the record's room aside";

	// An exit that loads a map is left to its own sequence: nothing here.
	Rec = Recorder();
	AddRoom(0, 0)[3].bLoadMap = true;
	Step(NVec3(250, 100, 0), NVec3(258, 100, 0));
	EXPECT_TRUE(Rec.Runs.empty());
	EXPECT_TRUE(Rec.Loaded.empty());
}

TEST_F(PlayerRoomChange, HoldBacksAndRunningSequences)
{
	AddBox(6.0f, 8.0f);
	// Locked: x is kept half a body plus the contact margin inside; no transition.
	Rec.Room.bLocked = true;
	Step(NVec3(250, 100, 0), NVec3(258, 100, 0));
	EXPECT_TRUE(Rec.Runs.empty());
	EXPECT_NEAR(Spatial->Game_Curr.Position.x, 256.0f - 6.0f - 0.015f, 1e-4f);
	Step(NVec3(5, 100, 0), NVec3(-3, 100, 0));
	EXPECT_NEAR(Spatial->Game_Curr.Position.x, 6.015f, 1e-4f);

	// A downward exit still happens under a lock.
	AddRoom(0, 1);
	Step(NVec3(100, 204, 0), NVec3(100, 212, 0));
	EXPECT_EQ(Rec.Runs.size(), 1u) << "downward exits are not held back";

	// A running door transition stops the test altogether.
	Rec.Room.bLocked = false;
	Rec.Runs.clear();
	Rec.Running.push_back("Door Transition");
	Step(NVec3(250, 100, 0), NVec3(258, 100, 0));
	EXPECT_TRUE(Rec.Runs.empty());
	EXPECT_EQ(Spatial->Game_Curr.Position.x, 258.0f);
	EXPECT_TRUE(PlayerBase::IsTransitioning());
	Rec.Running.clear();
	Apply();
	EXPECT_FALSE(PlayerBase::IsTransitioning());

	// No current room (no world): no test.
	Rec.bWorld = false;
	Step(NVec3(250, 100, 0), NVec3(258, 100, 0));
	EXPECT_TRUE(Rec.Runs.empty());
}

TEST_F(PlayerRoomChange, AHurtDyingOrKnockedBackPlayerIsHeldAndACarriedOneStays)
{
	AddBox(6.0f, 8.0f);
	NHealthComponent* health = Body->AddComponent<NHealthComponent>();
	struct Case
	{
		const char* Name;
		float Health, Stun, Knockback;
	};
	const Case cases[] = {
	    {"hurt (stun time left)", 1.0f, 0.5f, 0.0f},
	    {"dying (no health left)", 0.0f, 0.0f, 0.0f},
	    {"knocked back", 1.0f, 0.0f, 40.0f},
	};
	for (const Case& c : cases)
	{
		health->Health = c.Health;
		health->RemStunTime = c.Stun;
		health->KnockbackSpeed = c.Knockback;
		Rec.Runs.clear();
		Step(NVec3(250, 100, 0), NVec3(258, 100, 0));
		EXPECT_TRUE(Rec.Runs.empty()) << c.Name;
		EXPECT_NEAR(Spatial->Game_Curr.Position.x, 256.0f - 0.015f, 1e-4f) << c.Name << ": clamped inside, no lock";
	}
	health->Health = 1.0f;
	health->RemStunTime = 0.0f;
	health->KnockbackSpeed = 0.0f;

	// Carried across the edge on a platform: the step is undone and the player leaves its base.
	NEntity platform(EEnforcement_None);
	NBasingComponent* carrier = platform.AddComponent<NBasingComponent>();
	NBasingComponent* basing = Body->AddComponent<NBasingComponent>();
	basing->Base = &platform;
	carrier->Children.push(Body);
	Rec.Runs.clear();
	Step(NVec3(250, 100, 0), NVec3(258, 100, 0));
	EXPECT_TRUE(Rec.Runs.empty());
	EXPECT_EQ(Spatial->Game_Curr.Position, NVec3(250, 100, 0)) << "the step is undone";
	EXPECT_EQ(basing->Base, nullptr);
}

TEST_F(PlayerRoomChange, EdgesThatLoadAMapRunTheirSequences)
{
	Cam2DComponent* follow = Body->AddComponent<Cam2DComponent>();
	struct Case
	{
		const char* Name;
		bool bRoom, bEntrance, bLevelExit, bFinalExit;
		std::vector<std::string> Calls;
	};
	const Case cases[] = {
	    {"a level exit", true, true, true, false, {"ClearDynamicEntities", "HidePlayer", "RunLevelComplete Wilds"}},
	    {"the last level's exit",
	     true,
	     true,
	     false,
	     true,
	     {"ClearDynamicEntities", "HidePlayer", "RunLevelComplete Wilds final"}},
	    {"a door",
	     true,
	     true,
	     false,
	     false,
	     {"ClearDynamicEntities", "HidePlayer", "RunDoorTransition Wilds 2,1 Gate"}},
	    {"a map alone: an instant transition",
	     false,
	     false,
	     false,
	     false,
	     {"ClearDynamicEntities", "DeferInstantTransition Wilds 2,1 Gate"}},
	};
	for (const Case& c : cases)
	{
		Game.Calls.clear();
		Rec = Recorder();
		EdgeTransition& edge = AddRoom(0, 0)[3];
		edge.bLoadMap = true;
		edge.Map = NHashedString("Wilds", false);
		edge.bHasRoom = c.bRoom;
		edge.Room = NPoint(2, 1);
		edge.bHasEntrance = c.bEntrance;
		edge.Entrance = NHashedString("Gate", false);
		edge.bLevelExit = c.bLevelExit;
		edge.bFinalExit = c.bFinalExit;
		Step(NVec3(250, 100, 0), NVec3(258, 100, 0));
		std::vector<std::string> calls;
		for (const std::string& call : Game.Calls)
			if (call != "SortStarts")
				calls.push_back(call);
		EXPECT_EQ(calls, c.Calls) << c.Name;
		EXPECT_TRUE(Rec.Runs.empty()) << c.Name << ": no room transition";
		EXPECT_TRUE(Rec.Loaded.empty()) << c.Name << ": nothing committed here";
	}

	// A cut puts the follow camera on the player at once; a scroll lets it glide in extended mode.
	NCamera camera;
	Body->AddComponent<NCameraComponent>()->SetCamera(&camera);
	Rec = Recorder();
	AddRoom(1, 0);
	AddRoom(0, 0)[3].TransType = TransitionType_Cut;
	Step(NVec3(250, 100, 0), NVec3(258, 100, 0));
	EXPECT_FALSE(follow->bExtendedCamera);
	EXPECT_NEAR(camera.Pos.x, 128.0f, 1e-3f) << "the camera jumped into the room the player entered";
	Rec = Recorder();
	AddRoom(1, 0);
	AddRoom(0, 0);
	Step(NVec3(250, 100, 0), NVec3(258, 100, 0));
	EXPECT_TRUE(follow->bExtendedCamera);
}

TEST_F(PlayerRoomChange, WithinARoomOfTwoCellsTheViewStaysAndTheCoordinatesShift)
{
	// Room (0, 0) and (1, 0) form one room: leaving cell 0 to the right inside it keeps the view.
	AddRoom(1, 0);
	Rec.Room.Right = 512.0f;
	Step(NVec3(250, 100, 0), NVec3(262, 100, 0));
	EXPECT_TRUE(Rec.Runs.empty()) << "inside the room's bounds nothing is crossed";

	// The room's bounds reach one cell left of the current cell: a player that left from that cell and
	// is carried into it keeps the view still while the camera moves by a cell.
	Rec = Recorder();
	AddRoom(0, 0);
	AddRoom(-1, 0);
	Rec.Room.Cell = NPoint(0, 0);
	Rec.Room.Left = -256.0f;
	Spatial->Game_Prev.Position = NVec3(-10, 100, 0);
	TransitionRooms(NPoint(-1, 0), NPoint(-1, 0), NVec3(250, 100, 0), NVec3(), EdgeTransition());
	ASSERT_EQ(Rec.Loaded.size(), 1u);
	EXPECT_EQ(Rec.Loaded[0], NPoint(-1, 0));
	ASSERT_EQ(Rec.Runs.size(), 1u);
	EXPECT_EQ(Rec.Runs[0].Scroll, NPoint(0, 0)) << "the player left from the cell it enters: no scroll";
	ASSERT_EQ(Rec.Shifts.size(), 1u);
	EXPECT_EQ(Rec.Shifts[0], NVec3(256.0f, 0.0f, 0.0f)) << "the picture stays while the coordinates change";
}

// Only the game's player changes rooms: another entity of the player's class (or any, while the game has
// no player) that steps into the room below or is handed a door's exit is left where it went, and the
// game is asked for nothing, the dynamic entities it is one of kept.
TEST_F(PlayerRoomChange, OnlyTheGamesPlayerLeavesTheRoom)
{
	Player other(EEnforcement_None);
	struct Case
	{
		const char* Name;
		NEntity* GamesPlayer;
		bool Leaves;
	};
	const Case cases[] = {
	    {"the game's player", Body, true},
	    {"another entity of the player's class", &other, false},
	    {"no player in the game", nullptr, false},
	};
	for (const Case& c : cases)
	{
		Game.Player = c.GamesPlayer;
		Rec = Recorder();
		AddRoom(0, 0);
		AddRoom(0, 1);
		Step(NVec3(100, 204, 0), NVec3(100, 212, 0));
		EXPECT_EQ(Rec.Loaded.size(), c.Leaves ? 1u : 0u) << c.Name << ": into the room below";
		EXPECT_EQ(Rec.Runs.size(), c.Leaves ? 1u : 0u) << c.Name;
		if (!c.Leaves)
		{
			EXPECT_EQ(Spatial->Game_Curr.Position, NVec3(100, 212, 0)) << c.Name << ": left where it went";
		}

		Game.Calls.clear();
		EdgeTransition door;
		door.bLoadMap = true;
		door.Map = NHashedString("Wilds", false);
		door.bHasRoom = true;
		door.Room = NPoint(2, 1);
		door.bHasEntrance = true;
		door.Entrance = NHashedString("Gate", false);
		TransitionRooms(NPoint(1, 0), NPoint(1, 0), NVec3(0, 100, 0), NVec3(), door);
		const bool cleared =
		    std::find(Game.Calls.begin(), Game.Calls.end(), "ClearDynamicEntities") != Game.Calls.end();
		EXPECT_EQ(cleared, c.Leaves) << c.Name << ": through a door";
	}
}

TEST_F(PlayerRoomChange, DeltaToTheNearestAxis)
{
	Spatial->Game_Curr.Position = NVec3(270, 100, 0);
	const NVec3 d = Body->GetDeltaToNearestAxis(NVec3(300, 50, -17), false, TransitionType_Scroll);
	EXPECT_EQ(d, NVec3(84, 54, -17));
	EXPECT_EQ(Body->GetDeltaToNearestAxis(NVec3(300, 50, -17), false, TransitionType_Cut), NVec3());

	// With useStored the stored position counts: (-10, 300) wraps one cell right and one down.
	Saved->SavedPosition = NVec3(-10, 300, 0);
	EXPECT_EQ(Body->GetDeltaToNearestAxis(NVec3(0, 0, 1), true, TransitionType_Scroll),
	          NVec3(128.0f - 256.0f, 104.0f + 208.0f, 1.0f));

	// Positions that are not finite or very far are not wrapped for ever.
	Spatial->Game_Curr.Position = NVec3(std::numeric_limits<float>::infinity(), 1.0e30f, 0.0f);
	const NVec3 far = Body->GetDeltaToNearestAxis(NVec3(0, 0, 0), false, TransitionType_Scroll);
	EXPECT_EQ(far.x, 128.0f);
}

} // namespace
