/*
 * Checks what NDeleteComponent::TryDelete does to the rest of the entity: it hides the renderables
 * and releases whatever is based on the entity. The first test runs deletable, non-deletable and
 * already deleted entities through the same call, then an entity with nothing to hide. The second
 * links two entities through their basing components and deletes the one underneath.
 */
#include <gtest/gtest.h>

#include "components/NDeleteComponent.h"
#include "core/NEntity.h"
#include "physics/NBasingComponent.h"
#include "presentation/NRenderableComponent.h"
#include "render/NRenderable.h"

TEST(NDeleteComponentTest, DeletingHidesTheEntityOnceAndOnlyWhenDeletable)
{
	struct Case
	{
		bool deletable;
		bool alreadyDeleted;
		bool hidden;
	};
	// The third case is deleted, shown again and deleted once more; it stays visible because the
	// second call finds the entity already deleted and does no hiding.
	for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}})
	{
		SCOPED_TRACE(testing::Message() << "deletable " << c.deletable << ", deleted before " << c.alreadyDeleted);
		NEntity entity(EEnforcement_None);
		NRenderableComponent* renderable = entity.AddComponent<NRenderableComponent>();
		auto* body = new NRenderableInterface(EEnforcement_None);
		renderable->AddRenderable(body, NHashedString("Body", false));
		NDeleteComponent* del = entity.AddComponent<NDeleteComponent>();
		del->Deletable = c.deletable;
		if (c.alreadyDeleted)
		{
			del->TryDelete(false);
			// Shown again after the first deletion: a second TryDelete must leave it alone.
			renderable->SetVisibility(true);
		}
		del->TryDelete(true);
		EXPECT_EQ(body->bVisible, !c.hidden);
		EXPECT_EQ(renderable->GetVisibility(), !c.hidden);
		EXPECT_EQ(renderable->bPreservedVis, !c.hidden) << "the hidden state is what the entity saves";
	}

	NEntity bare(EEnforcement_None);
	NDeleteComponent* del = bare.AddComponent<NDeleteComponent>();
	del->TryDelete(false);
	EXPECT_TRUE(del->Deleted) << "an entity without renderables deletes as before";
}

TEST(NDeleteComponentTest, ADeletedEntityCannotBeBasedOnAndLosesItsRiders)
{
	NEntity base(EEnforcement_None);
	NBasingComponent* baseBasing = base.AddComponent<NBasingComponent>();
	// The base has to accept children first, or the rider would not attach and the release below
	// would prove nothing.
	baseBasing->bCanBeParent = true;
	NDeleteComponent* del = base.AddComponent<NDeleteComponent>();
	NEntity rider(EEnforcement_None);
	NBasingComponent* riderBasing = rider.AddComponent<NBasingComponent>();
	riderBasing->TryBaseOn(base.GetHandle());
	ASSERT_EQ(riderBasing->Base, &base);
	del->TryDelete(false);
	EXPECT_EQ(riderBasing->Base, nullptr) << "released by the deletion";
	EXPECT_FALSE(baseBasing->bCanBeParent);
	// The second attempt fails because the deletion cleared bCanBeParent, so the rider's Base
	// stays null.
	riderBasing->TryBaseOn(base.GetHandle());
	EXPECT_EQ(riderBasing->Base, nullptr) << "a dead entity is not based on";
}
