/*
 * Runs pairs of entities through the collision handler and checks that a collectable is
 * permanently deleted when its partner is a collector, and that nothing is deleted when a role or
 * component is lacking. A test plants a pair, passes the entities to NLogicCore and then reads the
 * flags of their delete components. The handler has to work in both argument orders, while
 * TryCollection takes the collectable first and the collector second.
 */
#include <gtest/gtest.h>

#include "components/NCollectComponent.h"
#include "components/NDeleteComponent.h"
#include "core/NEntity.h"
#include "entity/NLogicCore.h"

namespace
{
// An entity with the given collect roles (no collect component when both are false and bCollect is
// false) and a delete component.
struct Planted
{
	Planted(bool bCollect, bool bCollectable, bool bCollector, bool bDeleter = true) : Entity(EEnforcement_None)
	{
		if (bCollect)
		{
			NCollectComponent* collect = Entity.AddComponent<NCollectComponent>();
			collect->IsCollectable = bCollectable;
			collect->IsCollector = bCollector;
		}
		if (bDeleter)
			Delete = Entity.AddComponent<NDeleteComponent>();
	}
	// Also false when no delete component was planted, so the undeletable case asks the entity for
	// the component instead.
	bool Deleted() const { return Delete != nullptr && Delete->Deleted; }
	bool DeletedForGood() const { return Deleted() && Delete->Permanent; }

	NEntity Entity;
	// Points at the component of this object's own Entity. A copied Planted would still point at
	// the source's component, so the loop over the cases takes them by reference.
	NDeleteComponent* Delete = nullptr;
};
} // namespace

TEST(NLogicCoreCollectionTest, TheHandlerDeletesExactlyTheCollectableInEitherOrder)
{
	for (const bool bCollectableFirst : {true, false})
	{
		SCOPED_TRACE(bCollectableFirst ? "collectable first" : "collector first");
		// Planted anew on each pass, since a deletion left from the first order would satisfy the
		// check for the second.
		Planted coin(true, true, false);
		Planted hand(true, false, true);
		if (bCollectableFirst)
			NLogicCore::GlobalCollisionHandler(&coin.Entity, &hand.Entity);
		else
			NLogicCore::GlobalCollisionHandler(&hand.Entity, &coin.Entity);
		EXPECT_TRUE(coin.DeletedForGood()) << "the collectable is deleted for good";
		EXPECT_FALSE(hand.Deleted()) << "the collector stays";
	}
}

TEST(NLogicCoreCollectionTest, NothingHappensWithoutBothRolesOrComponents)
{
	struct Case
	{
		const char* name;
		Planted first;
		Planted second;
	};
	// Each pair lacks one condition of the rule; the handler tries both orders.
	Case cases[] = {
	    {"the collector has no collect component", Planted(true, true, false), Planted(false, false, false)},
	    {"the collectable has no collect component", Planted(false, false, false), Planted(true, false, true)},
	    {"two collectables", Planted(true, true, false), Planted(true, true, false)},
	    {"two collectors", Planted(true, false, true), Planted(true, false, true)},
	    {"collect components without roles", Planted(true, false, false), Planted(true, false, false)},
	};
	for (Case& c : cases)
	{
		NLogicCore::GlobalCollisionHandler(&c.first.Entity, &c.second.Entity);
		EXPECT_FALSE(c.first.Deleted()) << c.name;
		EXPECT_FALSE(c.second.Deleted()) << c.name;
	}

	// A collectable without a delete component is left alone; so is a null partner.
	Planted undeletable(true, true, false, false);
	Planted hand(true, false, true);
	NLogicCore::GlobalCollisionHandler(&undeletable.Entity, &hand.Entity);
	EXPECT_EQ(undeletable.Entity.GetComponent<NDeleteComponent>(), nullptr);
	EXPECT_FALSE(hand.Deleted());
	Planted coin(true, true, false);
	NLogicCore::GlobalCollisionHandler(&coin.Entity, nullptr);
	// The hand is a full collector, so the null collectable is the one thing lacking in this call.
	NLogicCore::TryCollection(nullptr, &hand.Entity);
	EXPECT_FALSE(coin.Deleted()) << "a null partner collects nothing";
}

TEST(NLogicCoreCollectionTest, TryCollectionGoesOneWayOnly)
{
	Planted coin(true, true, false);
	Planted hand(true, false, true);
	// The swapped call changes neither entity, so the same pair can then serve for the right
	// order.
	NLogicCore::TryCollection(&hand.Entity, &coin.Entity);
	EXPECT_FALSE(coin.Deleted()) << "the collector given as the collectable collects nothing";
	NLogicCore::TryCollection(&coin.Entity, &hand.Entity);
	EXPECT_TRUE(coin.DeletedForGood());
}
