// The least forms of the sequences the side-view player starts, over a recording fake of the game: the
// instant transition, the death card and the level's outro, on the subroutine manager's fixed steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NEntity.h"
#include "presentation/NRenderableComponent.h"
#include "sequences/InstantTransition.h"
#include "sequences/Staging_Death.h"
#include "sequences/Staging_LevelComplete.h"
#include "ui/NSubroutineMgr.h"
#include "world/tests/FakeGameServices.h"

namespace
{
// Fixed steps of 1/60 s until the subroutine of that name ends (at most limit); the steps it took.
int RunOut(const char* name, int limit)
{
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	int steps = 0;
	while (subroutines->IsSubroutineRunning(NHashedString(name)) && steps < limit)
	{
		subroutines->Update(0.0f, 1.0f / 60.0f, 2);
		++steps;
	}
	return steps;
}

class SideViewSequences : public ::testing::Test
{
protected:
	void TearDown() override { NSubroutineMgr::DestroyInstance(); }
	FakeGameServices Game;
};

TEST_F(SideViewSequences, TheInstantTransitionLoadsAtItsFirstUpdate)
{
	NEntity player(EEnforcement_None);
	NRenderableComponent* renderables = player.AddComponent<NRenderableComponent>();
	renderables->SetVisibility(false);
	Game.Player = &player;
	NSubroutineMgr::GetInstance()->DeferSubroutine(
	    new InstantTransition(NHashedString("Wilds"), NPoint(2, 1), NHashedString("Gate")), gNullStr, -1);
	NSubroutineMgr::GetInstance()->RunDeferred();
	EXPECT_TRUE(Game.Calls.empty()) << "nothing before its update";
	EXPECT_EQ(RunOut("Instant Transition", 10), 1);
	EXPECT_EQ(Game.Calls, (std::vector<std::string>{"PrimaryRoomLoad Wilds 2,1", "CreatePendingEntities",
	                                                "EndCycleMeshes", "ShowPlayer"}));
}

TEST_F(SideViewSequences, TheDeathCardEndsTheRunWhenItsTimeIsUp)
{
	NSubroutineMgr* subroutines = NSubroutineMgr::GetInstance();
	subroutines->RunSubroutine(new Staging_Death(NHandle()), gNullStr, -1);
	ASSERT_TRUE(subroutines->IsSubroutineRunning(NHashedString("Death and Dying"))) << "under its own name";
	const int steps = RunOut("Death and Dying", 200);
	EXPECT_GE(steps, 68);
	EXPECT_LE(steps, 71) << "1.15 s";
	EXPECT_EQ(Game.Calls, std::vector<std::string>{"EndRunLost"});

	// Finished from outside (the title opening): the run ends elsewhere.
	Game.Calls.clear();
	subroutines->RunSubroutine(new Staging_Death(NHandle()), gNullStr, -1);
	subroutines->FinishSubroutine(NHashedString("Death and Dying"));
	EXPECT_TRUE(Game.Calls.empty());
}

TEST_F(SideViewSequences, TheLevelsOutroLeadsToTheNextMapOrTheEnd)
{
	struct Case
	{
		bool Final;
		const char* Call;
	};
	const Case cases[] = {{false, "CompleteLevel Wilds"}, {true, "CompleteLevel Wilds final"}};
	for (const Case& c : cases)
	{
		Game.Calls.clear();
		NSubroutineMgr::GetInstance()->RunSubroutine(new Staging_LevelComplete(NHashedString("Wilds"), c.Final),
		                                             gNullStr, -1);
		EXPECT_TRUE(NSubroutineMgr::GetInstance()->IsSubroutineRunning(NHashedString("Level Complete Outro")));
		EXPECT_LE(RunOut("Level Complete Outro", 200), 62);
		EXPECT_EQ(Game.Calls, std::vector<std::string>{c.Call});
	}
}

} // namespace
