// The door transition over a recording fake of the game: 1.55 s of fixed steps, the room loaded once,
// however it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NEntity.h"
#include "presentation/NRenderableComponent.h"
#include "sequences/DoorTransition.h"
#include "ui/NSubroutineMgr.h"
#include "sequences/tests/FakeStagingHost.h"
#include "player/tests/FakePlayerHost.h"
#include "procgen/tests/FakeWorldHost.h"

namespace
{
const NHashedString DoorTransitionName("Door Transition");

// Copies the calls recorded from index first onward, so a later stage can be checked without the
// earlier entries. first must not exceed the size of Calls; when equal, the result is empty.
std::vector<std::string> Since(const FakeWorldHost& game, size_t first)
{
	return std::vector<std::string>(game.Calls.begin() + static_cast<std::ptrdiff_t>(first), game.Calls.end());
}
} // namespace

TEST(TavrinDoorTransition, LoadsItsTargetWhenItsTimeIsUpAndShowsThePlayer)
{
	FakeWorldHost game;
	FakePlayerHost host(game);
	FakeStagingHost staging(game);
	// The fake keeps a pointer to this local entity, which is hidden first so that the visibility
	// check after the transition proves a change.
	NEntity player(EEnforcement_None);
	NRenderableComponent* renderables = player.AddComponent<NRenderableComponent>();
	renderables->SetVisibility(false);
	game.Player = &player;
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	subroutines->RunSubroutine(new DoorTransition(NHashedString("Vault"), NPoint(2, 3), NHashedString("Arrival")),
	                           DoorTransitionName, 0);
	ASSERT_TRUE(subroutines->IsSubroutineRunning(DoorTransitionName)) << "kept as a running subroutine";
	// 92 steps of 1/60 s come to about 1.533 s, just short of the 1.55 s end, so the room is
	// loaded but the two closing calls have not been recorded yet.
	for (int step = 0; step < 92; ++step)
		subroutines->Update(0.0f, 1.0f / 60.0f, 2);
	EXPECT_TRUE(subroutines->IsSubroutineRunning(DoorTransitionName)) << "still running after 1.53 s";
	EXPECT_EQ(game.Calls, (std::vector<std::string>{"PrimaryRoomLoad Vault 2,3"})) << "loaded during the wipe";
	int more = 0;
	// The cap of four extra steps keeps the test from looping forever if the transition never
	// ends.
	while (subroutines->IsSubroutineRunning(DoorTransitionName) && more < 4)
	{
		subroutines->Update(0.0f, 1.0f / 60.0f, 2);
		++more;
	}
	EXPECT_LE(more, 2) << "over at 1.55 s (the 93rd step, give or take the sum's rounding)";
	EXPECT_EQ(game.Calls,
	          (std::vector<std::string>{"PrimaryRoomLoad Vault 2,3", "EndCycleMeshes", "CreatePendingEntities"}));
	EXPECT_TRUE(renderables->bPreservedVis) << "the player shown again";

	// Finished from outside, it loads all the same.
	const size_t before = game.Calls.size();
	subroutines->RunSubroutine(new DoorTransition(NHashedString("Lobby"), NPoint(0, 1), gNullStr), DoorTransitionName,
	                           0);
	// No Update runs between start and finish, so these three calls can only come from finishing.
	// They arrive in the same order as in the timed run.
	subroutines->FinishSubroutine(DoorTransitionName);
	EXPECT_EQ(Since(game, before),
	          (std::vector<std::string>{"PrimaryRoomLoad Lobby 0,1", "EndCycleMeshes", "CreatePendingEntities"}));
	NSubroutineMgr::DestroyInstance();
}
