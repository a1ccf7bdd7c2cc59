/*
 * Tests the object model from the bottom up: class names and casts, the handle table that maps
 * keys to live objects, entities that own components, and Resolve, which walks between them. The
 * small classes at the top observe moments a caller cannot see, such as a component's destructor
 * or its OnSetOwner hook. An entity's map files components by class name, so one component may
 * stand under several names and teardown has to tell names from objects. The handle table and the
 * installed collision host are shared by all tests; reservation tests therefore use GUIDs of their
 * own, and the host is put back after use.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/NCollisionOwnerHost.h"
#include "core/NComponent.h"
#include "core/NEntity.h"
#include "core/NHandleTable.h"
#include "core/NRTTIBase.h"
#include "core/NSort.h"
#include "core/NUtilVector.h"

namespace
{
// Counts deletions so tests can tell that an entity deletes each component exactly once.
int gDeletedComponents = 0;

// Counts in its destructor, so deleting a derived component through a base pointer also adds
// exactly one.
class TestBaseComponent : public NComponent
{
	NRTTI_DECLARE(TestBaseComponent, NComponent)

public:
	explicit TestBaseComponent(EEnforcement) : NComponent(EEnforcement_None) {}
	~TestBaseComponent() override { ++gDeletedComponents; }
};

// Has no counter of its own, because the base destructor already counts it.
class TestDerivedComponent : public TestBaseComponent
{
	NRTTI_DECLARE(TestDerivedComponent, TestBaseComponent)

public:
	explicit TestDerivedComponent(EEnforcement) : TestBaseComponent(EEnforcement_None) {}
};

// Records what its owner's map holds while its OnSetOwner hook runs.
class TestHookComponent : public NComponent
{
	NRTTI_DECLARE(TestHookComponent, NComponent)

public:
	explicit TestHookComponent(EEnforcement) : NComponent(EEnforcement_None) {}
	void OnSetOwner() override
	{
		bOwnerSetInHook = Owner != nullptr;
		// The look-up is made by the component's own class, so it can only succeed once the
		// component has been filed in the owner's map.
		bFoundSelfInHook = Owner->GetComponent<TestHookComponent>() != nullptr;
	}
	bool bOwnerSetInHook = false;
	// Starts as true so that a false afterwards proves the hook ran and the look-up missed.
	bool bFoundSelfInHook = true;
};

// Looks up a sibling from its destructor, which the entity's teardown must survive.
class TestLookupOnDeleteComponent : public NComponent
{
	NRTTI_DECLARE(TestLookupOnDeleteComponent, NComponent)

public:
	explicit TestLookupOnDeleteComponent(EEnforcement) : NComponent(EEnforcement_None) {}
	~TestLookupOnDeleteComponent() override
	{
		++gDeletedComponents;
		// The owner's map is being taken down at this moment, so the look-up must not reach a
		// sibling that is already deleted. The result is not used.
		if (Owner != nullptr)
			Owner->GetComponent<TestBaseComponent>();
	}
};

// Adds a sibling from its destructor; the entity's teardown must delete that one too.
class TestAddOnDeleteComponent : public NComponent
{
	NRTTI_DECLARE(TestAddOnDeleteComponent, NComponent)

public:
	explicit TestAddOnDeleteComponent(EEnforcement) : NComponent(EEnforcement_None) {}
	~TestAddOnDeleteComponent() override
	{
		++gDeletedComponents;
		// The added class adds nothing itself, so teardown comes to an end after one more
		// component. Owner must be set, which holds for components made by AddComponent.
		Owner->AddComponent<TestBaseComponent>();
	}
};

class TestEntity : public NEntity
{
	NRTTI_DECLARE(TestEntity, NEntity)

public:
	explicit TestEntity(EEnforcement) : NEntity(EEnforcement_None) {}
};

// A stand-in collision primitive: its class name is the one Resolve tests for, and the hook
// below answers its controller's collision owner.
class TestCollisionInterface : public NRTTIBase
{
	NRTTI_DECLARE(NCollisionInterface, NRTTIBase)

public:
	explicit TestCollisionInterface(EEnforcement) : NRTTIBase(EEnforcement_None) {}
	NRTTIBase* CollisionOwner = nullptr;
};

// The collision layer's answer for the test's primitives, installed while it lives.
class TestCollisionOwnerHost : public NCollisionOwnerHost
{
public:
	// The earlier host is read before this one replaces it. Hosts must therefore be destroyed in
	// reverse order of creation, or a stale one is put back.
	TestCollisionOwnerHost() : Previous(NCollisionOwnerHost::Installed()) { NCollisionOwnerHost::Install(this); }
	~TestCollisionOwnerHost() override { NCollisionOwnerHost::Install(Previous); }
	NRTTIBase* CollisionOwnerOf(NRTTIBase* primitive) override
	{
		// The cast relies on Resolve passing only objects whose class name is NCollisionInterface,
		// which in these tests is this class alone.
		return static_cast<TestCollisionInterface*>(primitive)->CollisionOwner;
	}

private:
	NCollisionOwnerHost* Previous;
};

NHashedString Name(const char* text)
{
	return NHashedString(text, false);
}
} // namespace

TEST(NRTTIBase, ClassChainAndCast)
{
	TestDerivedComponent derived(EEnforcement_None);
	NEntity entity(EEnforcement_None);

	EXPECT_EQ(derived.GetClassName(), Name("TestDerivedComponent"));
	// The chain runs past the direct parents to the root, and a class counts as being on its own
	// chain.
	for (const char* onChain : {"TestDerivedComponent", "TestBaseComponent", "NComponent", "NRTTIBase", "NEnforcer"})
		EXPECT_TRUE(derived.IsA(Name(onChain))) << onChain << " is on the chain";
	for (const char* offChain : {"NEntity", "TestEntity", "NTickableGameFixed", "Unrelated"})
		EXPECT_FALSE(derived.IsA(Name(offChain))) << offChain << " is not on the chain";
	EXPECT_TRUE(entity.IsA(Name("nrttibase"))) << "class names hash without regard to case";

	// The null has to be typed, since a bare nullptr gives the template no object type to work
	// with.
	EXPECT_EQ(Cast<NComponent>(static_cast<NRTTIBase*>(nullptr)), nullptr);
	EXPECT_EQ(Cast<NEntity>(&derived), nullptr) << "a component is not an entity";
	EXPECT_EQ(Cast<NComponent>(&derived), &derived);
	EXPECT_EQ(Cast<TestBaseComponent>(&derived), &derived);
	EXPECT_EQ(Cast<TestDerivedComponent>(static_cast<NRTTIBase*>(&entity)), nullptr);
}

TEST(NRTTIBase, ObjectsGetConsecutiveKeysAndDeadHandlesResolveToNull)
{
	// Declared outside the block so that the handles outlive their objects and can be resolved
	// again after the deletes.
	NHandle first;
	NHandle second;
	{
		NEntity a(EEnforcement_None);
		NEntity b(EEnforcement_None);
		first = a.GetHandle();
		second = b.GetHandle();
		EXPECT_NE(first.Key, 0u);
		// Holds only while no other object is created between the two, because all objects draw
		// from the same counter.
		EXPECT_EQ(second.Key, first.Key + 1) << "consecutive objects get consecutive keys";
		EXPECT_EQ(static_cast<NRTTIBase*>(first), &a);
		EXPECT_EQ(second.Get(), &b);
		EXPECT_EQ(NHandleTable::NextKey, second.Key + 1);
	}
	EXPECT_EQ(first.Get(), nullptr) << "a copy taken before the delete resolves to null";
	EXPECT_EQ(second.Get(), nullptr);

	NEntity c(EEnforcement_None);
	EXPECT_GT(c.GetHandle().Key, second.Key) << "keys are never reused";
	EXPECT_EQ(GetHandle(nullptr).Key, 0u) << "a null object has the null handle";
	EXPECT_EQ(NHandle().Get(), nullptr);
}

TEST(NRTTIBase, ObjectStillResolvesWhileDerivedDestructorsRun)
{
	// An object's registration ends in a base destructor, which runs after ~Probe, so its handle
	// still resolves here. The result goes through a pointer to a variable outside the object and
	// can be read after the probe is gone.
	struct Probe : public NEntity
	{
		explicit Probe(NRTTIBase** seen) : NEntity(EEnforcement_None), Seen(seen) {}
		~Probe() override { *Seen = GetHandle().Get(); }
		NRTTIBase** Seen;
	};
	NRTTIBase* seen = nullptr;
	NRTTIBase* address = nullptr;
	{
		Probe probe(&seen);
		address = &probe;
	}
	// Only the addresses are compared; the object no longer exists and must not be used.
	EXPECT_EQ(seen, address);
}

TEST(NHandleTable, Reservations)
{
	NHandleTable* table = NHandleTable::GetInstance();
	// The table lives on between tests, so a GUID reused from another test could already hold a
	// reservation and be refused.
	const uint32_t guid = 0xA1000001u;

	const uint32_t next = NHandleTable::NextKey;
	// A key of 0 asks for a new one, while any other value is taken as the key to reserve.
	const NHandle reserved = table->ReserveHandle(guid, 0);
	EXPECT_EQ(reserved.Key, next) << "a fresh reservation takes NextKey";
	EXPECT_EQ(NHandleTable::NextKey, next + 1);
	EXPECT_EQ(table->ReserveHandle(guid, 0).Key, 0u) << "a second reservation for the GUID is refused";
	EXPECT_EQ(NHandleTable::NextKey, next + 1) << "a refused reservation takes no key";
	EXPECT_EQ(reserved.Get(), nullptr) << "nothing owns a reserved key yet";
	EXPECT_EQ(table->LookUpReservationFromGUID(guid), reserved.Key);
	EXPECT_EQ(table->LookUpReservationFromKey(reserved.Key), guid);

	const uint32_t other = 0xA1000002u;
	// Looking up by GUID is not a pure query: without a reservation it makes one. Looking up by
	// key never does and answers 0xFFFFFFFF instead.
	const uint32_t made = table->LookUpReservationFromGUID(other);
	EXPECT_NE(made, 0u);
	EXPECT_EQ(table->LookUpReservationFromGUID(other), made) << "a second look-up reuses the reservation";
	EXPECT_EQ(NHandleTable::NextKey, made + 1) << "only the first look-up took a key";

	EXPECT_EQ(table->LookUpReservationFromKey(0x7FFFFFF0u), 0xFFFFFFFFu) << "a key never reserved";
	EXPECT_EQ(table->ReserveHandle(0xA1000003u, 0x7FFFFF00u).Key, 0x7FFFFF00u) << "an explicit key is kept";
	EXPECT_EQ(table->LookUpReservationFromKey(0x7FFFFF00u), 0xA1000003u);
}

TEST(NHandleTable, ClaimingAReservationMovesTheObjectToTheReservedKey)
{
	NHandleTable* table = NHandleTable::GetInstance();
	const uint32_t guid = 0xB2000001u;
	const NHandle reserved = table->ReserveHandle(guid, 0);

	NEntity entity(EEnforcement_None);
	const NHandle own = entity.GetHandle();
	ASSERT_NE(own.Key, reserved.Key);

	// Claiming registers the object under the reserved key in place of the one its constructor
	// took, and uses up the reservation in both directions.
	table->TryClaimHandleReservation(&entity, guid);
	EXPECT_EQ(entity.GetHandle().Key, reserved.Key);
	EXPECT_EQ(reserved.Get(), &entity) << "handles made from the reservation now resolve";
	EXPECT_EQ(own.Get(), nullptr) << "the object's earlier key is dead";
	EXPECT_EQ(table->LookUpReservationFromKey(reserved.Key), 0xFFFFFFFFu) << "the pair is gone";
	EXPECT_FALSE(table->ReservedKeys.exists(guid));

	const NHandle before = entity.GetHandle();
	// An unknown GUID and a null object are both ignored.
	table->TryClaimHandleReservation(&entity, 0xB2000099u);
	table->TryClaimHandleReservation(nullptr, guid);
	EXPECT_EQ(entity.GetHandle().Key, before.Key) << "claims without a reservation change nothing";
}

TEST(NHandleTable, DestroyedSavedEntityRebuiltWithItsGUIDKeepsItsKey)
{
	NHandleTable* table = NHandleTable::GetInstance();
	const uint32_t guid = 0xC3000001u;
	NEntity* entity = new NEntity(EEnforcement_None);
	const NHandle stored = entity->GetHandle();

	// What the entity factory does on destroy and rebuild.
	table->ReserveHandle(guid, entity->GetHandle().Key);
	delete entity;
	EXPECT_EQ(stored.Get(), nullptr);

	NEntity* rebuilt = new NEntity(EEnforcement_None);
	// The rebuilt entity got a new key from its constructor and gives it up here for the old one.
	table->TryClaimHandleReservation(rebuilt, guid);
	EXPECT_EQ(rebuilt->GetHandle().Key, stored.Key);
	EXPECT_EQ(stored.Get(), rebuilt) << "a handle stored before the destroy reaches the rebuilt entity";
	delete rebuilt;
}

// The GUIDs named by reservations are handed out afresh (a new run): once the reservations are
// dropped, the GUID's next entity reserves and reclaims a key of its own, while the dropped keys stay
// dead and live objects keep theirs.
TEST(NHandleTable, ClearedReservationsFreeTheirGUIDsAndLeaveTheirKeysDead)
{
	NHandleTable* table = NHandleTable::GetInstance();
	const uint32_t guid = 0xC4000001u;
	NEntity* earlier = new NEntity(EEnforcement_None);
	const NHandle earlierHandle = earlier->GetHandle();
	table->ReserveHandle(guid, earlierHandle.Key);
	delete earlier;
	// Makes a second reservation through the look-up, for an entity that is never built, so that
	// both ways of reserving are cleared.
	const NHandle referenced(table->LookUpReservationFromGUID(0xC4000002u));
	NEntity live(EEnforcement_None);
	// Read after the last object and reservation are made, so that any change below comes from
	// ClearReservations.
	const uint32_t next = NHandleTable::NextKey;

	table->ClearReservations();
	EXPECT_EQ(table->LookUpReservationFromKey(earlierHandle.Key), 0xFFFFFFFFu);
	EXPECT_EQ(table->LookUpReservationFromKey(referenced.Key), 0xFFFFFFFFu);
	EXPECT_EQ(live.GetHandle().Get(), &live) << "a registered object keeps its key";
	EXPECT_EQ(NHandleTable::NextKey, next) << "no key is given back";

	NEntity* later = new NEntity(EEnforcement_None);
	// With the reservation gone this claim does nothing, and the entity keeps the key from its
	// constructor.
	table->TryClaimHandleReservation(later, guid);
	const NHandle held = later->GetHandle();
	EXPECT_NE(held.Key, earlierHandle.Key) << "nothing is left to claim";
	EXPECT_EQ(table->ReserveHandle(guid, held.Key).Key, held.Key) << "the GUID takes a new reservation";
	delete later;
	NEntity* rebuilt = new NEntity(EEnforcement_None);
	table->TryClaimHandleReservation(rebuilt, guid);
	EXPECT_EQ(held.Get(), rebuilt) << "the handle held before the destroy reaches the rebuilt entity";
	EXPECT_EQ(earlierHandle.Get(), nullptr);
	EXPECT_EQ(referenced.Get(), nullptr);
	delete rebuilt;
}

TEST(NHandle, EqualityComparesTheResolvedObjects)
{
	NEntity entity(EEnforcement_None);
	NUtilVector<NHandle> handles;
	// This key belongs to no object and resolves to null, so erasing the live entity's handle must
	// leave it in the list.
	handles.push(NHandle(0x7FFFFFFEu));
	handles.push(entity.GetHandle());
	handles.eraseElement(entity.GetHandle());
	EXPECT_EQ(handles.Count, 1u);
	// Because of this rule, searching a list for one dead handle can match a different dead one.
	EXPECT_TRUE(NHandle(0x7FFFFFFEu) == NHandle(0x7FFFFFFDu)) << "two dead handles resolve alike";
}

TEST(NEntity, GetComponentFindsDerivedClassesAndCachesTheName)
{
	gDeletedComponents = 0;
	{
		NEntity entity(EEnforcement_None);
		EXPECT_EQ(entity.GetComponent<NComponent>(), nullptr) << "an empty entity has no components";
		// The map's count is a count of names, not of components. If misses were stored, a
		// component added later could be hidden behind an old answer.
		EXPECT_EQ(entity.ComponentMap.Count, 0u) << "a miss is not remembered";

		TestDerivedComponent* derived = entity.AddComponent<TestDerivedComponent>();
		ASSERT_NE(derived, nullptr);
		EXPECT_EQ(derived->Owner, &entity);
		EXPECT_EQ(entity.ComponentMap.Count, 1u);

		// No entry exists under the base name, so the components are searched by class chain and
		// the match is filed under the name asked for, ready for the next look-up.
		EXPECT_EQ(entity.GetComponent<TestBaseComponent>(), derived) << "found by IsA";
		EXPECT_EQ(entity.ComponentMap.Count, 2u) << "now filed under the base name too";
		EXPECT_TRUE(entity.ComponentMap.exists(TestBaseComponent::StaticGetClassName()));

		// AddComponent looks first and creates only on a miss, so asking for a base class can
		// return an object of a derived class.
		EXPECT_EQ(entity.AddComponent<TestBaseComponent>(), derived) << "present derived component is returned";
		EXPECT_EQ(entity.GetComponent<NEntity>(), nullptr) << "no component is an entity";

		NUtilVector<NComponent*> list;
		// The null already in the list shows that it is not emptied: 1 + 2 names = 3, with the
		// same component listed twice.
		list.push(nullptr);
		entity.FillOutComponentList(list);
		EXPECT_EQ(list.Count, 3u) << "appends without emptying, once per name";
	}
	EXPECT_EQ(gDeletedComponents, 1) << "a component filed under two names is deleted once";
}

TEST(NEntity, AddingADerivedClassBesideItsBaseCreatesIt)
{
	gDeletedComponents = 0;
	{
		NEntity entity(EEnforcement_None);
		TestBaseComponent* base = entity.AddComponent<TestBaseComponent>();
		// The order of the two adds matters: with the base present first, the search for the
		// derived class misses and a second component is made, whereas derived first would have
		// served both.
		TestDerivedComponent* derived = entity.AddComponent<TestDerivedComponent>();
		EXPECT_NE(static_cast<TestBaseComponent*>(derived), base) << "a plain base is not a derived";
		// The derived component is also a match by class chain, but an entry under the exact name
		// is answered without a search.
		EXPECT_EQ(entity.GetComponent<TestBaseComponent>(), base) << "the exact name's entry decides";
	}
	EXPECT_EQ(gDeletedComponents, 2);
}

TEST(NEntity, OnSetOwnerRunsBeforeTheComponentIsFiled)
{
	NEntity entity(EEnforcement_None);
	TestHookComponent* hook = entity.AddComponent<TestHookComponent>();
	EXPECT_TRUE(hook->bOwnerSetInHook);
	// Code in OnSetOwner may use Owner but cannot yet find its own component through it.
	EXPECT_FALSE(hook->bFoundSelfInHook);
	EXPECT_EQ(entity.GetComponent<TestHookComponent>(), hook);
}

TEST(NEntity, RemoveAllComponentsDeletesEachOnceEvenWhenDestructorsLookUp)
{
	gDeletedComponents = 0;
	NEntity entity(EEnforcement_None);
	// Removing from an empty entity must do nothing.
	entity.RemoveAllComponents();
	EXPECT_EQ(entity.ComponentMap.Count, 0u);

	entity.AddComponent<TestLookupOnDeleteComponent>();
	entity.AddComponent<TestDerivedComponent>();
	// These look-ups file extra names, so the map holds four names for two components. Deleting
	// once per name would free the same object twice.
	entity.GetComponent<NComponent>();
	entity.GetComponent<TestBaseComponent>();
	entity.RemoveAllComponents();
	EXPECT_EQ(gDeletedComponents, 2);
	EXPECT_EQ(entity.ComponentMap.Count, 0u);
	EXPECT_EQ(entity.GetComponent<TestBaseComponent>(), nullptr);
}

TEST(NEntity, ComponentAddedDuringTeardownIsDeletedToo)
{
	gDeletedComponents = 0;
	{
		NEntity entity(EEnforcement_None);
		// The sibling appears while its creator is being deleted, so a single pass over a list
		// taken beforehand would miss it. The expected 2 is the creator plus that sibling.
		entity.AddComponent<TestAddOnDeleteComponent>();
	}
	EXPECT_EQ(gDeletedComponents, 2) << "the late sibling is not leaked";
}

TEST(NComponent, CompareComponentsSortsLowerKeysFirst)
{
	NComponent plain(EEnforcement_None);
	NComponent early(EEnforcement_None);
	early.SortKey = -100;
	// The comparison receives the addresses of list slots, as QuickSort passes them, so pointers
	// to pointers are needed here.
	NComponent* a = &plain;
	NComponent* b = &early;
	NComponent* none = nullptr;
	EXPECT_GT(NComponent::CompareComponents(&a, &b, nullptr), 0);
	EXPECT_EQ(NComponent::CompareComponents(&a, &none, nullptr), 0) << "a null compares equal";
	// A null slot address is treated like a slot that holds null, and neither is followed.
	EXPECT_EQ(NComponent::CompareComponents(nullptr, &b, nullptr), 0);

	NComponent* list[] = {&plain, &early};
	QuickSort(list, 2, &NComponent::CompareComponents, nullptr);
	EXPECT_EQ(list[0], &early);
}

TEST(Resolve, FromEntitiesComponentsAndCollisionPrimitives)
{
	TestEntity entity(EEnforcement_None);
	TestBaseComponent* base = entity.AddComponent<TestBaseComponent>();
	// Two unrelated components on one entity let the checks below tell a step to the owner from a
	// step on to a sibling.
	TestHookComponent* sibling = entity.AddComponent<TestHookComponent>();

	EXPECT_EQ(Resolve<NEntity>(nullptr), nullptr);
	EXPECT_EQ(Resolve<NEntity>(base), &entity) << "a component leads to its owner";
	EXPECT_EQ(Resolve<TestEntity>(base), &entity);
	EXPECT_EQ(Resolve<TestHookComponent>(base), sibling) << "a component leads to a sibling";
	EXPECT_EQ(Resolve<TestBaseComponent>(&entity), base);
	EXPECT_EQ(Resolve<TestDerivedComponent>(&entity), nullptr);
	// An object that already has the wanted class is returned as it is.
	EXPECT_EQ(Resolve<TestBaseComponent>(base), base);

	NEntity plain(EEnforcement_None);
	EXPECT_EQ(Resolve<TestEntity>(&plain), nullptr) << "an entity of another class";

	TestCollisionInterface primitive(EEnforcement_None);
	// The path to be followed is primitive, then its collision owner, then that component's
	// entity, then a sibling.
	primitive.CollisionOwner = base;
	NCollisionOwnerHost* const previous = NCollisionOwnerHost::Installed();
	// Any host left installed is removed first, so that the null case does not depend on what ran
	// earlier.
	NCollisionOwnerHost::Install(nullptr);
	EXPECT_EQ(Resolve<NEntity>(&primitive), nullptr) << "no collision layer installed";
	{
		// The inner block ends the test host, which puts back the null installed above; the
		// earlier host returns on the last line.
		TestCollisionOwnerHost host;
		EXPECT_EQ(Resolve<NEntity>(&primitive), &entity);
		EXPECT_EQ(Resolve<TestHookComponent>(&primitive), sibling);
		primitive.CollisionOwner = nullptr;
		EXPECT_EQ(Resolve<NEntity>(&primitive), nullptr) << "a primitive without a controller";
	}
	NCollisionOwnerHost::Install(previous);
}
