/*
 * Drives the basing of one entity on another, both directly through handles and through contacts.
 * Small entities are built from definition blocks, hand-made contacts stand for collisions, and
 * the last test reaches the same result with a real sweep. What is checked is a two-way link: the
 * rider's Base pointer and the base's Children list have to change together. Where death or facing
 * matters, a fake host supplies the answer through a plain function.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "PhysicsTestSupport.h"
#include "entity/EntityTestSupport.h"
#include "entity/NLogicCore.h"
#include "physics/NAttachmentComponent.h"
#include "physics/NBasingComponent.h"
#include "physics/NCollisionComponent.h"
#include "physics/NSpatialComponent.h"

using physicstest::BuildEntity;
using physicstest::FakeDeathHost;
using physicstest::FakeFacingHost;
using physicstest::PhysicsTest;
using physicstest::Spatial;
using physicstest::SpatialBlock;

namespace
{

// Gives the entity a position and a basing component but no collision block, so no contact arises
// by itself and the tests pass their own.
std::unique_ptr<NEntity> Based(const char* role, const NVec3& position = NVec3())
{
	return BuildEntity({SpatialBlock(position), entitytest::Node("Basing", {{"Role", role}})});
}

NBasingComponent* Basing(const std::unique_ptr<NEntity>& entity)
{
	return entity->GetComponent<NBasingComponent>();
}

// DeadWhenMarked is a plain function and can't capture anything, so the entity that counts as dead
// is named through this global. Null means that no living entity is reported dead.
NEntity* gDeadEntity = nullptr;
bool DeadWhenMarked(NEntity* entity)
{
	return entity == gDeadEntity;
}

// A facing is a factor for each axis; -1 in x mirrors that axis and leaves the other two alone.
NVec3 FacesOpposite(NEntity*)
{
	return NVec3(-1, 1, 1);
}

NCollisionResult ContactWithNormal(const NVec3& normal)
{
	NCollisionResult contact;
	contact.Normal = normal;
	return contact;
}

} // namespace

TEST_F(PhysicsTest, RolesComeFromTheRoleWordInAnyCase)
{
	struct Case
	{
		const char* Role;
		bool Parent;
		bool Child;
	};
	const Case cases[] = {{"both", true, true},    {"ANY", true, true},    {"Either", true, true},
	                      {"parent", true, false}, {"CHILD", false, true}, {"nothing", false, false}};
	for (const Case& c : cases)
	{
		std::unique_ptr<NEntity> entity = Based(c.Role);
		EXPECT_EQ(Basing(entity)->bCanBeParent, c.Parent) << c.Role;
		EXPECT_EQ(Basing(entity)->bCanBeChild, c.Child) << c.Role;
	}
	// Without a Role the component can't be a parent. HardAttach accepts the word "yes".
	std::unique_ptr<NEntity> plain =
	    BuildEntity({entitytest::Node("Basing", {{"HardAttach", "yes"}, {"Impart", "0.5"}})});
	EXPECT_FALSE(Basing(plain)->bCanBeParent);
	EXPECT_TRUE(Basing(plain)->bHardAttached);
	EXPECT_FLOAT_EQ(Basing(plain)->Impart, 0.5f);
}

TEST_F(PhysicsTest, ContactBasingNeedsANormalSteeperThanPointEight)
{
	std::unique_ptr<NEntity> platform = Based("parent");
	std::unique_ptr<NEntity> rider = Based("child");
	const float exact = 0.8f;
	// A unit normal, since 0.36 + 0.64 = 1, with its z part exactly at the limit. The next float
	// above 0.8f is used further down, which pins the comparison as strictly greater.
	const NVec3 atLimit(0.6f, 0, exact);
	EXPECT_FALSE(NBasingComponent::ResolveBasingCollision(Basing(rider), Basing(platform), ContactWithNormal(atLimit)));
	EXPECT_EQ(Basing(rider)->Base, nullptr) << "exactly 0.8f bases nothing";
	const NVec3 above(0.6f, 0, std::nextafter(exact, 1.0f));
	EXPECT_TRUE(NBasingComponent::ResolveBasingCollision(Basing(rider), Basing(platform), ContactWithNormal(above)));
	EXPECT_EQ(Basing(rider)->Base, platform.get());
	ASSERT_EQ(Basing(platform)->Children.Count, 1u);

	// The reverse direction: a parent rising into a child from below picks it up.
	std::unique_ptr<NEntity> lifter = Based("parent");
	std::unique_ptr<NEntity> item = Based("child");
	// The normal points down here, so the first argument is the one underneath and becomes the
	// base, the opposite of the landing above.
	EXPECT_TRUE(
	    NBasingComponent::ResolveBasingCollision(Basing(lifter), Basing(item), ContactWithNormal(NVec3(0, 0, -1))));
	EXPECT_EQ(Basing(item)->Base, lifter.get());
}

TEST_F(PhysicsTest, OnBasedAndOnUnbasedRunOncePerChange)
{
	entitytest::LogicTables tables;
	NLogicApplicator::AddActionCallback(&entitytest::ActionLog::Callback);
	// The log is static and outlives a test, so entries left by earlier actions are dropped before
	// anything is counted.
	entitytest::ActionLog::Entries.clear();
	NDefFileNode block = entitytest::Node("Basing", {{"Role", "parent"}});
	block.AddChild(
	    entitytest::With(entitytest::Node("Event", {{"Name", "OnBased"}}), {entitytest::ActionNode("based")}));
	block.AddChild(
	    entitytest::With(entitytest::Node("Event", {{"Name", "OnUnbased"}}), {entitytest::ActionNode("unbased")}));
	std::unique_ptr<NEntity> platform = BuildEntity({SpatialBlock(NVec3()), block});
	std::unique_ptr<NEntity> rider = Based("child");
	// Only the first landing changes the rider's base. The two repeats find it already there and
	// must not run OnBased again.
	for (int landing = 0; landing < 3; ++landing)
		NBasingComponent::ResolveBasingCollision(Basing(rider), Basing(platform), ContactWithNormal(NVec3(0, 0, 1)));
	Basing(rider)->TryUnbase(false);
	// The rider has no base by now, so this second call must not run OnUnbased again.
	Basing(rider)->TryUnbase(false);
	ASSERT_EQ(entitytest::ActionLog::Texts(), (std::vector<std::string>{"based", "unbased"}));
	EXPECT_EQ(entitytest::ActionLog::Entries[0].self, Basing(platform)->GetHandle().Key)
	    << "run on the base's component";
	EXPECT_EQ(entitytest::ActionLog::Entries[0].other, rider->GetHandle().Key);
}

TEST_F(PhysicsTest, AHardAttachedRiderStaysUntilForced)
{
	std::unique_ptr<NEntity> carrier = Based("both", NVec3(1, 1, 0));
	std::unique_ptr<NEntity> elsewhere = Based("both");
	std::unique_ptr<NEntity> item = Based("both", NVec3(3, 2, 1));
	Basing(item)->TryBaseOn(carrier->GetHandle());
	// Stores the offset held at this moment, the item's position minus the carrier's: (3, 2, 1) -
	// (1, 1, 0) = (2, 1, 1).
	Basing(item)->HardAttach();
	EXPECT_TRUE(Basing(item)->bHardAttached);
	EXPECT_EQ(Basing(item)->HardAttachOffset, NVec3(2, 1, 1));

	// A contact neither re-bases it nor is tried the other way round.
	EXPECT_TRUE(
	    NBasingComponent::ResolveBasingCollision(Basing(item), Basing(elsewhere), ContactWithNormal(NVec3(0, 0, 1))));
	EXPECT_EQ(Basing(item)->Base, carrier.get());
	EXPECT_EQ(Basing(elsewhere)->Base, nullptr);

	Basing(item)->TryUnbase(false);
	Basing(carrier)->TryUnbaseChildren(false);
	EXPECT_EQ(Basing(item)->Base, carrier.get()) << "survives the unforced forms";
	Basing(carrier)->TryUnbaseChildren(true);
	EXPECT_EQ(Basing(item)->Base, nullptr);
	EXPECT_FALSE(Basing(item)->bHardAttached);
	EXPECT_EQ(Basing(carrier)->Children.Count, 0u);

	// The item has no base now, so the target is the offset alone; its own position (3, 2, 1)
	// plays no part. With the mirrored facing the x offset is multiplied by -1, giving -2.
	Basing(item)->HardAttachOffset = NVec3(2, 0, 1);
	EXPECT_EQ(Basing(item)->GetHardAttachTarget(), NVec3(2, 0, 1));
	FakeFacingHost facing(&FacesOpposite);
	EXPECT_EQ(Basing(item)->GetHardAttachTarget(), NVec3(-2, 0, 1)) << "facing opposite its source art";
}

TEST_F(PhysicsTest, EveryRiderIsReleasedWhenTheBaseGoes)
{
	std::unique_ptr<NEntity> base = Based("parent");
	std::unique_ptr<NEntity> riders[3] = {Based("child"), Based("child"), Based("child")};
	for (auto& rider : riders)
		Basing(rider)->TryBaseOn(base->GetHandle());
	ASSERT_EQ(Basing(base)->Children.Count, 3u);
	// Each release takes an entry out of the Children list being worked through. With three
	// riders, a walk that skips an entry after a removal would leave one still based.
	Basing(base)->TryUnbaseChildren(true);
	for (auto& rider : riders)
		EXPECT_EQ(Basing(rider)->Base, nullptr);
	EXPECT_EQ(Basing(base)->Children.Count, 0u);

	for (auto& rider : riders)
		Basing(rider)->TryBaseOn(base->GetHandle());
	// Base is a raw pointer, so the dying base has to reset it in each rider; otherwise the riders
	// would point at freed memory.
	base.reset();
	for (auto& rider : riders)
		EXPECT_EQ(Basing(rider)->Base, nullptr) << "destroying the base";

	// A base without a basing component keeps its rider.
	std::unique_ptr<NEntity> bare = BuildEntity({SpatialBlock(NVec3())});
	// Set directly, because this checks what TryUnbase does when the base has no basing component
	// to take the rider off.
	Basing(riders[0])->Base = bare.get();
	Basing(riders[0])->TryUnbase(true);
	EXPECT_EQ(Basing(riders[0])->Base, bare.get());
	// The bare entity is declared after the riders and so is destroyed before them. Nothing would
	// reset this pointer then, so the test does it by hand.
	Basing(riders[0])->Base = nullptr;
}

TEST_F(PhysicsTest, TryBaseOnRefusesDeadTargetsAndCycles)
{
	// The role "nothing" allows neither side, so each successful TryBaseOn below shows that a
	// direct call ignores roles.
	std::unique_ptr<NEntity> a = Based("nothing");
	std::unique_ptr<NEntity> b = Based("nothing");
	std::unique_ptr<NEntity> c = Based("nothing");
	Basing(a)->TryBaseOn(a->GetHandle());
	EXPECT_EQ(Basing(a)->Base, nullptr) << "not on itself";
	Basing(b)->TryBaseOn(a->GetHandle());
	Basing(c)->TryBaseOn(b->GetHandle());
	EXPECT_EQ(Basing(c)->Base, b.get()) << "roles are not checked";
	// With c on b and b on a, putting a on c would close a loop, so the whole chain of bases has
	// to be followed, not just the first link.
	Basing(a)->TryBaseOn(c->GetHandle());
	EXPECT_EQ(Basing(a)->Base, nullptr) << "not on a rider of a rider";
	EXPECT_EQ(Basing(c)->Children.Count, 0u);

	FakeDeathHost death(&DeadWhenMarked);
	gDeadEntity = b.get();
	std::unique_ptr<NEntity> d = Based("nothing");
	Basing(d)->TryBaseOn(b->GetHandle());
	EXPECT_EQ(Basing(d)->Base, nullptr) << "not on a dead entity";
	// Unmarking b lets the same call succeed, which shows that death alone caused the refusal.
	gDeadEntity = nullptr;
	Basing(d)->TryBaseOn(b->GetHandle());
	EXPECT_EQ(Basing(d)->Base, b.get());

	// Through contacts too: a base landing on its own rider is refused.
	Basing(a)->bCanBeChild = true;
	Basing(c)->bCanBeParent = true;
	EXPECT_TRUE(NBasingComponent::TryBasingCollision(Basing(a), Basing(c), NVec3(0, 0, 1)));
	EXPECT_EQ(Basing(a)->Base, nullptr);
}

TEST_F(PhysicsTest, LandingOnAPlatformInASweptMoveMakesARider)
{
	// Up is -y here, so larger y values are lower and the platform at y = 10 lies below the rider.
	NPhysicsGlobals::WorldUp = NVec3(0, -1, 0);
	std::unique_ptr<NEntity> platform = physicstest::BuildEntity(
	    {SpatialBlock(NVec3(0, 10, 0)),
	     physicstest::CollisionBlock({{"Blocker", "True"}},
	                                 {physicstest::BoxPrimitive("Body", NVec3(4, 1, 1), {{"Default", "True"}})}),
	     entitytest::Node("Basing", {{"Role", "parent"}})});
	std::unique_ptr<NEntity> rider =
	    physicstest::MoverBox(NVec3(), NVec3(1, 1, 1), {entitytest::Node("Basing", {{"Role", "child"}})});
	Spatial(rider)->DoSweptMove(NVec3(), NVec3(0, 9, 0));
	EXPECT_EQ(Basing(rider)->Base, platform.get());
	// The platform's top is at 10 - 1 = 9 and the rider's half height is 1, so it comes to rest at
	// 8, less a gap of 0.015. The requested end at 9 was inside the platform.
	EXPECT_NEAR(Spatial(rider)->Game_Curr.Position.y, 8.0f - 0.015f, 1e-4f);

	// The platform carries it and never hits it.
	Spatial(platform)->Game_Curr.Velocity = NVec3(0, -3, 0);
	// One second at -3 moves the platform from 10 to 7 and the rider by the same amount, from
	// 7.985 to 4.985.
	Spatial(platform)->Integrate(1.0f);
	EXPECT_NEAR(Spatial(rider)->Game_Curr.Position.y, 5.0f - 0.015f, 1e-4f);
	EXPECT_NEAR(Spatial(platform)->Game_Curr.Position.y, 7.0f, 1e-4f);

	// Attached to the platform, the rider's own sweeps ignore it.
	rider->AddComponent<NAttachmentComponent>();
	EXPECT_EQ(rider->GetComponent<NAttachmentComponent>()->GetParent(), platform.get());
	Spatial(rider)->DoSweptMove(Spatial(rider)->Game_Curr.Position,
	                            Spatial(rider)->Game_Curr.Position + NVec3(0, 6, 0));
	// 4.985 + 6 = 10.985, the full distance, although the platform covers y 6 to 8 on the way.
	EXPECT_NEAR(Spatial(rider)->Game_Curr.Position.y, 10.985f, 1e-4f);
}
