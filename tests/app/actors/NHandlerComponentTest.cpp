// The handler component: chains of handlers, pass-through handlers, loops in either walk, and the
// handler saved as its entity's GUID.
#include <gtest/gtest.h>

#include <string>

#include "ActorTestGame.h"
#include "components/NEntityFactory.h"
#include "components/NHandlerComponent.h"
#include "core/NEntity.h"

using actortest::ActorTestGame;

namespace
{
// Entities A, B, C, D with handler components, built as dynamic entities of the test game.
class HandlerChain : public testing::Test
{
protected:
	void SetUp() override
	{
		Game.AddDefinition("Handled.ndd", "<Class Name=\"NEntity\"/><Handler/>");
		Game.AddDefinition("Plain.ndd", "<Class Name=\"NEntity\"/>");
		for (NEntity** entity : {&A, &B, &C, &D})
		{
			*entity = Game.Build({"Handled"});
			ASSERT_NE(*entity, nullptr);
		}
	}
	static NHandlerComponent* H(NEntity* entity) { return entity->GetComponent<NHandlerComponent>(); }

public:
	ActorTestGame Game;
	NEntity* A = nullptr;
	NEntity* B = nullptr;
	NEntity* C = nullptr;
	NEntity* D = nullptr;
};
} // namespace

TEST_F(HandlerChain, TheOutermostHandlerIsTheEndOfTheLiveChain)
{
	EXPECT_EQ(H(A)->GetHandler(), NHandle()) << "a new component has no handler";
	EXPECT_EQ(H(A)->GetOutermostHandler(), A->GetHandle()) << "an entity without a handler is its own outermost";

	// A -> B, B without a handler: B.
	H(A)->MyHandler = B->GetHandle();
	EXPECT_EQ(H(A)->GetOutermostHandler(), B->GetHandle());

	// A -> B -> C, C without a handler component: C.
	NEntity* plain = Game.Build({"Plain"});
	H(B)->MyHandler = plain->GetHandle();
	EXPECT_EQ(H(A)->GetOutermostHandler(), plain->GetHandle());
	H(B)->MyHandler = C->GetHandle();
	EXPECT_EQ(H(A)->GetOutermostHandler(), C->GetHandle());

	// B destroyed: A keeps B's stale handle and is its own outermost handler.
	const NHandle staleB = B->GetHandle();
	Game.DynamicEntities.eraseElement(B);
	NEntityFactory::DestroyEntity(B);
	EXPECT_EQ(H(A)->GetHandler().Key, staleB.Key) << "the stored handle is kept as it was";
	EXPECT_EQ(H(A)->GetHandler().Get(), nullptr);
	EXPECT_EQ(H(A)->GetOutermostHandler(), A->GetHandle());
}

TEST_F(HandlerChain, SetHandlerSkipsPassThroughHandlers)
{
	struct Case
	{
		const char* Name;
		bool BPassThrough;
		bool BHasHandler;
		bool CPassThrough;
		NEntity* HandlerChain::*Expected;
	};
	const Case cases[] = {
	    {"B not pass-through: B", false, true, false, &HandlerChain::B},
	    {"B pass-through to C: C", true, true, false, &HandlerChain::C},
	    {"B and C pass-through, C to D: D", true, true, true, &HandlerChain::D},
	    {"B pass-through without a handler: none", true, false, false, nullptr},
	};
	for (const Case& c : cases)
	{
		H(B)->PassThrough = c.BPassThrough;
		H(B)->MyHandler = c.BHasHandler ? C->GetHandle() : NHandle();
		H(C)->PassThrough = c.CPassThrough;
		H(C)->MyHandler = D->GetHandle();
		H(A)->SetHandler(B->GetHandle());
		const NHandle expected = c.Expected != nullptr ? (this->*c.Expected)->GetHandle() : NHandle();
		EXPECT_EQ(H(A)->GetHandler().Key, expected.Key) << c.Name;
	}
}

TEST_F(HandlerChain, LoopsOfHandlersEndAtTheLastDistinctEntity)
{
	// An entity its own handler.
	H(A)->MyHandler = A->GetHandle();
	EXPECT_EQ(H(A)->GetOutermostHandler(), A->GetHandle());

	// A -> B -> C -> B: the walk stops when B comes round again, at C.
	H(A)->MyHandler = B->GetHandle();
	H(B)->MyHandler = C->GetHandle();
	H(C)->MyHandler = B->GetHandle();
	EXPECT_EQ(H(A)->GetOutermostHandler(), C->GetHandle());

	// A pass-through loop B <-> C: SetHandler keeps the last distinct entity, C.
	H(B)->PassThrough = true;
	H(C)->PassThrough = true;
	H(A)->SetHandler(B->GetHandle());
	EXPECT_EQ(H(A)->GetHandler().Key, C->GetHandle().Key);

	// A pass-through handler that leads back to the entity itself.
	H(B)->MyHandler = A->GetHandle();
	H(A)->SetHandler(B->GetHandle());
	EXPECT_EQ(H(A)->GetHandler().Key, B->GetHandle().Key);
	EXPECT_EQ(H(A)->GetOutermostHandler(), B->GetHandle()) << "A -> B -> A";
}

TEST(NHandlerComponent, TheHandlerIsSavedAsAGUIDAndPassThroughComesFromTheDefinition)
{
	ActorTestGame game;
	game.AddDefinition("Boss.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"B055\"/>");
	game.AddDefinition("Minion.ndd", "<Class Name=\"NEntity\"/><GUID GUID=\"3110\"/><Handler PassThrough=\"yes\"/>");
	NEntity* boss = game.Build({"Boss"});
	NEntity* minion = game.Build({"Minion"});
	ASSERT_NE(boss, nullptr);
	ASSERT_NE(minion, nullptr);
	NHandlerComponent* handler = minion->GetComponent<NHandlerComponent>();
	EXPECT_TRUE(handler->PassThrough);
	handler->SetHandler(boss->GetHandle());
	handler->PassThrough = false;
	NEntityFactory::SaveEntity(minion);
	const NDefFileNode block = ActorTestGame::SavedBlock(0x3110, "Handler");
	EXPECT_EQ(ActorTestGame::EZValue(block, "MyHandler"), "0000b055");
	EXPECT_FALSE(block.KeyValues.exists(NHashedString("PassThrough", false))) << "the flag is not saved";

	// The minion is rebuilt before its handler: the saved GUID binds when the boss comes back.
	game.DestroyAllEntities();
	NEntity* rebuilt = game.Build({"Minion"});
	ASSERT_NE(rebuilt, nullptr);
	NHandlerComponent* restored = rebuilt->GetComponent<NHandlerComponent>();
	EXPECT_TRUE(restored->PassThrough) << "the definition's flag, not the one the minion had";
	NEntity* boss2 = game.Build({"Boss"});
	ASSERT_NE(boss2, nullptr);
	EXPECT_EQ(restored->GetHandler().Get(), boss2);
	EXPECT_EQ(restored->GetOutermostHandler(), boss2->GetHandle());
}
