#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "entity/EntityTestSupport.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionSpace.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NPusherComponent.h"
#include "physics/NSpatialComponent.h"
#include "physics/NSurfaceOverrideComponent.h"

using physicstest::BoxPrimitive;
using physicstest::BuildEntity;
using physicstest::Collision;
using physicstest::CollisionBlock;
using physicstest::LinePrimitive;
using physicstest::PhysicsTest;
using physicstest::Spatial;
using physicstest::SpatialBlock;

namespace
{

void ExpectVec(const NVec3& actual, const NVec3& expected, const std::string& what, float tolerance = 1e-4f)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
	EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
	EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " z";
}

// A physics component that records its landing and wall hooks, in order ("L" and "W").
class RecordingPhysics : public NPhysicsComponent
{
	NRTTI_DECLARE(RecordingPhysics, NPhysicsComponent)

public:
	explicit RecordingPhysics(EEnforcement) : NPhysicsComponent(EEnforcement_None) {}
	void Land(const NCollisionResult&) override { Calls += "L"; }
	void HitWall(const NCollisionResult&) override { Calls += "W"; }

	std::string Calls;
};

RecordingPhysics* GiveRecordingPhysics(NEntity* entity)
{
	RecordingPhysics* physics = new RecordingPhysics(EEnforcement_None);
	entity->AdoptComponent(physics, NPhysicsComponent::StaticGetClassName());
	return physics;
}

// Counters of the mover's callbacks.
int gSetPositionCalls = 0;
bool gSetPositionContacts = false;
int gCollisionCalls = 0;
int gGlobalCalls = 0;
std::vector<NEntity*> gCollided;

void CountSetPosition(NEntity*, const NVec3&, bool contacts)
{
	++gSetPositionCalls;
	gSetPositionContacts = contacts;
}

void CountCollision(NEntity*, const NCollisionResult& contact)
{
	++gCollisionCalls;
	gCollided.push_back(Resolve<NEntity>(contact.HitPrimitive.Get()));
}

void CountGlobal(NEntity*, NEntity*)
{
	++gGlobalCalls;
}

void ListenTo(NSpatialComponent* spatial)
{
	gSetPositionCalls = 0;
	gSetPositionContacts = false;
	gCollisionCalls = 0;
	gGlobalCalls = 0;
	gCollided.clear();
	spatial->OnSetPosition.Functions.push(&CountSetPosition);
	spatial->OnCollision.Functions.push(&CountCollision);
	NSpatialComponent::OnGlobalCollision.Functions.push(&CountGlobal);
}

std::unique_ptr<NEntity> Mover(const NVec3& position, const char* response,
                               std::initializer_list<NDefFileNode> more = {})
{
	std::vector<NDefFileNode> blocks = {
	    SpatialBlock(position),
	    CollisionBlock({}, {BoxPrimitive("Body", NVec3(1, 1, 1), {{"Default", "True"}, {"Response", response}})})};
	blocks.insert(blocks.end(), more.begin(), more.end());
	return BuildEntity(blocks);
}

// A box entity that pings movers without blocking them.
std::unique_ptr<NEntity> PingBox(const NVec3& position, std::initializer_list<NDefFileNode> more = {})
{
	std::vector<NDefFileNode> blocks = {
	    SpatialBlock(position), CollisionBlock({}, {BoxPrimitive("Body", NVec3(1, 1, 1), {{"Default", "True"}})})};
	blocks.insert(blocks.end(), more.begin(), more.end());
	return BuildEntity(blocks);
}

} // namespace

TEST_F(PhysicsTest, AMoveThatMeetsNothingEndsAtItsTarget)
{
	std::unique_ptr<NEntity> mover = Mover(NVec3(), "slide");
	ListenTo(Spatial(mover));
	Spatial(mover)->DoSweptMove(NVec3(), NVec3(10, 0, 0));
	ExpectVec(Spatial(mover)->Game_Curr.Position, NVec3(10, 0, 0), "end");
	EXPECT_EQ(gSetPositionCalls, 1);
	EXPECT_FALSE(gSetPositionContacts);
	EXPECT_EQ(gCollisionCalls, 0);
	EXPECT_EQ(gGlobalCalls, 0);

	// Without a collision component nothing moves.
	std::unique_ptr<NEntity> bare = BuildEntity({SpatialBlock(NVec3(1, 1, 0))});
	Spatial(bare)->DoSweptMove(NVec3(1, 1, 0), NVec3(5, 1, 0));
	ExpectVec(Spatial(bare)->Game_Curr.Position, NVec3(1, 1, 0), "not moved");
}

TEST_F(PhysicsTest, APingingEntityIsReportedButDoesNotStopTheMove)
{
	NPhysicsGlobals::WorldUp = NVec3(0, -1, 0);
	std::unique_ptr<NEntity> ghost = PingBox(NVec3(5, 0, 0));
	std::unique_ptr<NEntity> mover = Mover(NVec3(), "slide");
	RecordingPhysics* physics = GiveRecordingPhysics(mover.get());
	ListenTo(Spatial(mover));
	Spatial(mover)->Game_Curr.Velocity = NVec3(7, 0, 0);
	Spatial(mover)->DoSweptMove(NVec3(), NVec3(10, 0, 0));
	ExpectVec(Spatial(mover)->Game_Curr.Position, NVec3(10, 0, 0), "not shortened");
	EXPECT_EQ(gSetPositionCalls, 1);
	EXPECT_TRUE(gSetPositionContacts);
	EXPECT_EQ(gCollisionCalls, 1);
	EXPECT_EQ(gGlobalCalls, 1);
	ExpectVec(Spatial(mover)->Game_Curr.Velocity, NVec3(7, 0, 0), "velocity unchanged");
	EXPECT_EQ(physics->Calls, "");
}

TEST_F(PhysicsTest, VelocityResponsesAndSlideBlends)
{
	struct Case
	{
		const char* What;
		const char* Response;
		NVec3 Up;
		float AlphaH;
		NVec3 Before;
		NVec3 After;
	};
	const Case cases[] = {
	    {"slide, both blends 0", "slide", NVec3(0, 0, 1), 0.0f, NVec3(5, 2, 0), NVec3(0, 2, 0)},
	    {"redirect is a slide", "redirect", NVec3(0, 0, 1), 0.0f, NVec3(5, 2, 0), NVec3(0, 2, 0)},
	    {"slide, horizontal blend 1, the game's up", "slide", NVec3(0, -1, 0), 1.0f, NVec3(5, 2, 0), NVec3(5, 2, 0)},
	    {"stop", "stop", NVec3(0, 0, 1), 0.0f, NVec3(5, 2, 0), NVec3()},
	    {"penetrate", "penetrate", NVec3(0, 0, 1), 0.0f, NVec3(5, 2, 0), NVec3(5, 2, 0)},
	    {"bounce without a physics component", "bounce", NVec3(0, 0, 1), 0.0f, NVec3(5, 2, 0), NVec3(-5, 2, 0)},
	};
	std::unique_ptr<NEntity> wall = physicstest::BlockerBox(NVec3(10, 0, 0), NVec3(1, 4, 1));
	for (const Case& c : cases)
	{
		NPhysicsGlobals::WorldUp = c.Up;
		NPhysicsGlobals::SlideAlphaHorizontal = c.AlphaH;
		std::unique_ptr<NEntity> mover = Mover(NVec3(), c.Response);
		Spatial(mover)->Game_Curr.Velocity = c.Before;
		Spatial(mover)->DoSweptMove(NVec3(), NVec3(20, 0, 0));
		ExpectVec(Spatial(mover)->Game_Curr.Velocity, c.After, c.What);
	}
}

TEST_F(PhysicsTest, FloorsLandWallsHitAndSteepSlopesDoBoth)
{
	NPhysicsGlobals::WorldUp = NVec3(0, -1, 0);
	const float tilt = 80.0f * 3.14159265f / 180.0f;
	// A blocking surface whose normal is 80 degrees from up, facing the mover coming along +x.
	const NVec3 normal(-std::sin(tilt), -std::cos(tilt), 0);
	const NVec3 along(-normal.y, normal.x, 0);
	LinePrimitive slope(NVec3(5, 100, 0) - along * 10.0f, NVec3(5, 100, 0) + along * 10.0f);
	physicstest::MakeBlocking(slope);
	std::unique_ptr<NEntity> floor = physicstest::BlockerBox(NVec3(0, 10, 0), NVec3(4, 1, 1));
	std::unique_ptr<NEntity> wall = physicstest::BlockerBox(NVec3(40, -50, 0), NVec3(1, 4, 1));
	struct Case
	{
		const char* What;
		NVec3 From;
		NVec3 To;
		const char* Calls;
	};
	const Case cases[] = {
	    {"falling onto a floor", NVec3(0, 0, 0), NVec3(0, 9, 0), "L"},
	    {"walking into a wall", NVec3(30, -50, 0), NVec3(45, -50, 0), "W"},
	    {"a surface tilted 80 degrees", NVec3(0, 100, 0), NVec3(10, 100, 0), "LW"},
	};
	for (const Case& c : cases)
	{
		std::unique_ptr<NEntity> mover = Mover(c.From, "slide");
		RecordingPhysics* physics = GiveRecordingPhysics(mover.get());
		Spatial(mover)->DoSweptMove(c.From, c.To);
		EXPECT_EQ(physics->Calls, c.Calls) << c.What;
		physics->Calls.clear();
		physics->bSuppressPhysics = true;
		Spatial(mover)->DoSweptMove(c.From, c.To);
		EXPECT_EQ(physics->Calls, "") << c.What << " with physics suppressed";
	}
}

TEST_F(PhysicsTest, BouncesAreDampedWhileTheCounterAllows)
{
	NPhysicsGlobals::WorldUp = NVec3(0, -1, 0);
	std::unique_ptr<NEntity> floor = physicstest::BlockerBox(NVec3(0, 10, 0), NVec3(4, 1, 1));
	std::unique_ptr<NEntity> ball = Mover(NVec3(), "bounce");
	RecordingPhysics* physics = GiveRecordingPhysics(ball.get());
	physics->BouncesRemaining = 2;
	physics->BounceDampening = 0.5f;
	const float expected[] = {-5.0f, -5.0f, -10.0f};
	for (float after : expected)
	{
		Spatial(ball)->Game_Curr.Position = NVec3();
		Spatial(ball)->Game_Curr.Velocity = NVec3(0, 10, 0);
		Spatial(ball)->DoSweptMove(NVec3(), NVec3(0, 9, 0));
		EXPECT_NEAR(Spatial(ball)->Game_Curr.Velocity.y, after, 1e-4f);
	}
	EXPECT_EQ(physics->BouncesRemaining, 0);
	physics->BouncesRemaining = -1;
	Spatial(ball)->Game_Curr.Velocity = NVec3(0, 10, 0);
	Spatial(ball)->DoSweptMove(NVec3(), NVec3(0, 9, 0));
	EXPECT_NEAR(Spatial(ball)->Game_Curr.Velocity.y, -5.0f, 1e-4f);
	EXPECT_EQ(physics->BouncesRemaining, -1);
}

TEST_F(PhysicsTest, PushesCarryTheRestOfTheStepIntoThePushedEntity)
{
	struct Case
	{
		const char* What;
		float Speed;
		float TargetX;
		float Push;
	};
	// The mover's box and the target's both have half extent 1: a contact at time t of an 8-unit
	// step happens when the target stands 2.015 + 8t ahead.
	const Case cases[] = {
	    {"speed 100, time 0.25", 100.0f, 4.015f, 1.25f},
	    {"speed 60, time 0.5", 60.0f, 6.015f, 0.5f},
	};
	const NDefFileNode canPush = entitytest::Node("Pusher", {{"CanPush", "TRUE"}});
	const NDefFileNode canBePushed = entitytest::Node("Pusher", {{"CanBePushed", "True"}});
	for (const Case& c : cases)
	{
		std::unique_ptr<NEntity> crate = PingBox(NVec3(c.TargetX, 0, 0), {canBePushed});
		std::unique_ptr<NEntity> mover = Mover(NVec3(), "slide", {canPush});
		Spatial(mover)->Game_Curr.Velocity = NVec3(c.Speed, 0, 0);
		Spatial(mover)->Integrate(8.0f / c.Speed);
		ExpectVec(Spatial(crate)->Game_Curr.Position, NVec3(c.TargetX + c.Push, 0, 0), c.What);
		ASSERT_EQ(Spatial(crate)->CarriedDeltas.Count, 1u) << c.What;
		EXPECT_NEAR(Spatial(crate)->CarriedDeltas.Data[0].x, c.Push, 1e-3f) << c.What;
		EXPECT_EQ(mover->GetComponent<NPusherComponent>()->PushAttempts.Count, 0u) << "worked off";
	}

	// A wall stops the pushed crate; a target without collision is not moved.
	std::unique_ptr<NEntity> wall = physicstest::BlockerBox(NVec3(7.0f, 0, 0), NVec3(1, 4, 1));
	std::unique_ptr<NEntity> crate = PingBox(NVec3(4.015f, 0, 0), {canBePushed});
	std::unique_ptr<NEntity> mover = Mover(NVec3(), "slide", {canPush});
	Spatial(mover)->bApplySweepResponse = false;
	Spatial(mover)->Game_Curr.Velocity = NVec3(100, 0, 0);
	Spatial(mover)->Integrate(0.08f);
	EXPECT_NEAR(Spatial(crate)->Game_Curr.Position.x, 7.0f - 2.015f, 1e-3f) << "stopped by the wall";
	EXPECT_NEAR(Spatial(crate)->CarriedDeltas.Data[0].x, 7.0f - 2.015f - 4.015f, 1e-3f);

	std::unique_ptr<NEntity> ghost = BuildEntity({SpatialBlock(NVec3(1, 1, 0))});
	ghost->AddComponent<NPusherComponent>()->bCanBePushed = true;
	NPusherComponent* pusher = mover->GetComponent<NPusherComponent>();
	pusher->QueuePushAttempt(ghost->GetHandle(), NVec3(3, 0, 0));
	Spatial(mover)->Game_Curr.Velocity = NVec3(0, 1, 0);
	Spatial(mover)->Integrate(0.1f);
	ExpectVec(Spatial(ghost)->Game_Curr.Position, NVec3(1, 1, 0), "no collision component: not moved");
	ASSERT_EQ(Spatial(ghost)->CarriedDeltas.Count, 1u);
	ExpectVec(Spatial(ghost)->CarriedDeltas.Data[0], NVec3(), "a zero entry");
}

namespace
{
std::unique_ptr<NEntity>* gDoomedEntity = nullptr;

void DeleteDoomed(NEntity*, const NCollisionResult&)
{
	if (gDoomedEntity != nullptr)
		gDoomedEntity->reset();
	gDoomedEntity = nullptr;
}
} // namespace

TEST_F(PhysicsTest, ACallbackDeletingALaterContactsEntityStopsItsPush)
{
	const NDefFileNode canBePushed = entitytest::Node("Pusher", {{"CanBePushed", "true"}});
	std::unique_ptr<NEntity> first = PingBox(NVec3(4, 0, 0), {canBePushed});
	std::unique_ptr<NEntity> second = PingBox(NVec3(8, 0, 0), {canBePushed});
	std::unique_ptr<NEntity> mover = Mover(NVec3(), "slide", {entitytest::Node("Pusher", {{"CanPush", "true"}})});
	ListenTo(Spatial(mover));
	Spatial(mover)->OnCollision.Functions.push(&DeleteDoomed);
	gDoomedEntity = &second;
	Spatial(mover)->Game_Curr.Velocity = NVec3(60, 0, 0);
	Spatial(mover)->DoSweptMove(NVec3(), NVec3(12, 0, 0));
	EXPECT_EQ(second, nullptr);
	NPusherComponent* pusher = mover->GetComponent<NPusherComponent>();
	ASSERT_EQ(pusher->PushAttempts.Count, 1u) << "only the first contact pushes";
	EXPECT_EQ(pusher->PushAttempts.Data[0].Target.Get(), first.get());
	EXPECT_EQ(gCollisionCalls, 2);
	EXPECT_EQ(gGlobalCalls, 1) << "the deleted entity raises no global event";
}

namespace
{
NSpatialComponent* gNestedMover = nullptr;

void MoveAnotherFromTheCallback(NEntity*, const NCollisionResult&)
{
	NSpatialComponent* nested = gNestedMover;
	gNestedMover = nullptr;
	if (nested != nullptr)
		nested->DoSweptMove(nested->Game_Curr.Position, nested->Game_Curr.Position + NVec3(0, 20, 0));
}
} // namespace

TEST_F(PhysicsTest, ASweptMoveStartedFromACallbackLeavesTheOuterMoveIntact)
{
	std::unique_ptr<NEntity> first = PingBox(NVec3(4, 0, 0));
	std::unique_ptr<NEntity> second = PingBox(NVec3(8, 0, 0));
	std::unique_ptr<NEntity> crowd[3] = {PingBox(NVec3(50, 5, 0)), PingBox(NVec3(50, 10, 0)),
	                                     PingBox(NVec3(50, 15, 0))};
	std::unique_ptr<NEntity> other = Mover(NVec3(50, 0, 0), "slide");
	std::unique_ptr<NEntity> mover = Mover(NVec3(), "slide");
	ListenTo(Spatial(mover));
	Spatial(mover)->OnCollision.Functions.push(&MoveAnotherFromTheCallback);
	gNestedMover = Spatial(other);
	Spatial(mover)->DoSweptMove(NVec3(), NVec3(12, 0, 0));
	EXPECT_EQ(gNestedMover, nullptr);
	ExpectVec(Spatial(other)->Game_Curr.Position, NVec3(50, 20, 0), "the nested move ran");
	EXPECT_EQ(gCollided, (std::vector<NEntity*>{first.get(), second.get()})) << "the outer move's own contacts";
	EXPECT_EQ(gGlobalCalls, 5) << "the outer move's two contacts and the nested move's three";
	ExpectVec(Spatial(mover)->Game_Curr.Position, NVec3(12, 0, 0), "outer end");
}

TEST_F(PhysicsTest, SurfaceTypesAreReplacedOnceForTheMoverOnly)
{
	auto overrideBlock = [](std::initializer_list<std::pair<const char*, const char*>> pairs)
	{
		NDefFileNode block = entitytest::Node("SurfaceOverride");
		for (const auto& pair : pairs)
		{
			if (pair.second != nullptr)
				block.AddChild(entitytest::Node("Override", {{"In", pair.first}, {"Out", pair.second}}));
			else
				block.AddChild(entitytest::Node("Override", {{"In", pair.first}}));
		}
		return block;
	};
	std::unique_ptr<NEntity> mover =
	    Mover(NVec3(), "slide", {overrideBlock({{"A", "B"}, {"B", "C"}, {"D", "X"}, {"D", "E"}, {"F", nullptr}})});
	std::unique_ptr<NEntity> plain = Mover(NVec3(0, 50, 0), "slide");
	struct Case
	{
		const char* In;
		const char* Seen;
	};
	const Case cases[] = {{"A", "B"}, {"B", "C"}, {"D", "E"}, {"F", "F"}, {"Z", "Z"}};
	for (const Case& c : cases)
	{
		LinePrimitive floor(NVec3(-5, 5, 0), NVec3(5, 5, 0));
		floor.Surface = NHashedString(c.In, false);
		physicstest::MakePingOnly(floor);
		NUtilVector<NCollisionResult> results;
		(void)NCollisionSpace::GetInstance()->Sweep(results, Collision(mover)->GetActivePrimitive(), NVec3(),
		                                            NVec3(0, 10, 0), 0, 0xffffffffu);
		ASSERT_EQ(results.Count, 2u) << c.In;
		EXPECT_EQ(results.Data[0].Feature.Surface, NHashedString(c.Seen, false)) << c.In;

		LinePrimitive far(NVec3(-5, 55, 0), NVec3(5, 55, 0));
		far.Surface = NHashedString(c.In, false);
		physicstest::MakePingOnly(far);
		results.setSize(0);
		(void)NCollisionSpace::GetInstance()->Sweep(results, Collision(plain)->GetActivePrimitive(), NVec3(0, 50, 0),
		                                            NVec3(0, 60, 0), 0, 0xffffffffu);
		ASSERT_GE(results.Count, 2u) << c.In;
		EXPECT_EQ(results.Data[results.Count - 2].Feature.Surface, NHashedString(c.In, false))
		    << "no override component: unchanged";
	}
}
