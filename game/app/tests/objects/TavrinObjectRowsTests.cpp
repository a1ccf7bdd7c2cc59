// The game's start list and its order of start points, and the play time stopped by what the game runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/TavrinGame.h"
#include "core/NEntity.h"
#include "objects/DebugStartComponent.h"
#include "physics/NSpatialComponent.h"
#include "components/NHealthComponent.h"
#include "player/MapPlayer.h"
#include "player/Player.h"
#include "player/PlayerBase.h"
#include "player/PlayTimeComponent.h"
#include "ui/NMenuMgr.h"
#include "ui/NSubroutineMgr.h"
#include "ui/NTimedSubroutine.h"

namespace
{

// An entity with a start point of a priority at an x.
struct StartPoint
{
	// The spatial component supplies the x that breaks ties between equal priorities; y is the
	// same 100 for every start point, so it cannot affect the order.
	StartPoint(int priority, float x) : Entity(new NEntity(EEnforcement_None))
	{
		Entity->AddComponent<NSpatialComponent>()->Game_Curr.Position = NVec3(x, 100.0f, 0.0f);
		Entity->AddComponent<DebugStartComponent>()->Priority = priority;
	}
	DebugStartComponent* Start() const { return Entity->GetComponent<DebugStartComponent>(); }
	// Owns the entity, so the end of a StartPoint's scope destroys its start component and takes
	// it out of the game's list.
	std::unique_ptr<NEntity> Entity;
};

} // namespace

TEST(TavrinStartPoints, EnterTheGamesListAndSortByPriorityThenX)
{
	TavrinGame game;
	{
		// Made in the reverse of the expected order, so a list left as it was filled would fail
		// the checks after the sort.
		StartPoint low(1, 10.0f);
		StartPoint far(5, 40.0f);
		StartPoint near(5, 20.0f);
		ASSERT_EQ(game.rooms.debugStarts.Count, 3u) << "each start point enters the list when it is made";
		game.playerHost.SortStarts(game.rooms.debugStarts);
		EXPECT_EQ(game.rooms.debugStarts.Data[0].Get(), near.Start()) << "priority 5 at x 20";
		EXPECT_EQ(game.rooms.debugStarts.Data[1].Get(), far.Start()) << "priority 5 at x 40";
		EXPECT_EQ(game.rooms.debugStarts.Data[2].Get(), low.Start()) << "priority 1";

		const NHandle a = near.Start()->GetHandle();
		const NHandle b = low.Start()->GetHandle();
		// With priorities 5 and 1 this is 1 - 5 = -4; a negative answer puts the first handle
		// earlier, so higher priorities lead.
		EXPECT_EQ(TavrinRooms::SortDebugStartHandles(&a, &b, nullptr), -4) << "b's priority minus a's";
		EXPECT_EQ(TavrinRooms::SortDebugStartHandles(&b, &a, nullptr), 4);
		EXPECT_EQ(TavrinRooms::SortDebugStartHandles(&a, nullptr, nullptr), 0);
		const NHandle nothing;
		EXPECT_EQ(TavrinRooms::SortDebugStartHandles(&nothing, &a, nullptr), 0) << "a handle that does not resolve";
		NEntity bare(EEnforcement_None);
		// The entity's own handle, where the handles above are those of start components.
		const NHandle noStart = bare.GetHandle();
		EXPECT_EQ(TavrinRooms::SortDebugStartHandles(&a, &noStart, nullptr), 0) << "no start component";
	}
	EXPECT_EQ(game.rooms.debugStarts.Count, 0u) << "each leaves the list when it is destroyed";
}

TEST(TavrinStartPoints, EqualXAnswersOneBothWaysAndNoPlaceAnswersZero)
{
	TavrinGame game;
	StartPoint first(2, 30.0f);
	StartPoint second(2, 30.0f);
	const NHandle a = first.Start()->GetHandle();
	const NHandle b = second.Start()->GetHandle();
	// Two starts alike in priority and x answer 1 in both directions, so the comparison does not
	// settle which of them comes first.
	EXPECT_EQ(TavrinRooms::SortDebugStartHandles(&a, &b, nullptr), 1);
	EXPECT_EQ(TavrinRooms::SortDebugStartHandles(&b, &a, nullptr), 1);

	NEntity placeless(EEnforcement_None);
	placeless.AddComponent<DebugStartComponent>()->Priority = 2;
	const NHandle c = placeless.GetComponent<DebugStartComponent>()->GetHandle();
	EXPECT_EQ(TavrinRooms::SortDebugStartHandles(&a, &c, nullptr), 0) << "equal priority, one without a spatial";
	// The plain difference INT32_MIN - INT32_MAX does not fit in 32 bits and would wrap to 1, the
	// wrong sign, so these checks ask for the sign and not a value.
	StartPoint top(INT32_MAX, 0.0f);
	StartPoint bottom(INT32_MIN, 0.0f);
	const NHandle t = top.Start()->GetHandle();
	const NHandle u = bottom.Start()->GetHandle();
	EXPECT_LT(TavrinRooms::SortDebugStartHandles(&t, &u, nullptr), 0) << "the extreme priorities keep their order";
	EXPECT_GT(TavrinRooms::SortDebugStartHandles(&u, &t, nullptr), 0);
	// The engine's sort stays bounded with these answers.
	game.playerHost.SortStarts(game.rooms.debugStarts);
	// The two equal starts, the one without a place and the two extremes: the sort must neither
	// lose nor repeat an entry.
	EXPECT_EQ(game.rooms.debugStarts.Count, 5u);
}

// The count follows the player's own IsIndisposed on the real game: room changes, intros, staging cards,
// menus and dying stop it, for the side-view player and the map player alike.
TEST(TavrinPlayTime, StopsWhileThePlayerIsIndisposed)
{
	TavrinGame game;
	ASSERT_EQ(PlayerHost::Installed(), &game.playerHost);
	Player hero(EEnforcement_None);
	// Only the side-view player gets a health component, which the dying case works through.
	NHealthComponent* health = hero.AddComponent<NHealthComponent>();
	MapPlayer walker(EEnforcement_None);
	// Belongs to no entity and is ticked by hand below, so a case advances it by exactly one known
	// step.
	PlayTimeComponent playTime(EEnforcement_None);
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	NMenuMgr* menus = NMenuMgr::GetInstance();
	const struct
	{
		const char* Name;
		const char* Subroutine; // running during the frame, null: none
		bool Menu, Dying;
		bool Counts;
	} cases[] = {
	    {"playing", nullptr, false, false, true},
	    {"a room scroll", "Room Transition", false, false, false},
	    {"a door wipe", "Door Transition", false, false, false},
	    {"an instant transition", "Instant Transition", false, false, false},
	    {"the intro", "Intro Splash Cinematic", false, false, false},
	    {"the title card", "Level Title Card", false, false, false},
	    {"the level intro", "Level Intro", false, false, false},
	    {"the death card", "Death and Dying", false, false, false},
	    {"game over", "Game Over Card", false, false, false},
	    {"the level's outro", "Level Complete Outro", false, false, false},
	    {"the ending", "Ending Sequence", false, false, false},
	    {"a boss intro plays", "The Boss Intro", false, false, true},
	    {"under a menu", nullptr, true, false, false},
	    {"dying", nullptr, false, true, false},
	};
	// The casts give both pointers one type, which the braced list needs to be deduced.
	for (PlayerBase* player : {static_cast<PlayerBase*>(&hero), static_cast<PlayerBase*>(&walker)})
	{
		const char* const who = player == &hero ? "side view" : "map";
		game.playerEntity = player;
		for (const auto& c : cases)
		{
			// The dying state is set on the hero's health, so it says nothing about the map
			// player.
			if (c.Dying && player != &hero)
				continue;
			// The same plain timed subroutine stands in for every sequence, so only its name can
			// decide: "The Boss Intro" counts while "Level Intro" does not.
			if (c.Subroutine != nullptr)
				subroutines->RunSubroutine(new NTimedSubroutine(), NHashedString(c.Subroutine), -1);
			// Only the presence of a top menu is asked: a stand-in pointer is never used.
			if (c.Menu)
				menus->Menus.push(reinterpret_cast<NGameMenu*>(&hero));
			health->Health = c.Dying ? 0.0f : 1.0f;
			health->MyHurtState = c.Dying ? NHealthComponent::HURT_DYING : NHealthComponent::HURT_NONE;
			// Starting from zero, one tick leaves either 0.25 or 0; 0.25 is exact in binary, so a
			// plain equality check holds.
			playTime.PlayTime = 0.0f;
			playTime.Tick_CalcUpdate(0.25f, ETickGroup_Engine);
			EXPECT_EQ(playTime.PlayTime, c.Counts ? 0.25f : 0.0f) << who << ": " << c.Name;
			// A subroutine left running would stop the count in later cases, such as the boss
			// intro that expects 0.25.
			subroutines->FinishAllSubroutines(false);
			menus->Menus.clear();
		}
	}
	health->Health = 1.0f;
	health->MyHurtState = NHealthComponent::HURT_NONE;
	// The players are declared after the game and so are destroyed before it; the game must not
	// still refer to one of them then.
	game.playerEntity = nullptr;
}
