// The door wipe and the instant transition on the subroutine manager's clock over the recording fakes'
// seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/tests/FakePlayerHost.h"
#include "core/NEntity.h"
#include "presentation/NRenderableComponent.h"
#include "presentation/NSubPalMgr.h"
#include "procgen/tests/FakeWorldHost.h"
#include "sequences/DoorTransition.h"
#include "sequences/InstantTransition.h"
#include "sequences/tests/FakeStagingHost.h"
#include "ui/NSubroutineMgr.h"

namespace
{
// Transitions are started, queried and finished under this name, so each call must use the same
// one.
const NHashedString DoorTransitionName("Door Transition", false);
const NHashedString InstantTransitionName("Instant Transition", false);

// The transitions on the recording fake's seam, the fade read from the sub-palette manager.
class Transitions : public ::testing::Test
{
protected:
	// Runs while the fixture's fakes still exist, since members are destroyed after TearDown.
	// Dropping both singletons keeps a running subroutine or a leftover fade value from reaching
	// the next test.
	void TearDown() override
	{
		NSubroutineMgr::DestroyInstance();
		NSubPalMgr::DestroyInstance();
	}
	static float Fade() { return NSubPalMgr::GetInstance()->GetFadePct(); }
	// Must stay declared before Host and Staging, which are constructed from it; members are
	// initialised in declaration order and destroyed in reverse.
	FakeWorldHost Game;
	FakePlayerHost Host{Game};
	FakeStagingHost Staging{Game};
};

TEST_F(Transitions, TheDoorWipeLoadsOnceAtItsLoadTimeBehindAFullFade)
{
	NEntity player(EEnforcement_None);
	NRenderableComponent* renderables = player.AddComponent<NRenderableComponent>();
	renderables->SetVisibility(false);
	Game.Player = &player;
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	subroutines->RunSubroutine(new DoorTransition(NHashedString("Vault"), NPoint(2, 3), gNullStr), DoorTransitionName,
	                           0);
	EXPECT_EQ(Fade(), 0.0f);
	// Step is the time added and Loads the running total of loads, while At names the elapsed time
	// in failure messages. The fade rises over 0.65 s (0.325 / 0.65 = 0.5), holds at 1 until 0.9
	// s, then falls over another 0.65 s, giving 0.5 again at 1.225 s. The load falls between the
	// 0.75 and 0.775 rows, inside the hold.
	const struct
	{
		float Step;
		float Fade;
		int Loads;
		const char* At;
	} steps[] = {
	    {0.325f, 0.5f, 0, "0.325"}, {0.325f, 1.0f, 0, "0.65"}, {0.1f, 1.0f, 0, "0.75"},
	    {0.025f, 1.0f, 1, "0.775"}, {0.125f, 1.0f, 1, "0.9"},  {0.325f, 0.5f, 1, "1.225"},
	};
	for (const auto& s : steps)
	{
		subroutines->Update(0.0f, s.Step, 2);
		EXPECT_NEAR(Fade(), s.Fade, 1e-4f) << s.At;
		EXPECT_EQ(Game.Count("PrimaryRoomLoad Vault 2,3"), s.Loads) << s.At;
		EXPECT_TRUE(subroutines->IsSubroutineRunning(DoorTransitionName)) << s.At;
	}
	subroutines->Update(0.0f, 0.325f, 2);
	EXPECT_FALSE(subroutines->IsSubroutineRunning(DoorTransitionName)) << "over at 1.55 s";
	EXPECT_EQ(Fade(), 0.0f);
	EXPECT_EQ(Game.Calls,
	          (std::vector<std::string>{"PrimaryRoomLoad Vault 2,3", "EndCycleMeshes", "CreatePendingEntities"}))
	    << "loaded once, never again in Deinit";
	EXPECT_TRUE(renderables->bPreservedVis) << "the player shown";

	// A step from 0.7 straight to 0.95 loads and sets the fade-in value of 0.95.
	Game.Calls.clear();
	subroutines->RunSubroutine(new DoorTransition(NHashedString("Hall"), NPoint(0, 1), gNullStr), DoorTransitionName,
	                           0);
	subroutines->Update(0.0f, 0.7f, 2);
	EXPECT_EQ(Game.Count("PrimaryRoomLoad Hall 0,1"), 0);
	subroutines->Update(0.0f, 0.25f, 2);
	EXPECT_EQ(Game.Count("PrimaryRoomLoad Hall 0,1"), 1);
	// The fade-in began at 0.9 s, so 0.05 s of its 0.65 s have passed and the fade is about 0.923.
	EXPECT_NEAR(Fade(), 1.0f - 0.05f / 0.65f, 1e-4f);

	// Finished at 0.3 s: the room loads in Deinit, then the fade is cleared.
	subroutines->FinishSubroutine(DoorTransitionName);
	// Cleared only after the Hall transition is finished, so that its closing calls stay out of
	// the list compared below.
	Game.Calls.clear();
	// The first transition left the player shown; hiding it again makes the last check depend on
	// this run.
	renderables->SetVisibility(false);
	subroutines->RunSubroutine(new DoorTransition(NHashedString("Lobby"), NPoint(4, 0), gNullStr), DoorTransitionName,
	                           0);
	// 0.3 s is part of the way into the fade-out and well before the load, so both the fade and
	// the room are still left for the finish to settle.
	subroutines->Update(0.0f, 0.3f, 2);
	EXPECT_GT(Fade(), 0.0f);
	subroutines->FinishSubroutine(DoorTransitionName);
	EXPECT_EQ(Game.Calls,
	          (std::vector<std::string>{"PrimaryRoomLoad Lobby 4,0", "EndCycleMeshes", "CreatePendingEntities"}));
	EXPECT_EQ(Fade(), 0.0f);
	EXPECT_TRUE(renderables->bPreservedVis);
}

TEST_F(Transitions, TheInstantTransitionDoesItsWholeWorkInsideTheStart)
{
	// A value that is neither clear nor full, so that either a reset or a full fade by the
	// transition would show.
	NSubPalMgr::GetInstance()->SetFadePct(0.4f);
	NSubroutineMgr::GetInstance()->RunSubroutine(
	    new InstantTransition(NHashedString("Vault"), NPoint(-1, 2), NHashedString("Gate")), InstantTransitionName, 0);
	// No Update is called, so everything recorded happened inside RunSubroutine. The last two
	// calls come in the opposite order to the door transition's.
	EXPECT_EQ(Game.Calls,
	          (std::vector<std::string>{"PrimaryRoomLoad Vault -1,2", "CreatePendingEntities", "EndCycleMeshes"}))
	    << "load, the rest of the room, then the meshes";
	EXPECT_FALSE(NSubroutineMgr::GetInstance()->IsSubroutineRunning(InstantTransitionName)) << "no record left";
	EXPECT_EQ(Fade(), 0.4f) << "no fade of its own";
}

} // namespace
