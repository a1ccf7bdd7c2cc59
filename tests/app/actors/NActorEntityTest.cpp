// The actor entity: its class tests and its place in the fixed step's tick passes.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "ActorTestGame.h"
#include "core/NTickableManager.h"
#include "presentation/NActorEntity.h"

using actortest::ActorTestGame;

namespace
{
// Overrides the two ticks but not SetParam: still abstract.
class TicksOnly : public NActorEntity
{
public:
	explicit TicksOnly(EEnforcement) : NActorEntity(EEnforcement_None) {}
	void Tick_CalcUpdate(float, unsigned char) override {}
	void Tick_CommitUpdate(float, unsigned char) override {}
};
static_assert(std::is_abstract_v<NActorEntity>, "the actor leaves its ticks and parameters to the subclass");
static_assert(std::is_abstract_v<TicksOnly>, "a subclass must supply SetParam too");
static_assert(!std::is_abstract_v<ActorTestGame::TestActor>);
} // namespace

TEST(NActorEntity, OnlyTheEntityChainTakesPartInClassTests)
{
	ActorTestGame game;
	ActorTestGame::TestActor actor(EEnforcement_None);
	EXPECT_TRUE(actor.IsA(NHashedString("NActorEntity", false)));
	EXPECT_TRUE(actor.IsA(NHashedString("NEntity", false)));
	EXPECT_TRUE(actor.IsA(NHashedString("NRTTIBase", false)));
	EXPECT_FALSE(actor.IsA(NHashedString("NTickableGameFixed", false)));
	EXPECT_FALSE(actor.IsA(NHashedString("NShaderParamInformant", false)));
	EXPECT_EQ(actor.TickGroups, ETickGroup_GameFixed | ETickGroup_Render) << "groups 2 and 4";
	EXPECT_EQ(actor.GetPriority(), 0);
	EXPECT_FALSE(actor.GetSuppressTick());
	EXPECT_FALSE(actor.SetParam(nullptr, NHashedString(), nullptr)) << "no deferred informant takes the request";
}

TEST(NActorEntity, ActorsTickInTheFixedStepCalculatingBeforeAnyCommits)
{
	ActorTestGame game;
	game.SetClocks(0.0f, 1.0f / 60.0f);
	std::vector<ActorTestGame::TestActor*> actors;
	// The lower priority ticks first; b is built first so that the order is the priority's.
	for (const char* name : {"b", "a"})
	{
		auto* actor = Cast<ActorTestGame::TestActor>(game.Build({"Walker"}));
		ASSERT_NE(actor, nullptr);
		actor->Name = name;
		actor->bLogTicks = true;
		actor->SetPriority(name[0] == 'a' ? -1 : 0);
		actors.push_back(actor);
	}
	game.Step();
	const std::vector<std::string> fixed{"step 1", "a calc 2", "b calc 2", "a commit 2", "b commit 2"};
	EXPECT_EQ(ActorTestGame::Log(), fixed);

	// The rendered frame's group reaches them with its own bit.
	ActorTestGame::Log().clear();
	NTickableManager::GetInstance()->Tick(0.01f, ETickGroup_Render);
	EXPECT_EQ(ActorTestGame::Log(), (std::vector<std::string>{"a calc 4", "b calc 4", "a commit 4", "b commit 4"}));
}
